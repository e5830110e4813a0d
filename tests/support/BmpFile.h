/*
 * Builds images in memory and writes them out as the bytes of a BMP file. A test sets a
 * background, fills rectangles and passes the image to bmp_file, which appends its numbers through
 * ZipWriter.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/ZipWriter.h"

// Test images in flat colours: pixels 0xAARRGGBB, top row first.
struct TestImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    TestImage(int w, int h, std::uint32_t color) : width(w), height(h), pixels(std::size_t(w) * h, color) {}
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    // Fills [x0, x1) x [y0, y1).
    TestImage& fill(int x0, int y0, int x1, int y1, std::uint32_t color) {
        // Nothing is clipped, so the rectangle must lie inside the image. The returned reference
        // lets fills be chained.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) at(x, y) = color;
        return *this;
    }
};

// A BMP file written by hand: 24 bits bottom-up, or 32 bits with alpha.
inline std::string bmp_file(const TestImage& image, int bits = 24) {
    // Rows are padded to 4 bytes: 3 pixels of 24 bits are 9 bytes and take 12.
    const int stride = (bits * image.width + 31) / 32 * 4;
    std::string pixels;
    for (int y = image.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.pixels[std::size_t(y) * image.width + x];
            // Low byte first gives blue, green, red; 24 bits drop the alpha.
            for (int byte = 0; byte < bits / 8; ++byte) row += static_cast<char>(p >> (8 * byte));
        }
        row.resize(stride, '\0');
        pixels += row;
    }
    std::string out = "BM";
    // 54 is the 14-byte file header and the 40-byte info header.
    ZipWriter::u32(out, static_cast<std::uint32_t>(54 + pixels.size()));
    ZipWriter::u32(out, 0);
    ZipWriter::u32(out, 54);
    ZipWriter::u32(out, 40);
    ZipWriter::u32(out, static_cast<std::uint32_t>(image.width));
    ZipWriter::u32(out, static_cast<std::uint32_t>(image.height));
    ZipWriter::u16(out, 1);
    ZipWriter::u16(out, static_cast<std::uint16_t>(bits));
    ZipWriter::u32(out, 0);  // BI_RGB
    ZipWriter::u32(out, static_cast<std::uint32_t>(pixels.size()));
    ZipWriter::u32(out, 2835);
    ZipWriter::u32(out, 2835);
    ZipWriter::u32(out, 0);
    ZipWriter::u32(out, 0);
    return out + pixels;
}
