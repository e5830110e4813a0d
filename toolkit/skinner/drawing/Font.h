#pragma once

#include <windows.h>

#include <string>

#include "liba/Nocopy.h"
#include "skinner/drawing/Color.h"
#include "skinner/drawing/FontDesc.h"
#include "skinner/drawing/Point.h"
#include "skinner/pictures/SharedCache.h"

namespace skinner {

class Canvas;

// One native font made from a description; null when it could not be made.
class FontRep : liba::Nocopy {
public:
    explicit FontRep(const FontDesc& desc);
    ~FontRep();
    HFONT handle() const { return font_; }

private:
    HFONT font_ = nullptr;
};

using FontCache = SharedCache<FontDesc, FontRep>;
using FontCacheUser = FontCache::User;

// A shared handle to a cached native font.
class Font {
public:
    // The empty font: it measures (0, 0) and draws nothing.
    Font();
    explicit Font(const FontDesc& desc);
    Font(const Font& other);
    Font& operator=(const Font& other);
    ~Font();

    void reset();
    // Null for the empty font.
    FontRep* rep() const;
    // The description of the cached font; the defaults at scale 1 when empty.
    FontDesc desc() const;

    // Width and height of the text in one line.
    Point measure(const std::wstring& text) const;
    // The same on the canvas's device context: no borrowing of the screen's,
    // for measuring while painting.
    Point measure(Canvas& canvas, const std::wstring& text) const;
    // One line in [position, position + size), aligned by the indices:
    // 0 left or top, 1 centre, 2 right or bottom.
    void draw(Canvas& canvas, const Color& color, const std::wstring& text, const Point& position,
              const Point& size, int horizontal, int vertical) const;
    // The same, a text too wide for the rectangle cut and ended by an ellipsis.
    void draw_ellipsis(Canvas& canvas, const Color& color, const std::wstring& text, const Point& position,
                       const Point& size, int horizontal, int vertical) const;
    // What draw_ellipsis shows in that width.
    std::wstring cut_to_width(const std::wstring& text, int width) const;

private:
    FontCacheUser user_;
    FontCache::Handle entry_ = nullptr;
};

}
