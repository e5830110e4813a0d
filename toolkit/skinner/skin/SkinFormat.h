#pragma once

#include <cstdint>

// The binary skin description: every offset and size of its layout, shared by
// the loader and the skin writer. All integers are little-endian, strings are
// UTF-16LE ended by a 0 unit, offsets count bytes from the start of the data.
namespace skinner::skin_format {

const std::uint32_t header_size = 540;

const std::uint32_t magic_offset = 0;
const std::uint16_t magic[4] = {0x0421, 0x043A, 0x0438, 0x043D};
const std::uint32_t kind_offset = 8;
const std::uint32_t name_field_units = 32;  // kind and devices, each with its 0 unit
const std::uint32_t forms_root_offset = 72;
const std::uint32_t kinds_root_offset = 76;
const std::uint32_t picture_count_offset = 80;
const std::uint32_t font_count_offset = 84;
const std::uint32_t string_list_offset = 88;
const std::uint32_t screen_sizes_offset = 92;
const std::uint32_t screen_size_count = 32;
const std::uint32_t screen_size_entry_size = 12;  // width, height, reserved
const std::uint32_t devices_offset = 476;

// Tree node: left, right, name, six record arrays; form nodes go on with the
// controls tree, the control count and the control list.
const std::uint32_t node_left = 0;
const std::uint32_t node_right = 4;
const std::uint32_t node_name = 8;
const std::uint32_t node_arrays = 12;  // begin and end of each record type
const std::uint32_t node_size = 60;
const std::uint32_t node_controls_root = 60;
const std::uint32_t node_control_count = 64;
const std::uint32_t node_control_list = 68;
const std::uint32_t form_node_size = 68;
const std::uint32_t control_entry_size = 4;  // u16 name, u16 kind

// The record types in the order of their arrays in a node.
enum RecordType { integer_records, point_records, string_records, picture_records, color_records, font_records };
const int record_type_count = 6;
const std::uint32_t record_size[record_type_count] = {8, 6, 4, 20, 6, 8};

// Offsets within the records; each record begins with its u16 name offset.
const std::uint32_t integer_value = 4;       // i32
const std::uint32_t point_x = 2;             // i16
const std::uint32_t point_y = 4;             // i16
const std::uint32_t string_value = 2;        // u16 offset
const std::uint32_t picture_points = 2;      // four u16 pairs
const std::uint32_t picture_index = 18;      // u8
const std::uint32_t picture_stretch = 19;    // u8
const std::uint32_t color_bytes = 2;         // red, green, blue, fourth
const std::uint32_t font_index = 4;          // u32

// Record names and string values use 16-bit offsets.
const std::uint32_t short_offset_limit = 0x10000;

// The loader refuses deeper trees; the writer builds balanced ones.
const int max_tree_depth = 256;

}

namespace skinner::skin_format {

inline std::uint16_t get_u16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }
inline std::uint32_t get_u32(const unsigned char* at) {
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}
inline std::int16_t get_i16(const unsigned char* at) { return static_cast<std::int16_t>(get_u16(at)); }
inline std::int32_t get_i32(const unsigned char* at) { return static_cast<std::int32_t>(get_u32(at)); }

}
