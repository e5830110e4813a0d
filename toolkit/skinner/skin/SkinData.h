#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "skinner/drawing/Color.h"
#include "skinner/drawing/Point.h"
#include "skinner/skin/SkinFormat.h"
#include "skinner/skin/SkinHeader.h"

namespace skinner {

// The nine-grid geometry and image of one picture property, as stored.
struct PictureRecord {
    Point source_origin;
    Point inner_begin;
    Point inner_end;
    Point source_end;
    unsigned index = 0;
    bool stretch = false;
};

// One skin description in memory, used in place. It is checked whole when it
// is made: every node, record array, string and name lies within the data,
// arrays hold whole records, picture and font indices lie within their
// tables, and the trees are trees (no node reached twice) of bounded depth.
// Only a valid description answers lookups; node offsets are 0 for none.
class SkinData {
public:
    SkinData() = default;
    explicit SkinData(std::vector<unsigned char> bytes);

    bool valid() const { return valid_; }
    // Why the description is invalid; empty when it is valid.
    const std::wstring& fault() const { return fault_; }
    const SkinHeader& header() const { return header_; }
    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes_.size()); }
    const unsigned char* data() const { return bytes_.data(); }

    std::uint32_t forms_root() const { return valid_ ? header_.forms_root() : 0; }
    std::uint32_t kinds_root() const { return valid_ ? header_.kinds_root() : 0; }
    std::uint32_t left(std::uint32_t node) const { return u32(node + skin_format::node_left); }
    std::uint32_t right(std::uint32_t node) const { return u32(node + skin_format::node_right); }
    std::wstring node_name(std::uint32_t node) const { return string_at(u32(node + skin_format::node_name)); }
    bool node_name_starts_with(std::uint32_t node, const std::wstring& prefix) const;
    // Binary search by name from a root.
    std::uint32_t find_tree_node(std::uint32_t root, const std::wstring& name) const;

    // Form nodes.
    std::uint32_t controls_root(std::uint32_t form) const { return u32(form + skin_format::node_controls_root); }
    std::uint32_t control_count(std::uint32_t form) const { return u32(form + skin_format::node_control_count); }
    // The control's name and kind name; index below the count.
    std::pair<std::wstring, std::wstring> control(std::uint32_t form, std::uint32_t index) const;

    // Records of one type of a node, searched by halving; 0 when absent.
    std::uint32_t record_count(std::uint32_t node, skin_format::RecordType type) const;
    std::uint32_t record(std::uint32_t node, skin_format::RecordType type, std::uint32_t index) const;
    std::uint32_t find_record(std::uint32_t node, skin_format::RecordType type, const std::wstring& name) const;
    std::wstring record_name(std::uint32_t record) const { return string_at(u16(record)); }

    // Typed reads, false when the node has no record of that name. Values
    // are as stored, not scaled.
    bool read_int(std::uint32_t node, const std::wstring& name, std::int32_t& value) const;
    bool read_point(std::uint32_t node, const std::wstring& name, Point& value) const;
    bool read_string(std::uint32_t node, const std::wstring& name, std::wstring& value) const;
    bool read_color(std::uint32_t node, const std::wstring& name, Color& value) const;
    bool read_picture(std::uint32_t node, const std::wstring& name, PictureRecord& value) const;
    bool read_font(std::uint32_t node, const std::wstring& name, std::uint32_t& index) const;

    // The same values of a record found by record().
    std::int32_t int_value(std::uint32_t record) const;
    Point point_value(std::uint32_t record) const;
    std::wstring string_value(std::uint32_t record) const;
    Color color_value(std::uint32_t record) const;
    PictureRecord picture_value(std::uint32_t record) const;
    std::uint32_t font_value(std::uint32_t record) const;

    // The string list: image names by picture index, font descriptions by
    // font index.
    const std::vector<std::wstring>& picture_names() const { return picture_names_; }
    const std::vector<std::wstring>& font_descriptions() const { return font_descriptions_; }

    std::wstring string_at(std::uint32_t offset) const;

private:
    friend class SkinChecker;

    std::uint16_t u16(std::uint32_t offset) const { return skin_format::get_u16(bytes_.data() + offset); }
    std::uint32_t u32(std::uint32_t offset) const { return skin_format::get_u32(bytes_.data() + offset); }
    // Negative when the key sorts before the stored name (ordinal order of
    // unsigned 16-bit units), 0 when equal.
    int compare_name(const std::wstring& key, std::uint32_t offset) const;
    // The record's value through get, when the node has the record.
    template <class Value>
    bool read(std::uint32_t node, skin_format::RecordType type, const std::wstring& name, Value& value,
              Value (SkinData::*get)(std::uint32_t) const) const;

    std::vector<unsigned char> bytes_;
    SkinHeader header_;
    bool valid_ = false;
    std::wstring fault_ = L"no data";
    std::vector<std::wstring> picture_names_;
    std::vector<std::wstring> font_descriptions_;
};

}
