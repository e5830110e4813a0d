#pragma once

#include <cstdint>

namespace skinner {

// Red, green, blue and a fourth byte that drawing ignores.
struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    constexpr Color() = default;
    constexpr Color(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 0)
        : red(r), green(g), blue(b), alpha(a) {}

    // The platform's colour value.
    constexpr std::uint32_t rgb() const { return red | green << 8 | static_cast<std::uint32_t>(blue) << 16; }

    friend bool operator==(const Color& a, const Color& b) = default;
};

}
