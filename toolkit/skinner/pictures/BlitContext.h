#pragma once

#include <windows.h>

namespace skinner {

// Copies pieces of an image onto a destination; with a mask, the mask goes
// on first with SRCPAINT and the image then with SRCAND, so that the image
// shows where the mask is white.
class BlitContext {
public:
    BlitContext(HDC destination, HDC image, HDC mask, DWORD operation = SRCCOPY)
        : destination_(destination), image_(image), mask_(mask), operation_(operation) {}

    void blit(int dx, int dy, int w, int h, int sx, int sy) const;
    void stretch(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const;
    // Copies of the tile from (dx, dy) on, the last column and row cut;
    // nothing when a size is 0 or less.
    void tile(int dx, int dy, int dw, int dh, int sx, int sy, int tw, int th) const;
    // Nothing when a size is 0 or less.
    void stretch_checked(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const;
    // The area in the colour of one image pixel; nothing where the mask is not white.
    void fill_from_pixel(int dx, int dy, int w, int h, int sx, int sy) const;
    // A vertical line from (x, y), length pixels long, likewise.
    void line_from_pixel(int x, int y, int length, int sx, int sy) const;

private:
    bool masked_out(int sx, int sy) const;

    HDC destination_;
    HDC image_;
    HDC mask_;
    DWORD operation_;
};

}
