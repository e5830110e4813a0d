/*
 * Keeps a stack of clip rectangles and puts the top one into the device context after each push,
 * pop and at construction.
 */
#include "skinner/drawing/Canvas.h"

#include <algorithm>

namespace skinner {

CanvasImpl::CanvasImpl(HDC dc, const Point& position, const Point& size)
    : dc_(dc), clips_{RECT{position.x, position.y, position.x + size.x, position.y + size.y}} {
    apply_clip();
}

void CanvasImpl::push_clip(const Point& position, const Point& size) {
    const RECT& top = clips_.back();
    // With a clip from 0 to 100 across, a push at 80 of width 50 gives 80 to 100.
    RECT clip = {std::max<LONG>(top.left, position.x), std::max<LONG>(top.top, position.y),
                 std::min<LONG>(top.right, position.x + size.x), std::min<LONG>(top.bottom, position.y + size.y)};
    // A push wholly outside crosses the edges, such as left 120 with right 100, and becomes an
    // empty rectangle.
    if (clip.right < clip.left || clip.bottom < clip.top) clip = RECT{clip.left, clip.top, clip.left, clip.top};
    clips_.push_back(clip);
    apply_clip();
}

void CanvasImpl::pop_clip() {
    if (clips_.size() == 1) return;
    clips_.pop_back();
    apply_clip();
}

void CanvasImpl::apply_clip() const {
    const RECT& top = clips_.back();
    // IntersectClipRect can only narrow, so without this reset a pop could not bring the larger
    // area back.
    SelectClipRgn(dc_, nullptr);
    IntersectClipRect(dc_, top.left, top.top, top.right, top.bottom);
}

Canvas::Canvas(HDC dc, const Point& position, const Point& size)
    : impl_(std::make_unique<CanvasImpl>(dc, position, size)) {}

void Canvas::fill_rect(const Point& position, const Point& size, const Color& color) {
    RECT area = {position.x, position.y, position.x + size.x, position.y + size.y};
    HBRUSH brush = CreateSolidBrush(color.rgb());
    FillRect(dc(), &area, brush);
    DeleteObject(brush);
}

}
