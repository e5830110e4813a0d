#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace skinner {

// Every position and size of the toolkit.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}

    Point& operator+=(const Point& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    Point& operator-=(const Point& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    // Each coordinate times 1 / d, truncated toward zero: centres are position + size / 2.0.
    Point& operator/=(double d) {
        const double factor = 1.0 / d;
        x = static_cast<std::int32_t>(x * factor);
        y = static_cast<std::int32_t>(y * factor);
        return *this;
    }
    friend Point operator/(Point a, double d) { return a /= d; }
    friend Point operator+(Point a, const Point& b) { return a += b; }
    friend Point operator-(Point a, const Point& b) { return a -= b; }
    friend bool operator==(const Point& a, const Point& b) = default;
};

// Per axis, independently.
inline Point max(const Point& a, const Point& b) { return Point(std::max(a.x, b.x), std::max(a.y, b.y)); }
inline Point min(const Point& a, const Point& b) { return Point(std::min(a.x, b.x), std::min(a.y, b.y)); }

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
