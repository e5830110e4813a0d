#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "liba/Nocopy.h"
#include "skinner/drawing/Color.h"
#include "skinner/drawing/Point.h"

namespace skinner {

// A device context, not owned, with a stack of clip rectangles whose first
// is the canvas's own area.
class CanvasImpl : liba::Nocopy {
public:
    CanvasImpl(HDC dc, const Point& position, const Point& size);
    virtual ~CanvasImpl() = default;

    HDC dc() const { return dc_; }
    const RECT& clip() const { return clips_.back(); }
    // The intersection with the current clip: a push never widens it.
    void push_clip(const Point& position, const Point& size);
    // The canvas's own area stays.
    void pop_clip();

private:
    void apply_clip() const;

    HDC dc_;
    std::vector<RECT> clips_;
};

// The drawing surface handed down the control tree for one paint.
class Canvas : liba::Nocopy {
public:
    Canvas(HDC dc, const Point& position, const Point& size);

    HDC dc() const { return impl_->dc(); }
    const RECT& clip() const { return impl_->clip(); }
    void fill_rect(const Point& position, const Point& size, const Color& color);
    void push_clip(const Point& position, const Point& size) { impl_->push_clip(position, size); }
    void pop_clip() { impl_->pop_clip(); }

private:
    std::unique_ptr<CanvasImpl> impl_;
};

// One clip push for the scope.
class ClipGuard : liba::Nocopy {
public:
    ClipGuard(Canvas& canvas, const Point& position, const Point& size) : canvas_(canvas) {
        canvas_.push_clip(position, size);
    }
    ~ClipGuard() { canvas_.pop_clip(); }

private:
    Canvas& canvas_;
};

}
