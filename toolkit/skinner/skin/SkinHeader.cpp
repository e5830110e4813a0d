/*
 * Holds the fixed-size start of a skin description and decides how well it suits a screen and
 * device. The constructors only fill the byte copy, and fields are decoded from it on each call,
 * so check() has to be asked separately. match_header does that itself, while choose_scale reads
 * the screen sizes without checking.
 */
#include "skinner/skin/SkinHeader.h"

#include <cstring>

namespace skinner {

using namespace skin_format;

SkinHeader::SkinHeader() { std::memset(bytes_, 0, sizeof bytes_); }

SkinHeader::SkinHeader(const unsigned char* bytes) { std::memcpy(bytes_, bytes, sizeof bytes_); }

bool SkinHeader::check_name(std::uint32_t offset) const {
    bool ended = false;
    for (std::uint32_t i = 0; i < name_field_units; ++i) {
        std::uint16_t unit = get_u16(bytes_ + offset + 2 * i);
        // Units after the first 0 must be 0 too, and a field with no 0 fails.
        if (unit == 0) ended = true;
        else if (ended) return false;
    }
    return ended;
}

bool SkinHeader::check() const {
    if (!check_name(kind_offset) || !check_name(devices_offset)) return false;
    for (int i = 0; i < 4; ++i) {
        if (get_u16(bytes_ + magic_offset + 2 * i) != magic[i]) return false;
    }
    return true;
}

std::wstring SkinHeader::name(std::uint32_t offset) const {
    std::wstring text;
    // The loop bound keeps the read inside the field even for a header that was not checked.
    for (std::uint32_t i = 0; i < name_field_units; ++i) {
        std::uint16_t unit = get_u16(bytes_ + offset + 2 * i);
        if (unit == 0) break;
        text += static_cast<wchar_t>(unit);
    }
    return text;
}

std::wstring SkinHeader::kind() const { return name(kind_offset); }
std::wstring SkinHeader::devices() const { return name(devices_offset); }

std::uint32_t SkinHeader::screen_width(unsigned entry) const {
    return u32(screen_sizes_offset + entry * screen_size_entry_size);
}
std::uint32_t SkinHeader::screen_height(unsigned entry) const {
    return u32(screen_sizes_offset + entry * screen_size_entry_size + 4);
}

bool devices_match(const std::wstring& devices, bool smartphone) {
    return devices.empty() || devices.find(smartphone ? L'S' : L'P') != std::wstring::npos;
}

// Sizes are unsigned 32-bit and multiplied by up to 4: all arithmetic here is
// 64-bit so that no product or score can wrap.
int choose_scale(const SkinHeader& header, const Point& screen) {
    if (screen.x == 0 && screen.y == 0) return 1;
    if (header.screen_width(0) == 0 || header.screen_height(0) == 0) return 1;
    const std::int64_t width = screen.x, height = screen.y;
    // This is the score of a 0 x 0 entry, so with the strict comparison below such entries are
    // never chosen.
    std::int64_t best = height * (width + 1);
    int scale = 1;
    for (int i = 1; i <= 4; ++i) {
        for (unsigned j = 0; j < screen_size_count; ++j) {
            std::int64_t gap_x = width - i * static_cast<std::int64_t>(header.screen_width(j));
            std::int64_t gap_y = height - i * static_cast<std::int64_t>(header.screen_height(j));
            if (gap_x < 0 || gap_y < 0) continue;
            // Multiplying by the height makes the width gap count first. A 240 x 400 screen scores
            // 80 with an entry of 240 x 320, but 0 with 120 x 200 doubled, which gives scale 2. On
            // a tie the smaller scale stays.
            std::int64_t score = height * gap_x + gap_y;
            if (score < best) {
                best = score;
                scale = i;
            }
        }
    }
    return scale;
}

bool match_header(const SkinHeader& header, const std::wstring& kind, const Point& screen, bool smartphone,
                  int& scale, Point& base_size) {
    // Both outputs are reset before the first return, so a refusal, or a match without an exact
    // size, leaves scale 1 and a default base size.
    scale = 1;
    base_size = Point();
    if (!header.check()) return false;
    if (!devices_match(header.devices(), smartphone)) return false;
    if (!kind.empty() && kind != header.kind()) return false;
    if (screen.x == 0 && screen.y == 0) return true;
    for (int i = 1; i <= 4; ++i) {
        for (unsigned j = 0; j < screen_size_count; ++j) {
            std::int64_t w = header.screen_width(j), h = header.screen_height(j);
            if (i * w == screen.x && i * h == screen.y) {
                scale = i;
                base_size = Point(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
                return true;
            }
        }
    }
    return header.screen_width(0) == 0 && header.screen_height(0) == 0;
}

}
