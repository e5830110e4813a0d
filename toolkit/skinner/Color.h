#pragma once

#include <cstdint>

namespace skinner {

// Red, green, blue and a fourth byte that drawing ignores.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t extra = 0;

    bool operator==(const Color& other) const = default;
    // The platform's colour value.
    std::uint32_t rgb() const { return red + 256u * green + 65536u * blue; }
};

}
