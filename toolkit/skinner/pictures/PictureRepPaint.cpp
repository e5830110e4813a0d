// Drawing a loaded image and testing its pixels.
#include "skinner/pictures/PictureRep.h"

#include <cstdint>

#include "skinner/pictures/BlitContext.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/drawing/DibSurface.h"
#include "skinner/drawing/HDCSelector.h"
#include "skinner/drawing/ScreenDC.h"

namespace skinner {

namespace {

// Borders wider than the span together give up the excess evenly.
void shrink_borders(int& first, int& last, int span) {
    // Borders of 10 and 6 in a span of 12 have an excess of 4 and become 8 and 4; of an odd
    // excess, last gives up the extra pixel.
    int excess = first + last - span;
    if (excess <= 0) return;
    first -= excess / 2;
    last -= (excess + 1) / 2;
    // A border smaller than its half of the excess passes the rest to the other: 2 and 10 in a
    // span of 4 become -2 and 6, then 0 and 4, which still fill the span exactly.
    if (first < 0) {
        last += first;
        first = 0;
    }
    if (last < 0) {
        first += last;
        last = 0;
    }
}

// d = (a * s + (256 - a) * d) / 256 on every channel, a being the source's
// alpha; blue with red and green with alpha share one multiplication.
std::uint32_t blend(std::uint32_t source, std::uint32_t destination) {
    const std::uint32_t a = source >> 24;
    const std::uint32_t rest = 256 - a;
    // Each 16-bit lane holds at most 255 * 256 = 65280, so blue cannot carry into red. Alpha 0
    // returns the destination unchanged, while alpha 255 keeps 1/256 of it: 255 over 0 gives 255 *
    // 255 / 256 = 254.
    const std::uint32_t blue_red = ((source & 0x00FF00FF) * a + (destination & 0x00FF00FF) * rest) >> 8;
    // Shifted down before the multiplication, these channels end up in the high byte of their
    // lanes, which is their place in the pixel, so the sum needs no shift.
    const std::uint32_t green_alpha = ((source >> 8) & 0x00FF00FF) * a + ((destination >> 8) & 0x00FF00FF) * rest;
    return (blue_red & 0x00FF00FF) | (green_alpha & 0xFF00FF00);
}

}

void PictureRep::draw(Canvas& canvas, const Point& begin, const Point& end, const Picture& picture) const {
    const Point size = end - begin;
    if (size.x <= 0 || size.y <= 0 || !display_image_) return;
    if (!alpha_) {
        HDCSelector image(canvas.dc(), display_image_);
        HDCSelector mask(canvas.dc(), display_mask_);
        draw_nine_grid(BlitContext(canvas.dc(), image, mask, SRCCOPY), begin, end, picture);
        return;
    }
    DibSurface destination(canvas, begin, size);
    DibSurface source(picture, size);
    // The loops below index both surfaces by size, so one of any other size must not reach them.
    if (!(destination.size() == size) || !(source.size() == size)) return;
    for (int y = 0; y < size.y; ++y) {
        std::uint32_t* to = destination.row(y);
        const std::uint32_t* from = source.row(y);
        for (int x = 0; x < size.x; ++x) to[x] = blend(from[x], to[x]);
    }
    destination.draw(canvas, begin);
}

bool PictureRep::is_transparent_at(const Point& point, const Point& begin, const Point& end,
                                   const Picture& picture) const {
    const Point source = picture.map_point(point, begin, end);
    if (source.x < 0 || source.y < 0) return true;
    if (!display_mask_) return false;
    ScreenDC screen;
    HDCSelector mask(screen, display_mask_);
    // Only pure black counts as transparent, so with an alpha map a faint pixel is still hit.
    return GetPixel(mask, source.x, source.y) == RGB(0, 0, 0);
}

void PictureRep::draw_nine_grid(const BlitContext& context, const Point& begin, const Point& end,
                                const Picture& picture) const {
    const int k = scale_;
    const Point o = picture.source_origin();
    const Point p = picture.inner_begin();
    const Point q = picture.inner_end();
    const Point s = picture.source_end();
    const int x0 = begin.x, y0 = begin.y, x1 = end.x, y1 = end.y;

    int left = p.x - o.x, right = s.x - q.x, top = p.y - o.y, bottom = s.y - q.y;
    shrink_borders(left, right, x1 - x0);
    shrink_borders(top, bottom, y1 - y0);

    if (left > 0 && top > 0) context.blit(x0, y0, left, top, o.x, o.y);
    // Right and bottom corners are measured back from the source end, so a shrunk border loses its
    // inner pixels and keeps the outer ones: a right border cut from 6 to 4 with s.x 20 is read
    // from 16, not 14.
    if (right > 0 && top > 0) context.blit(x1 - right, y0, right, top, s.x - right, o.y);
    if (left > 0 && bottom > 0) context.blit(x0, y1 - bottom, left, bottom, o.x, s.y - bottom);
    if (right > 0 && bottom > 0) context.blit(x1 - right, y1 - bottom, right, bottom, s.x - right, s.y - bottom);

    // When an axis had to shrink, its middle here is 0. So whenever w is above 0, o.x + left below
    // equals p.x, and whenever h is, o.y + top equals p.y.
    const int w = x1 - x0 - left - right;
    const int h = y1 - y0 - top - bottom;
    const int mw = q.x - p.x;
    const int mh = q.y - p.y;
    auto fill = [&](int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) {
        if (picture.stretch()) context.stretch_checked(dx, dy, dw, dh, sx, sy, sw, sh);
        else context.tile(dx, dy, dw, dh, sx, sy, sw, sh);
    };

    // Middles one pixel wide at scale 1 show one colour: a pen or a brush
    // does that without many blits.
    if (left == k && mh == k) {
        for (int i = 0; i < k; ++i) context.line_from_pixel(x0 + i, y0 + top, h, o.x, o.y + top);
    } else {
        fill(x0, y0 + top, left, h, o.x, o.y + top, left, mh);
    }
    if (right == k && mh == k) {
        for (int i = 0; i < k; ++i) context.line_from_pixel(x1 - right + i, y0 + top, h, s.x - right, o.y + top);
    } else {
        fill(x1 - right, y0 + top, right, h, s.x - right, o.y + top, right, mh);
    }
    // The edge is filled as k rows one pixel high, all in the colour of one source pixel; at scale
    // 2 these are y0 and y0 + 1.
    if (mw == k && top == k) {
        for (int i = 0; i < k; ++i) context.fill_from_pixel(x0 + left, y0 + i, w, 1, o.x + left, o.y);
    } else {
        fill(x0 + left, y0, w, top, o.x + left, o.y, mw, top);
    }
    if (mw == k && bottom == k) {
        for (int i = 0; i < k; ++i) context.fill_from_pixel(x0 + left, y1 - bottom + i, w, 1, o.x + left, s.y - bottom);
    } else {
        fill(x0 + left, y1 - bottom, w, bottom, o.x + left, s.y - bottom, mw, bottom);
    }
    // The whole centre has one colour, so a single fill covers it without a loop over k.
    if (mw == k && mh == k) {
        context.fill_from_pixel(x0 + left, y0 + top, w, h, p.x, p.y);
    } else {
        fill(x0 + left, y0 + top, w, h, p.x, p.y, mw, mh);
    }
}

}
