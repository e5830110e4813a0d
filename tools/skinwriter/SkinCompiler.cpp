/*
 * Turns a parsed skin source into the bytes of a binary description, in which parts refer to each
 * other by offsets from the start. A checking pass comes first and also numbers the pictures and
 * fonts; then the header, the shared strings, the picture and font list and the trees of forms and
 * styles are appended in that order. Fields whose values are known only later are patched in
 * place. Problems are collected as diagnostics and do not stop the run, so the result counts only
 * if no error was added.
 */
#include "SkinCompiler.h"

#include <algorithm>
#include <set>

#include "Utf8.h"

namespace skinwriter {

using namespace skinner::skin_format;

namespace {

// Ordinal order of unsigned 16-bit units, the order of every lookup.
bool name_less(const std::wstring& a, const std::wstring& b) {
    // The casts make the order the same whether wchar_t is signed, unsigned or wider than 16 bits.
    // "Z" (0x5A) sorts before "a" (0x61), and "ab" before "abc".
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
        return static_cast<std::uint16_t>(x) < static_cast<std::uint16_t>(y);
    });
}

std::string quoted(const std::wstring& name) {
    std::string text = "\"";
    text += to_utf8(name);
    return text += '"';
}

// Serves a single run, which moves the result out of skin_. The source and the diagnostics are
// held by reference and must outlive the object.
class Compiler {
public:
    Compiler(const SkinSource& source, std::vector<Diagnostic>& diagnostics)
        : source_(source), diagnostics_(diagnostics) {}

    CompiledSkin run() {
        // Must come first: besides checking, it fills the picture and font tables that string_list
        // writes out and records looks up.
        check_sections();
        // Header fields that are not set later stay 0. As the header takes up the start of the
        // bytes, no node or array lies at offset 0, which leaves 0 free to mean "none".
        bytes().assign(header_size, 0);
        header();
        short_strings();
        // Comes after the short strings because its place is stored as a 32-bit offset; ahead of
        // them it would use up space that 16-bit offsets can reach.
        std::uint32_t list = string_list();
        put_u32(string_list_offset, list);
        put_u32(forms_root_offset, tree(sorted(source_.forms), L"form/", true));
        put_u32(kinds_root_offset, tree(sorted(source_.styles), L"style/", false));
        return std::move(skin_);
    }

private:
    std::vector<unsigned char>& bytes() { return skin_.bytes; }
    void error(int line, const std::string& message) { diagnostics_.push_back({line, true, message}); }
    void warning(int line, const std::string& message) { diagnostics_.push_back({line, false, message}); }

    // Writes the low byte first: 0x1234 becomes 34 12. The bytes must already exist, as nothing
    // grows here. Positions are passed as offsets, not pointers, because appending can move the
    // vector's storage.
    void put_u16(std::uint32_t at, std::uint32_t value) {
        bytes()[at] = static_cast<unsigned char>(value);
        bytes()[at + 1] = static_cast<unsigned char>(value >> 8);
    }
    void put_u32(std::uint32_t at, std::uint32_t value) {
        put_u16(at, value & 0xFFFF);
        put_u16(at + 2, value >> 16);
    }
    // Pads to a multiple of 4, then appends size zero bytes and returns where they start: with 70
    // bytes present, the block starts at 72.
    std::uint32_t reserve(std::uint32_t size) {
        while (bytes().size() % 4) bytes().push_back(0);
        std::uint32_t at = static_cast<std::uint32_t>(bytes().size());
        bytes().resize(at + size, 0);
        return at;
    }
    // Stores 16-bit units and an ending 0, without padding in front: "ab" takes 2 * (2 + 1) = 6
    // bytes.
    std::uint32_t append_string(const std::wstring& text) {
        std::uint32_t at = static_cast<std::uint32_t>(bytes().size());
        bytes().resize(at + 2 * (text.size() + 1), 0);
        for (std::size_t i = 0; i < text.size(); ++i) put_u16(at + 2 * static_cast<std::uint32_t>(i), text[i]);
        return at;
    }
    // Strings are stored with an ending 0 and no length, so a 0 inside one would cut it short for
    // a reader.
    bool check_text(const std::wstring& text, int line) {
        if (text.find(L'\0') == std::wstring::npos) return true;
        error(line, "a text cannot hold a 0 character");
        return false;
    }

    // Fills the fields that depend on the source alone. The picture and font counts, the string
    // list's offset and the tree roots follow once those parts are written.
    void header() {
        for (int i = 0; i < 4; ++i) put_u16(magic_offset + 2 * i, magic[i]);
        name_field(kind_offset, source_.kind, "kind");
        name_field(devices_offset, source_.devices, "devices");
        if (source_.screens.size() > screen_size_count)
            error(0, "a skin holds at most 32 screen sizes, not " + std::to_string(source_.screens.size()));
        // Stops at screen_size_count even after the error above, so surplus entries are not
        // written past their table. An entry out of range is skipped and stays 0 x 0, without
        // moving the ones behind it.
        for (std::size_t j = 0; j < source_.screens.size() && j < screen_size_count; ++j) {
            const ScreenSize& size = source_.screens[j];
            if (size.width < 0 || size.height < 0 || size.width > UINT32_MAX || size.height > UINT32_MAX) {
                error(0, "screen size out of range");
                continue;
            }
            if (j > 0 && size.width == 0 && size.height == 0)
                warning(0, "a screen size of 0 x 0 counts only as the first entry");
            std::uint32_t at = screen_sizes_offset + static_cast<std::uint32_t>(j) * screen_size_entry_size;
            put_u32(at, static_cast<std::uint32_t>(size.width));
            put_u32(at + 4, static_cast<std::uint32_t>(size.height));
        }
    }

    void name_field(std::uint32_t at, const std::wstring& text, const char* what) {
        // A text as long as the field is refused too, since one unit must remain for the ending 0,
        // which is already there from the zeroed header.
        if (text.size() >= name_field_units) {
            error(0, std::string("the ") + what + " holds at most 31 characters");
            return;
        }
        if (!check_text(text, 0)) return;
        for (std::size_t i = 0; i < text.size(); ++i) put_u16(at + 2 * static_cast<std::uint32_t>(i), text[i]);
    }

    // Names that must be unique, and form names that the variant rule
    // (a plain prefix test) would take for variants of another form.
    void check_sections() {
        unique(source_.forms, "form");
        unique(source_.styles, "style");
        for (const Section& form : source_.forms) {
            unique(form.controls, "control");
            for (const Section& other : source_.forms) {
                // With forms "main" and "main_small", the warning goes to the line of
                // "main_small". Equal names are left out here because unique has reported them.
                if (other.name != form.name && other.name.compare(0, form.name.size(), form.name) == 0)
                    warning(other.line, "form " + quoted(other.name) + " is also a variant of form " +
                                            quoted(form.name) + ": variants go by the start of the name");
            }
            // The order of these calls settles the numbering of pictures and fonts: a form's
            // controls, then the form itself, and the styles after all forms.
            for (const Section& control : form.controls) properties(control);
            properties(form);
        }
        for (const Section& style : source_.styles) properties(style);
    }

    // Names are compared exactly, case included, within the one list passed in. Controls are
    // checked form by form, so two forms may both have a control "ok".
    void unique(const std::vector<Section>& sections, const char* what) {
        std::set<std::wstring> names;
        for (const Section& section : sections) {
            check_text(section.name, section.line);
            if (!names.insert(section.name).second)
                error(section.line, std::string(what) + " " + quoted(section.name) + " defined twice");
        }
    }

    void properties(const Section& section) {
        // Type and name together are the key, as records of different types go to separate arrays:
        // an int and a colour may share a name.
        std::set<std::pair<int, std::wstring>> names;
        for (const Property& property : section.properties) {
            check_text(property.name, property.line);
            check_text(property.text, property.line);
            if (!names.insert({property.type, property.name}).second)
                error(property.line, "property " + quoted(property.name) + " of this type set twice in one section");
            // The numbers are still 64 bits wide here. Ranges must be checked now, because records
            // later narrows the values with plain casts.
            const std::int64_t* n = property.numbers;
            switch (property.type) {
            case integer_records:
                if (n[0] < INT32_MIN || n[0] > INT32_MAX) error(property.line, "an int is a signed 32-bit number");
                break;
            case point_records:
                if (n[0] < INT16_MIN || n[0] > INT16_MAX || n[1] < INT16_MIN || n[1] > INT16_MAX)
                    error(property.line, "a point's coordinates are signed 16-bit numbers");
                break;
            case color_records:
                for (int i = 0; i < 4; ++i) {
                    if (n[i] < 0 || n[i] > 255) error(property.line, "a colour's parts are 0 to 255");
                }
                break;
            case picture_records:
                for (int i = 0; i < 8; ++i) {
                    if (n[i] < 0 || n[i] > UINT16_MAX) error(property.line, "a picture's points are 0 to 65535");
                }
                table_index(pictures_, skin_.pictures, property.text);
                break;
            case font_records:
                table_index(fonts_, skin_.fonts, property.text);
                break;
            case string_records:
                break;
            }
        }
    }

    // Gives an entry its position in the table, adding it on first use; index and table must grow
    // together. The entries "a", "b", "a" get 0, 1, 0 and leave the table as "a", "b".
    static std::uint32_t table_index(std::map<std::wstring, std::uint32_t>& index, std::vector<std::wstring>& table,
                                     const std::wstring& entry) {
        auto found = index.find(entry);
        if (found != index.end()) return found->second;
        std::uint32_t at = static_cast<std::uint32_t>(table.size());
        index[entry] = at;
        table.push_back(entry);
        return at;
    }

    // Record names, string values and the control list's names use 16-bit
    // offsets: they go first, right behind the header, each once.
    void short_strings() {
        // A set, so a text used both as a property name and as a string value is stored once, and
        // the layout does not depend on the order in the source.
        std::set<std::wstring, decltype(&name_less)> texts(&name_less);
        auto add_section = [&](const Section& section) {
            for (const Property& property : section.properties) {
                texts.insert(property.name);
                if (property.type == string_records) texts.insert(property.text);
            }
        };
        for (const Section& form : source_.forms) {
            add_section(form);
            for (const Section& control : form.controls) {
                add_section(control);
                // A control without a kind is left out of the form's control list, so its name
                // needs no 16-bit offset here; section_node writes the name beside the node.
                if (!control.kind.empty()) {
                    texts.insert(control.name);
                    texts.insert(control.kind);
                }
            }
        }
        for (const Section& style : source_.styles) add_section(style);
        for (const std::wstring& text : texts) short_strings_[text] = append_string(text);
        // The size so far is the end of the last short string. The run goes on after this error,
        // with short_offset cutting down offsets that no longer fit.
        if (bytes().size() > short_offset_limit)
            error(0, "names and string values take " + std::to_string(bytes().size()) +
                         " bytes with the header; 16-bit offsets reach only the first 65536");
        // Index 255 is the last that fits; 256 would be stored as 0 and name the first picture.
        if (skin_.pictures.size() > 256)
            error(0, "a picture index is one byte: at most 256 pictures, not " + std::to_string(skin_.pictures.size()));
    }

    // at() throws for an unknown text, so whatever is written as a 16-bit offset must have been
    // collected in short_strings.
    std::uint32_t short_offset(const std::wstring& text) { return short_strings_.at(text) & 0xFFFF; }

    // Strings lie back to back without a table of offsets: pictures first, then fonts, so with 3
    // pictures font 0 is the fourth string. The two counts in the header tell a reader where one
    // group ends and the other begins.
    std::uint32_t string_list() {
        std::uint32_t at = static_cast<std::uint32_t>(bytes().size());
        for (const std::wstring& name : skin_.pictures) append_string(name);
        for (const std::wstring& font : skin_.fonts) append_string(font);
        put_u32(picture_count_offset, static_cast<std::uint32_t>(skin_.pictures.size()));
        put_u32(font_count_offset, static_cast<std::uint32_t>(skin_.fonts.size()));
        return at;
    }

    // The pointers lead into the source's own vectors, which stay unchanged during the run. The
    // source order is kept there for the control list.
    static std::vector<const Section*> sorted(const std::vector<Section>& sections) {
        std::vector<const Section*> list;
        for (const Section& section : sections) list.push_back(&section);
        std::sort(list.begin(), list.end(), [](const Section* a, const Section* b) { return name_less(a->name, b->name); });
        return list;
    }

    // A balanced tree of the sorted sections: the middle one at the root.
    std::uint32_t tree(const std::vector<const Section*>& list, const std::wstring& path, bool forms) {
        return subtree(list, 0, list.size(), path, forms);
    }
    // Covers the half-open range from lo to hi; an empty range gives 0, meaning no child. Five
    // sections put index 2 at the root, 0 and 1 to its left and 3 and 4 to its right; for the pair
    // 0 and 1, the middle is 1 and 0 becomes its left child.
    std::uint32_t subtree(const std::vector<const Section*>& list, std::size_t lo, std::size_t hi,
                          const std::wstring& path, bool forms) {
        if (lo >= hi) return 0;
        std::size_t mid = lo + (hi - lo) / 2;
        std::uint32_t node = section_node(*list[mid], path, forms);
        std::uint32_t left = subtree(list, lo, mid, path, forms);
        std::uint32_t right = subtree(list, mid + 1, hi, path, forms);
        // The children are written behind their parent, so their offsets are known only now and
        // are patched into the node.
        put_u32(node + node_left, left);
        put_u32(node + node_right, right);
        return node;
    }

    // Writes a node, then its name, its record arrays and, for a form, the tree of its controls.
    // The path gives each node a key in skin_.nodes, such as "form/main" for a form and
    // "form/main/ok" for a control in it.
    std::uint32_t section_node(const Section& section, const std::wstring& path, bool form) {
        std::uint32_t listed = 0;
        // Counted first because the control list is part of the form's node: its room must be
        // reserved before the name is appended behind it.
        for (const Section& control : section.controls) listed += !control.kind.empty();
        std::uint32_t node = reserve(form ? form_node_size + listed * control_entry_size : node_size);
        skin_.nodes[path + section.name] = node;
        put_u32(node + node_name, append_string(section.name));
        for (int type = 0; type < record_type_count; ++type) records(node, section, static_cast<RecordType>(type));
        if (!form) return node;
        put_u32(node + node_control_count, listed);
        std::uint32_t entry = node + node_control_list;
        // The list keeps the source order, while the tree below is sorted by name. Controls
        // without a kind are missing from the list but still get a node in the tree.
        for (const Section& control : section.controls) {
            if (control.kind.empty()) continue;
            put_u16(entry, short_offset(control.name));
            put_u16(entry + 2, short_offset(control.kind));
            entry += control_entry_size;
        }
        put_u32(node + node_controls_root, tree(sorted(section.controls), path + section.name + L"/", false));
        return node;
    }

    void records(std::uint32_t node, const Section& section, RecordType type) {
        std::vector<const Property*> list;
        for (const Property& property : section.properties) {
            if (property.type == type) list.push_back(&property);
        }
        // A type without properties leaves both its array offsets at 0.
        if (list.empty()) return;
        std::sort(list.begin(), list.end(),
                  [](const Property* a, const Property* b) { return name_less(a->name, b->name); });
        std::uint32_t size = record_size[type];
        std::uint32_t begin = reserve(size * static_cast<std::uint32_t>(list.size()));
        // Each type has a pair of 32-bit offsets in the node, begin and end, hence the step of 8.
        // The end lies just past the last record: three records of 12 bytes from 400 give 400 and
        // 436.
        put_u32(node + node_arrays + 8 * type, begin);
        put_u32(node + node_arrays + 8 * type + 4, begin + size * static_cast<std::uint32_t>(list.size()));
        std::uint32_t at = begin;
        for (const Property* property : list) {
            const std::int64_t* n = property->numbers;
            // The name's offset opens every record; the rest depends on the type. Bytes that no
            // case writes stay 0 from reserve.
            put_u16(at, short_offset(property->name));
            switch (type) {
            case integer_records:
                // Negative numbers keep their two's complement bits: -1 is stored as FF FF FF FF,
                // and a point coordinate of -2 as FE FF.
                put_u32(at + integer_value, static_cast<std::uint32_t>(n[0]));
                break;
            case point_records:
                put_u16(at + point_x, static_cast<std::uint16_t>(n[0]));
                put_u16(at + point_y, static_cast<std::uint16_t>(n[1]));
                break;
            case string_records:
                put_u16(at + string_value, short_offset(property->text));
                break;
            case picture_records:
                for (int i = 0; i < 8; ++i) put_u16(at + picture_points + 2 * i, static_cast<std::uint16_t>(n[i]));
                bytes()[at + picture_index] = static_cast<unsigned char>(pictures_.at(property->text));
                bytes()[at + picture_stretch] = property->stretch ? 1 : 0;
                break;
            case color_records:
                for (int i = 0; i < 4; ++i) bytes()[at + color_bytes + i] = static_cast<unsigned char>(n[i]);
                break;
            case font_records:
                put_u32(at + font_index, fonts_.at(property->text));
                break;
            }
            at += size;
        }
    }

    const SkinSource& source_;
    std::vector<Diagnostic>& diagnostics_;
    CompiledSkin skin_;
    // Text to position in skin_.pictures; fonts_ does the same for skin_.fonts. Both are complete
    // before any record is written.
    std::map<std::wstring, std::uint32_t> pictures_;
    std::map<std::wstring, std::uint32_t> fonts_;
    // Text to the offset of its one shared copy. Names of nodes and entries of the string list are
    // stored apart and are not found through it.
    std::map<std::wstring, std::uint32_t> short_strings_;
};

}

// New diagnostics are appended to those already in the list. The skin is returned even after
// errors, so check the list before using its bytes.
CompiledSkin compile_skin(const SkinSource& source, std::vector<Diagnostic>& diagnostics) {
    Compiler compiler(source, diagnostics);
    return compiler.run();
}

}
