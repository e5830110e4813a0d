/*
 * Turns a loaded skin back into source text. dump_skin copies the kind, devices and screens from
 * the header into a SkinSource, walks the tree of forms and then the tree of styles, and has
 * format_skin_source print the result. Each node becomes a Section through read_section, and
 * read_form adds the controls of a form. Comment lines gather in the output string along the way
 * and the statements are appended last, so notes on single forms stand above the source text.
 */
#include "SkinDump.h"

#include <map>
#include <set>

#include "SkinSource.h"
#include "Utf8.h"

namespace skinwriter {

using namespace skinner::skin_format;

namespace {

// Properties come out grouped by record type, in the order of the type values, and by record index
// within a type. The kind stays empty for the caller to fill in.
Section read_section(const skinner::SkinData& skin, std::uint32_t node) {
    Section section;
    section.name = skin.node_name(node);
    for (int t = 0; t < record_type_count; ++t) {
        RecordType type = static_cast<RecordType>(t);
        for (std::uint32_t i = 0; i < skin.record_count(node, type); ++i) {
            std::uint32_t record = skin.record(node, type, i);
            Property property;
            property.type = type;
            property.name = skin.record_name(record);
            std::int64_t* n = property.numbers;
            switch (type) {
            case integer_records:
                n[0] = skin.int_value(record);
                break;
            case point_records: {
                skinner::Point point = skin.point_value(record);
                n[0] = point.x;
                n[1] = point.y;
                break;
            }
            case string_records:
                property.text = skin.string_value(record);
                break;
            case picture_records: {
                skinner::PictureRecord picture = skin.picture_value(record);
                const skinner::Point points[4] = {picture.source_origin, picture.inner_begin, picture.inner_end,
                                                  picture.source_end};
                // The points fill numbers[0] to numbers[7] in the order the picture statement
                // takes them: k = 2 puts inner_end into numbers[4] and numbers[5].
                for (int k = 0; k < 4; ++k) {
                    n[2 * k] = points[k].x;
                    n[2 * k + 1] = points[k].y;
                }
                property.text = skin.picture_names()[picture.index];
                property.stretch = picture.stretch;
                break;
            }
            case color_records: {
                skinner::Color color = skin.color_value(record);
                n[0] = color.red;
                n[1] = color.green;
                n[2] = color.blue;
                n[3] = color.alpha;
                break;
            }
            case font_records:
                property.text = skin.font_descriptions()[skin.font_value(record)];
                break;
            }
            section.properties.push_back(property);
        }
    }
    return section;
}

// Pre-order, the order in which the loader meets form variants.
void walk(const skinner::SkinData& skin, std::uint32_t node, std::vector<std::uint32_t>& nodes) {
    // Offset 0 stands for no node, so it ends a branch, and an empty tree adds nothing to the
    // list.
    if (!node) return;
    nodes.push_back(node);
    walk(skin, skin.left(node), nodes);
    walk(skin, skin.right(node), nodes);
}

// The form's own list gives the order and kinds of its controls, while their properties sit in a
// separate tree, so the two are joined by name.
Section read_form(const skinner::SkinData& skin, std::uint32_t node, std::string& notes) {
    Section form = read_section(skin, node);
    std::vector<std::uint32_t> nodes;
    walk(skin, skin.controls_root(node), nodes);
    std::map<std::wstring, std::uint32_t> by_name;
    for (std::uint32_t control : nodes) by_name[skin.node_name(control)] = control;
    std::set<std::wstring> listed;
    for (std::uint32_t i = 0; i < skin.control_count(node); ++i) {
        auto [name, kind] = skin.control(node, i);
        auto found = by_name.find(name);
        if (found == by_name.end()) {
            notes += "# form \"" + to_utf8(form.name) + "\" lists control \"" + to_utf8(name) + "\" (" +
                     to_utf8(kind) + ") without a section\n";
            continue;
        }
        Section control = read_section(skin, found->second);
        control.kind = kind;
        form.controls.push_back(control);
        listed.insert(name);
    }
    // Controls with a section but no list entry follow with an empty kind. format_section then
    // leaves the kind off, which keeps them apart from the listed ones.
    for (std::uint32_t control : nodes) {
        if (!listed.count(skin.node_name(control))) form.controls.push_back(read_section(skin, control));
    }
    return form;
}

}

std::string dump_skin(const skinner::SkinData& skin) {
    if (!skin.valid()) return "# invalid skin: " + to_utf8(skin.fault()) + "\n";
    const skinner::SkinHeader& header = skin.header();
    std::string out = "# " + std::to_string(skin.size()) + " bytes\n";
    for (std::size_t i = 0; i < skin.picture_names().size(); ++i)
        out += "# picture " + std::to_string(i) + ": " + to_utf8(skin.picture_names()[i]) + "\n";
    for (std::size_t i = 0; i < skin.font_descriptions().size(); ++i)
        out += "# font " + std::to_string(i) + ": " + to_utf8(skin.font_descriptions()[i]) + "\n";

    SkinSource source;
    source.kind = header.kind();
    source.devices = header.devices();
    // Trailing 0 by 0 slots are dropped, but one between used slots is kept so that later sizes
    // hold their position. With only slots 0 and 2 in use, last becomes 3 and the middle one is
    // written as "screen 0 0".
    unsigned last = 0;
    for (unsigned j = 0; j < screen_size_count; ++j) {
        if (header.screen_width(j) || header.screen_height(j)) last = j + 1;
    }
    for (unsigned j = 0; j < last; ++j) source.screens.push_back({header.screen_width(j), header.screen_height(j)});
    std::vector<std::uint32_t> nodes;
    walk(skin, skin.forms_root(), nodes);
    for (std::uint32_t node : nodes) source.forms.push_back(read_form(skin, node, out));
    // walk appends to the list, so without this the form nodes would be read again as styles.
    nodes.clear();
    walk(skin, skin.kinds_root(), nodes);
    for (std::uint32_t node : nodes) source.styles.push_back(read_section(skin, node));
    return out + format_skin_source(source);
}

}
