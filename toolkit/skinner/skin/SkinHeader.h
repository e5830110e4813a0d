#pragma once

#include <cstdint>
#include <string>

#include "skinner/drawing/Point.h"
#include "skinner/skin/SkinFormat.h"

namespace skinner {

// A copy of the 540 bytes at the start of a skin description.
class SkinHeader {
public:
    SkinHeader();
    explicit SkinHeader(const unsigned char* bytes);

    // The magic and the two name fields (a 0 unit within 32 units, nothing
    // but 0 units after it).
    bool check() const;

    std::wstring kind() const;
    std::wstring devices() const;
    std::uint32_t forms_root() const { return u32(skin_format::forms_root_offset); }
    std::uint32_t kinds_root() const { return u32(skin_format::kinds_root_offset); }
    std::uint32_t picture_count() const { return u32(skin_format::picture_count_offset); }
    std::uint32_t font_count() const { return u32(skin_format::font_count_offset); }
    std::uint32_t string_list() const { return u32(skin_format::string_list_offset); }
    std::uint32_t screen_width(unsigned entry) const;
    std::uint32_t screen_height(unsigned entry) const;

private:
    std::uint32_t u32(std::uint32_t offset) const { return skin_format::get_u32(bytes_ + offset); }
    bool check_name(std::uint32_t offset) const;
    std::wstring name(std::uint32_t offset) const;

    unsigned char bytes_[skin_format::header_size];
};

// The devices string allows this kind of device: empty, or holding "S" on a
// Smartphone and "P" on any other device.
bool devices_match(const std::wstring& devices, bool smartphone);

// The whole scale, 1 to 4, at which a skin is shown on a screen: the multiple
// of a screen-size entry that leaves the smallest gap, the width gap first.
int choose_scale(const SkinHeader& header, const Point& screen);

// Whether a checked header fits the kind (when one is given), the device and
// the screen: a 0 x 0 screen, an exact multiple 1 to 4 of one of its screen
// sizes, or a first entry of 0 x 0.
bool match_header(const SkinHeader& header, const std::wstring& kind, const Point& screen, bool smartphone,
                  int& scale, Point& base_size);

}
