/*
 * Makes 32-bit bitmaps whose pixels both GDI and plain code can write. Each constructor creates
 * the section first and then fills it from a canvas or a picture, or leaves it at 0. GDI supplies
 * the colours, and the alpha bytes are written afterwards through the row table, after a flush.
 */
#include "skinner/drawing/DibSurface.h"

#include "skinner/pictures/BlitContext.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/drawing/HDCSelector.h"
#include "skinner/pictures/Picture.h"
#include "skinner/pictures/PictureRep.h"
#include "skinner/drawing/ScreenDC.h"

namespace skinner {

DibSurface::DibSurface(const Point& size) : size_(size) { create(); }

DibSurface::DibSurface(Canvas& canvas, const Point& position, const Point& size) : size_(size) {
    create();
    if (!section_) return;
    {
        // The block ends the selection before set_alpha writes to the pixels.
        HDCSelector copy(canvas.dc(), section_);
        BitBlt(copy, 0, 0, size_.x, size_.y, canvas.dc(), position.x, position.y, SRCCOPY);
    }
    set_alpha(0xFF);
}

DibSurface::DibSurface(const Picture& picture, const Point& size) : size_(size) {
    create();
    if (section_) render(picture);
}

HBITMAP create_section(const BITMAPINFO& info, void*& bits) {
    bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) return bitmap;
    // A bitmap without pixel memory counts as a failure, so the caller gets both or neither.
    if (bitmap) DeleteObject(bitmap);
    bits = nullptr;
    return nullptr;
}

HBITMAP create_top_down_section(const Point& size, int bits_per_pixel, void*& bits) {
    bits = nullptr;
    // A negative height would otherwise be negated below into a bottom-up bitmap.
    if (size.x <= 0 || size.y <= 0) return nullptr;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size.x;
    // A negative height in the header puts the top row first in memory.
    info.bmiHeader.biHeight = -size.y;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits_per_pixel);
    info.bmiHeader.biCompression = BI_RGB;
    return create_section(info, bits);
}

void DibSurface::create() {
    void* bits = nullptr;
    section_ = create_top_down_section(size_, 32, bits);
    if (!section_) {
        // This also sets the size to (0, 0), so loops over the rows do nothing.
        release();
        return;
    }
    // Rows of 32-bit pixels need no padding: 10 pixels take 40 bytes.
    rows_.set(static_cast<unsigned char*>(bits), size_.x, size_.y, size_.x * 4);
}

void DibSurface::release() {
    if (section_) DeleteObject(section_);
    section_ = nullptr;
    rows_.set(nullptr, 0, 0, 0);
    size_ = Point();
}

void DibSurface::draw(Canvas& canvas, const Point& position) const {
    if (!section_) return;
    HDCSelector source(canvas.dc(), section_);
    // A plain copy, in which the alpha is not blended.
    BitBlt(canvas.dc(), position.x, position.y, size_.x, size_.y, source, 0, 0, SRCCOPY);
}

void DibSurface::set_alpha(std::uint8_t alpha) {
    // GDI may hold drawing back in a batch, which must reach the bitmap before its pixels are
    // changed directly.
    GdiFlush();
    for (int y = 0; y < size_.y; ++y) {
        std::uint32_t* pixel = row(y);
        for (int x = 0; x < size_.x; ++x) pixel[x] = (pixel[x] & 0x00FFFFFF) | std::uint32_t(alpha) << 24;
    }
}

namespace {

// The whole picture nine-grid drawn from one of its bitmaps, without mask.
void paint(const Picture& picture, HBITMAP source, HBITMAP target, const Point& size) {
    ScreenDC screen;
    HDCSelector from(screen, source);
    HDCSelector to(screen, target);
    BlitContext context(to, from, nullptr, SRCCOPY);
    picture.rep()->draw_nine_grid(context, Point(), size, picture);
}

}

void DibSurface::render(const Picture& picture) {
    const PictureRep* rep = picture.rep();
    // Without a mask the result is opaque, and with no image either it is opaque black.
    if (!rep || !rep->display_mask()) {
        if (rep && rep->display_image()) paint(picture, rep->display_image(), section_, size_);
        set_alpha(0xFF);
        return;
    }
    DibSurface mask(size_);
    if (!mask.bitmap()) return;
    paint(picture, rep->display_mask(), mask.bitmap(), size_);
    paint(picture, rep->display_image(), section_, size_);
    GdiFlush();
    for (int y = 0; y < size_.y; ++y) {
        std::uint32_t* pixel = row(y);
        const std::uint32_t* alpha = mask.row(y);
        // The lowest byte of the mask pixel becomes the alpha: a white mask pixel gives 0xFF and a
        // black one 0.
        for (int x = 0; x < size_.x; ++x) pixel[x] = (pixel[x] & 0x00FFFFFF) | (alpha[x] & 0xFF) << 24;
    }
}

}
