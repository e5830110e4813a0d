#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// Test images in flat colours: pixels 0xAARRGGBB, top row first.
struct TestImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    TestImage(int w, int h, std::uint32_t color) : width(w), height(h), pixels(std::size_t(w) * h, color) {}
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    // Fills [x0, x1) x [y0, y1).
    TestImage& fill(int x0, int y0, int x1, int y1, std::uint32_t color);
};

// A BMP file written by hand: 24 bits bottom-up, or 32 bits with alpha.
std::string bmp_file(const TestImage& image, int bits = 24);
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
    int width_;
    int height_;
    std::uint32_t* bits_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};
