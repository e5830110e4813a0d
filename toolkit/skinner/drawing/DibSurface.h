#pragma once

#include <windows.h>

#include <cstdint>

#include "liba/Nocopy.h"
#include "skinner/drawing/Point.h"
#include "skinner/skin/RowTable.h"

namespace skinner {

class Canvas;
class Picture;

// A device-independent section and its pixels; null, with bits null, when
// either cannot be made.
HBITMAP create_section(const BITMAPINFO& info, void*& bits);
// The same, top-down, of 24 or 32 bits per pixel.
HBITMAP create_top_down_section(const Point& size, int bits_per_pixel, void*& bits);

// A 32-bit top-down device-independent bitmap: blue in the lowest byte of
// each pixel, then green, red and alpha.
class DibSurface : liba::Nocopy {
public:
    // Every pixel 0.
    explicit DibSurface(const Point& size);
    // A copy of the canvas's area, every alpha 0xFF.
    DibSurface(Canvas& canvas, const Point& position, const Point& size);
    // The picture drawn at that size, its mask (or 0xFF) as the alpha.
    DibSurface(const Picture& picture, const Point& size);
    ~DibSurface() { release(); }

    void draw(Canvas& canvas, const Point& position) const;
    void release();

    HBITMAP bitmap() const { return section_; }
    // (0, 0) when the section could not be made.
    const Point& size() const { return size_; }
    std::uint32_t* row(int y) const { return reinterpret_cast<std::uint32_t*>(rows_[y]); }

private:
    void create();
    void render(const Picture& picture);
    void set_alpha(std::uint8_t alpha);

    HBITMAP section_ = nullptr;
    RowTable rows_;
    Point size_;
};

}
