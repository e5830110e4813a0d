/*
 * Keeps the bytes of a skin description and reads its trees, records and strings in place, by
 * offset. The constructor takes the header, then has SkinChecker walk what can be reached from it,
 * collecting picture names and font descriptions on the way; only when that succeeds does the data
 * count as valid. The read functions rely on this check and mostly test no bounds themselves.
 * Names are found by descending a sorted tree or by binary search in a sorted record array. Offset
 * 0 means "nothing" for children, nodes and records, so it also serves as the answer for a miss.
 */
#include "skinner/skin/SkinData.h"

#include <unordered_set>

namespace skinner {

using namespace skin_format;

// Walks the whole description once. Each step checks bounds in 64-bit
// arithmetic before it reads, so no offset or count can reach past the data.
class SkinChecker {
public:
    // The byte vector must be filled before this runs, and the table of string ends must exist
    // before run(), since every string check reads it.
    explicit SkinChecker(SkinData& skin) : skin_(skin), size_(skin.bytes_.size()) { find_string_ends(); }

    bool run() {
        const SkinHeader& header = skin_.header_;
        // The && stops at the first failure, so fault describes that one. The set of seen nodes is
        // shared by these walks, so a node that belongs to two trees is refused too.
        return string_list(header) && tree(header.forms_root(), true, L"form") &&
               tree(header.kinds_root(), false, L"kind");
    }

    std::wstring fault;

private:
    // Returns false so that a check can record its reason and leave in one statement.
    bool fail(const std::wstring& what, std::uint64_t offset) {
        fault = what + L" at offset " + std::to_wstring(offset);
        return false;
    }
    // Subtracting avoids a sum that could wrap. With 100 bytes, offset 96 and length 8 fail
    // because 8 is more than the 4 left; offset 100 with length 0 passes.
    bool within(std::uint64_t offset, std::uint64_t length) const { return offset <= size_ && length <= size_ - offset; }

    // Where the string at each offset ends, found in one pass from the back:
    // many names that start inside one long run of units cost no more than
    // the run itself.
    void find_string_ends() {
        // The entries beyond the data stay 0, so a last unit that is not 0 looks up "no end" there
        // instead of reading outside the table.
        string_ends_.assign(size_ + 2, 0);
        for (std::uint64_t at = size_; at-- > 0;) {
            if (!within(at, 2)) continue;
            const bool last_unit = get_u16(skin_.data() + at) == 0;
            // With units A, B and 0 at offsets 10, 12 and 14, offset 14 gets the end 16, and 12
            // and then 10 copy it. Steps of 2 keep even and odd offsets in separate chains.
            string_ends_[at] = last_unit ? static_cast<std::uint32_t>(at + 2) : string_ends_[at + 2];
        }
    }

    // A string ends with its 0 unit inside the data.
    bool string(std::uint32_t offset, std::uint32_t& end, const wchar_t* what) {
        // 0 can stand for failure because even an empty string at offset 0 ends at 2.
        end = offset < size_ ? string_ends_[offset] : 0;
        return end || fail(std::wstring(what) + L" does not end within the data", offset);
    }
    bool string(std::uint32_t offset, const wchar_t* what) {
        std::uint32_t end = 0;
        return string(offset, end, what);
    }

    bool string_list(const SkinHeader& header) {
        // Added in 64 bits so that two large counts cannot wrap to a small sum and slip past the
        // length test.
        std::uint64_t count = std::uint64_t(header.picture_count()) + header.font_count();
        std::uint32_t at = header.string_list();
        // Every string takes at least its 0 unit.
        if (count && (!within(at, 0) || count > (size_ - at) / 2)) return fail(L"string list too long", at);
        // The strings lie back to back, each starting where the last one ended. With 2 pictures
        // and 1 font, entries 0 and 1 are picture names and entry 2 is the font description.
        for (std::uint64_t i = 0; i < count; ++i) {
            std::uint32_t end = 0;
            if (!string(at, end, L"string list entry")) return false;
            std::wstring text = skin_.string_at(at);
            if (i < header.picture_count()) skin_.picture_names_.push_back(text);
            else skin_.font_descriptions_.push_back(text);
            at = end;
        }
        return true;
    }

    bool tree(std::uint32_t root, bool forms, const wchar_t* what) {
        struct Step {
            std::uint32_t node;
            int depth;
        };
        // The stack is kept here so that the nesting of the data does not use up the call stack.
        std::vector<Step> pending;
        if (root) pending.push_back({root, 1});
        while (!pending.empty()) {
            Step step = pending.back();
            pending.pop_back();
            if (step.depth > max_tree_depth) return fail(std::wstring(what) + L" tree too deep", step.node);
            // Refusing a second visit makes this walk end, and later lets find_tree_node and
            // choose_variant follow children without guarding against cycles.
            if (!seen_nodes_.insert(step.node).second)
                return fail(std::wstring(what) + L" node reached twice (a cycle or a shared node)", step.node);
            // The node must be checked before its children are read, because left and right do no
            // bounds check of their own.
            if (!node(step.node, forms, what)) return false;
            if (std::uint32_t left = skin_.left(step.node)) pending.push_back({left, step.depth + 1});
            if (std::uint32_t right = skin_.right(step.node)) pending.push_back({right, step.depth + 1});
        }
        return true;
    }

    bool node(std::uint32_t offset, bool form, const wchar_t* what) {
        // The size test comes first, since everything below reads fields of the node. Form nodes
        // are measured with their own size.
        if (!within(offset, form ? form_node_size : node_size))
            return fail(std::wstring(what) + L" node runs past the end", offset);
        if (!string(skin_.u32(offset + node_name), L"node name")) return false;
        for (int type = 0; type < record_type_count; ++type) {
            if (!records(offset, static_cast<RecordType>(type))) return false;
        }
        if (!form) return true;
        // Held in 64 bits so that the count times the entry size cannot wrap in the range test
        // below.
        std::uint64_t count = skin_.control_count(offset);
        if (!within(offset + std::uint64_t(node_control_list), count * control_entry_size))
            return fail(L"control list runs past the end", offset);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t entry = offset + node_control_list + i * control_entry_size;
            // Both names are 16-bit offsets, so these strings have to start within the first 64 KB
            // of the data.
            if (!string(skin_.u16(entry), L"control name") || !string(skin_.u16(entry + 2), L"control kind"))
                return false;
        }
        // Control nodes are walked with the form flag off, so this nests one level deep and no
        // further.
        return tree(skin_.controls_root(offset), false, L"control");
    }

    bool records(std::uint32_t node, RecordType type) {
        // Each type has a pair of 4-byte offsets, begin and end: type 2 has its begin at
        // node_arrays + 16 and its end at node_arrays + 20.
        std::uint32_t begin = skin_.u32(node + node_arrays + 8 * type);
        std::uint32_t end = skin_.u32(node + node_arrays + 8 * type + 4);
        // An empty array is accepted whatever its offset, since no record will be read from it.
        if (begin == end) return true;
        std::uint32_t size = record_size[type];
        // Offset 0 stands for no record, and the header holds none.
        if (begin < header_size || begin > end || end > size_) return fail(L"record array out of range", node);
        // A remainder would let the last record of the loop below run past the end of the array.
        if ((end - begin) % size) return fail(L"record array of no whole number of records", node);
        const SkinHeader& header = skin_.header_;
        for (std::uint32_t record = begin; record < end; record += size) {
            if (!string(skin_.u16(record), L"record name")) return false;
            // Only records that refer to something else need more checks; any bytes make a valid
            // number, point or colour.
            switch (type) {
            case string_records:
                if (!string(skin_.u16(record + string_value), L"string value")) return false;
                break;
            case picture_records:
                if (skin_.data()[record + picture_index] >= header.picture_count())
                    return fail(L"picture index outside the picture table", record);
                break;
            case font_records:
                if (skin_.u32(record + font_index) >= header.font_count())
                    return fail(L"font index outside the font table", record);
                break;
            default:
                break;
            }
        }
        return true;
    }

    SkinData& skin_;
    std::uint64_t size_;
    std::vector<std::uint32_t> string_ends_;  // 0: no end within the data
    std::unordered_set<std::uint32_t> seen_nodes_;
};

SkinData::SkinData(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() < header_size) {
        fault_ = L"shorter than the header";
        return;
    }
    header_ = SkinHeader(bytes_.data());
    // The checker takes its roots, counts and list offset from the header, so the header has to
    // pass first.
    if (!header_.check()) {
        fault_ = L"no valid header";
        return;
    }
    SkinChecker checker(*this);
    if (!checker.run()) {
        fault_ = checker.fault;
        // The checker may have filled part of these lists before it failed.
        picture_names_.clear();
        font_descriptions_.clear();
        return;
    }
    valid_ = true;
    fault_.clear();
}

// Stops at the 0 unit or at the last whole unit of the data. Each 16-bit unit becomes one wchar_t,
// with no joining of surrogate pairs.
std::wstring SkinData::string_at(std::uint32_t offset) const {
    std::wstring text;
    for (std::uint32_t at = offset; at + 1 < bytes_.size(); at += 2) {
        std::uint16_t unit = u16(at);
        if (unit == 0) break;
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

// Compares unit by unit as unsigned 16-bit numbers, so case matters. The key "Text" against a
// stored "TextColor" runs out first and gives -1. There is no bounds test: the stored name must be
// one the checker has seen to end.
int SkinData::compare_name(const std::wstring& key, std::uint32_t offset) const {
    for (std::size_t i = 0;; ++i, offset += 2) {
        std::uint16_t stored = u16(offset);
        if (i == key.size()) return stored == 0 ? 0 : -1;
        std::uint16_t unit = static_cast<std::uint16_t>(key[i]);
        if (stored == 0) return 1;
        if (unit != stored) return unit < stored ? -1 : 1;
    }
}

bool SkinData::node_name_starts_with(std::uint32_t node, const std::wstring& prefix) const {
    std::uint32_t offset = u32(node + skin_format::node_name);
    for (std::size_t i = 0; i < prefix.size(); ++i, offset += 2) {
        std::uint16_t stored = u16(offset);
        // Stopping at the stored 0 unit keeps a long prefix from reading beyond the name.
        if (stored == 0 || stored != static_cast<std::uint16_t>(prefix[i])) return false;
    }
    return true;
}

std::uint32_t SkinData::find_tree_node(std::uint32_t root, const std::wstring& name) const {
    // Invalid data is treated as an empty tree, so none of its offsets are followed.
    std::uint32_t node = valid_ ? root : 0;
    while (node) {
        int order = compare_name(name, u32(node + skin_format::node_name));
        if (order == 0) return node;
        // Smaller names are on the left. A tree stored in another order than that of compare_name
        // would hide nodes from this search.
        node = order < 0 ? left(node) : right(node);
    }
    return 0;
}

// The index is not tested; the caller must keep it below control_count(form).
std::pair<std::wstring, std::wstring> SkinData::control(std::uint32_t form, std::uint32_t index) const {
    std::uint32_t entry = form + node_control_list + index * control_entry_size;
    return {string_at(u16(entry)), string_at(u16(entry + 2))};
}

std::uint32_t SkinData::record_count(std::uint32_t node, RecordType type) const {
    std::uint32_t begin = u32(node + node_arrays + 8 * type);
    std::uint32_t end = u32(node + node_arrays + 8 * type + 4);
    return (end - begin) / record_size[type];
}

std::uint32_t SkinData::record(std::uint32_t node, RecordType type, std::uint32_t index) const {
    return u32(node + node_arrays + 8 * type) + index * record_size[type];
}

std::uint32_t SkinData::find_record(std::uint32_t node, RecordType type, const std::wstring& name) const {
    if (!valid_ || !node) return 0;
    // The range includes lo but not hi. With 5 records the first probe is 2; a smaller name sets
    // hi to 2, and the next probe is 1. The array must be sorted in the order of compare_name.
    std::uint32_t lo = 0, hi = record_count(node, type);
    while (lo != hi) {
        std::uint32_t mid = lo + (hi - lo) / 2;
        std::uint32_t at = record(node, type, mid);
        int order = compare_name(name, u16(at));
        if (order == 0) return at;
        if (order < 0) hi = mid;
        else lo = mid + 1;
    }
    // No record can lie at 0, because the checker refuses arrays that begin inside the header.
    return 0;
}

// This and the other value functions expect the offset of a record that exists; they do not test
// for 0.
std::int32_t SkinData::int_value(std::uint32_t record) const { return skin_format::get_i32(data() + record + integer_value); }
Point SkinData::point_value(std::uint32_t record) const {
    return Point(skin_format::get_i16(data() + record + point_x), skin_format::get_i16(data() + record + point_y));
}
std::wstring SkinData::string_value(std::uint32_t record) const { return string_at(u16(record + skin_format::string_value)); }
Color SkinData::color_value(std::uint32_t record) const {
    const unsigned char* at = data() + record + color_bytes;
    return Color{at[0], at[1], at[2], at[3]};
}
// Coordinates are unsigned here, unlike those in point_value: the stored bits FFFF mean 65535 in a
// picture and -1 in a point.
PictureRecord SkinData::picture_value(std::uint32_t record) const {
    PictureRecord value;
    Point* points[4] = {&value.source_origin, &value.inner_begin, &value.inner_end, &value.source_end};
    // The order of the pointers must match the stored order, with 4 bytes for each point.
    for (int i = 0; i < 4; ++i) {
        std::uint32_t at = record + picture_points + 4 * i;
        *points[i] = Point(u16(at), u16(at + 2));
    }
    // The index is a single byte, so a record can reach only the first 256 pictures of the table.
    value.index = data()[record + picture_index];
    value.stretch = data()[record + picture_stretch] != 0;
    return value;
}
std::uint32_t SkinData::font_value(std::uint32_t record) const { return u32(record + skin_format::font_index); }

// Joins the search with the decoder for one record type. The decoder passed in must belong to the
// given type, as nothing here compares them. On a miss the value is left alone.
template <class Value>
bool SkinData::read(std::uint32_t node, RecordType type, const std::wstring& name, Value& value,
                    Value (SkinData::*get)(std::uint32_t) const) const {
    std::uint32_t at = find_record(node, type, name);
    if (at) value = (this->*get)(at);
    return at != 0;
}

bool SkinData::read_int(std::uint32_t node, const std::wstring& name, std::int32_t& value) const {
    return read(node, integer_records, name, value, &SkinData::int_value);
}
bool SkinData::read_point(std::uint32_t node, const std::wstring& name, Point& value) const {
    return read(node, point_records, name, value, &SkinData::point_value);
}
bool SkinData::read_string(std::uint32_t node, const std::wstring& name, std::wstring& value) const {
    return read(node, string_records, name, value, &SkinData::string_value);
}
bool SkinData::read_color(std::uint32_t node, const std::wstring& name, Color& value) const {
    return read(node, color_records, name, value, &SkinData::color_value);
}
bool SkinData::read_picture(std::uint32_t node, const std::wstring& name, PictureRecord& value) const {
    return read(node, picture_records, name, value, &SkinData::picture_value);
}
bool SkinData::read_font(std::uint32_t node, const std::wstring& name, std::uint32_t& index) const {
    return read(node, font_records, name, index, &SkinData::font_value);
}

}
