/*
 * Draws pieces of a source image in one of two ways, chosen by whether a mask is present. Tiling
 * goes through blit and checked stretching through stretch, so both follow that choice, while the
 * fill and the line read a single source pixel and skip drawing where the mask hides it.
 */
#include "skinner/pictures/BlitContext.h"

#include <algorithm>

namespace skinner {

namespace {
const COLORREF white = RGB(255, 255, 255);
}

void BlitContext::blit(int dx, int dy, int w, int h, int sx, int sy) const {
    if (!mask_) {
        BitBlt(destination_, dx, dy, w, h, image_, sx, sy, operation_);
        return;
    }
    // SRCPAINT turns the destination white under white mask pixels, and SRCAND then leaves the
    // image there. Under black mask pixels the destination survives only where the image is white.
    // The order matters, and operation_ plays no part with a mask.
    BitBlt(destination_, dx, dy, w, h, mask_, sx, sy, SRCPAINT);
    BitBlt(destination_, dx, dy, w, h, image_, sx, sy, SRCAND);
}

void BlitContext::stretch(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const {
    if (!mask_) {
        StretchBlt(destination_, dx, dy, dw, dh, image_, sx, sy, sw, sh, operation_);
        return;
    }
    StretchBlt(destination_, dx, dy, dw, dh, mask_, sx, sy, sw, sh, SRCPAINT);
    StretchBlt(destination_, dx, dy, dw, dh, image_, sx, sy, sw, sh, SRCAND);
}

void BlitContext::tile(int dx, int dy, int dw, int dh, int sx, int sy, int tw, int th) const {
    if (dw < 1 || dh < 1 || tw < 1 || th < 1) return;
    for (int y = 0; y < dh; y += th) {
        // With dw 25 and tw 10 the columns start at 0, 10 and 20 and are 10, 10 and 5 wide.
        for (int x = 0; x < dw; x += tw) blit(dx + x, dy + y, std::min(tw, dw - x), std::min(th, dh - y), sx, sy);
    }
}

void BlitContext::stretch_checked(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh) const {
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    stretch(dx, dy, dw, dh, sx, sy, sw, sh);
}

bool BlitContext::masked_out(int sx, int sy) const { return mask_ && GetPixel(mask_, sx, sy) != white; }

void BlitContext::fill_from_pixel(int dx, int dy, int w, int h, int sx, int sy) const {
    if (masked_out(sx, sy)) return;
    RECT area = {dx, dy, dx + w, dy + h};
    HBRUSH brush = CreateSolidBrush(GetPixel(image_, sx, sy));
    FillRect(destination_, &area, brush);
    DeleteObject(brush);
}

void BlitContext::line_from_pixel(int x, int y, int length, int sx, int sy) const {
    if (masked_out(sx, sy)) return;
    HPEN pen = CreatePen(PS_SOLID, 0, GetPixel(image_, sx, sy));
    HGDIOBJ old_pen = SelectObject(destination_, pen);
    MoveToEx(destination_, x, y, nullptr);
    // LineTo leaves out its end point, so exactly length pixels are drawn.
    LineTo(destination_, x, y + length);
    // The pen must be out of the destination before it is deleted.
    SelectObject(destination_, old_pen);
    DeleteObject(pen);
}

}
