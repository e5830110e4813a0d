#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "skinner/drawing/DibSurface.h"
#include "support/BmpFile.h"

// Through the platform's encoders: PNG keeps alpha, JPG is lossy, GIF takes
// at most 256 colours.
std::string png_file(const TestImage& image);
std::string jpg_file(const TestImage& image);
std::string gif_file(const TestImage& image);

// A 32-bit top-down section in a memory device context, to draw on and read.
class TestSurface {
public:
    TestSurface(int width, int height, std::uint32_t color = 0);
    ~TestSurface();
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    HDC dc() const { return dc_; }
    // 0xRRGGBB, or the whole word with alpha.
    std::uint32_t pixel(int x, int y) const;
    std::uint32_t word(int x, int y) const;
    void fill(std::uint32_t color);
    // How many pixels of a rectangle differ from the colour.
    int count_not(std::uint32_t color, int x0, int y0, int x1, int y1) const;

private:
    skinner::DibSurface surface_;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};
