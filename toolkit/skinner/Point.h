#pragma once

#include <cstdint>
#include <string>

namespace skinner {

// A position or a size, in pixels.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    Point() = default;
    Point(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    bool operator==(const Point& other) const = default;
    Point operator+(const Point& other) const { return Point(x + other.x, y + other.y); }
    Point operator-(const Point& other) const { return Point(x - other.x, y - other.y); }
};

// Per axis, independently.
inline Point max(const Point& a, const Point& b) { return Point(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y); }
inline Point min(const Point& a, const Point& b) { return Point(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y); }

// Each coordinate through a floating-point product, truncated toward zero.
inline void scale(Point& point, double factor) {
    point.x = static_cast<std::int32_t>(point.x * factor);
    point.y = static_cast<std::int32_t>(point.y * factor);
}
inline Point scaled(Point point, double factor) {
    scale(point, factor);
    return point;
}

// "x y" in decimal.
inline std::wstring to_text(const Point& point) { return std::to_wstring(point.x) + L" " + std::to_wstring(point.y); }

}
