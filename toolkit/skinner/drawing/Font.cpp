/*
 * Makes native fonts from descriptions, shares them through a cache, and measures and draws text
 * with them. A Font holds one reference to a cache entry, which copying adds to and destruction
 * gives back. Measuring and drawing select the font into a device context and restore the old one
 * afterwards. Drawing with an ellipsis first shortens the text by repeated measuring, then takes
 * the ordinary drawing path.
 */
#include "skinner/drawing/Font.h"

#include <cstdint>

#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/drawing/ScreenDC.h"

using liba::operator<<;

namespace skinner {

namespace {

const wchar_t ellipsis[] = L"\u2026";
const int points_per_inch = 72;
const int design_dpi = 96;  // heights are fixed at this, whatever the device's
const UINT horizontal_flags[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
const UINT vertical_flags[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};

// An index outside 0 to 2 falls back to left or top.
UINT alignment(const UINT (&flags)[3], int index) { return index >= 0 && index < 3 ? flags[index] : flags[0]; }

void draw_text(Canvas& canvas, const FontRep* rep, const Color& color, const std::wstring& text,
               const Point& position, const Point& size, int horizontal, int vertical) {
    if (!rep) return;
    HDC dc = canvas.dc();
    COLORREF old_color = SetTextColor(dc, color.rgb());
    // If the native font could not be made, the text is drawn in whatever font the context already
    // holds.
    HGDIOBJ old_font = rep->handle() ? SelectObject(dc, rep->handle()) : nullptr;
    int old_mode = SetBkMode(dc, TRANSPARENT);
    RECT area = {position.x, position.y, position.x + size.x, position.y + size.y};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              alignment(horizontal_flags, horizontal) | alignment(vertical_flags, vertical) | DT_NOPREFIX |
                  DT_SINGLELINE);
    SetBkMode(dc, old_mode);
    if (old_font) SelectObject(dc, old_font);
    SetTextColor(dc, old_color);
}

Point measure_text(HDC dc, const FontRep* rep, const std::wstring& text) {
    HGDIOBJ old_font = rep->handle() ? SelectObject(dc, rep->handle()) : nullptr;
    // DT_CALCRECT draws nothing and fits this rectangle to the text; as left is 0, right is then
    // the width.
    RECT area = {0, 0, 1, 1};
    int height = DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                           DT_CALCRECT | DT_NOPREFIX | DT_VCENTER);
    if (old_font) SelectObject(dc, old_font);
    // The rectangle starts 1 wide, which must not be taken for the width of an empty text.
    return Point(text.empty() ? 0 : area.right, height);
}

}

// At 12 points and scale 1 the height is -(96 * 12 * 1) / 72 = -16. The minus sign asks for a
// character height instead of a cell height.
FontRep::FontRep(const FontDesc& desc) {
    LOGFONTW log_font = {};
    // A skin may give any size: 64 bits, so that the product cannot overflow.
    log_font.lfHeight = static_cast<LONG>(-(std::int64_t(design_dpi) * desc.size() * desc.scale()) / points_per_inch);
    log_font.lfWeight = desc.bold() ? FW_BOLD : FW_NORMAL;
    log_font.lfItalic = desc.italic();
    log_font.lfUnderline = desc.underline();
    log_font.lfCharSet = DEFAULT_CHARSET;
    // The copy writes no terminator; the zeroed structure supplies it, since the last unit is left
    // untouched.
    desc.face().copy(log_font.lfFaceName, LF_FACESIZE - 1);
    // Only logged: the height does not depend on it.
    int dpi = GetDeviceCaps(ScreenDC(), LOGPIXELSY);
    os::log() << L"dpiy=" << dpi << L" log_font.lfHeight=" << static_cast<int>(log_font.lfHeight) << L"}\n";
    font_ = CreateFontIndirectW(&log_font);
    if (!font_) os::log() << L"ERROR: FontRep::FontRep() Failed to create font\n";
}

FontRep::~FontRep() {
    if (font_) DeleteObject(font_);
}

Font::Font() = default;

Font::Font(const FontDesc& desc) : entry_(FontCache::acquire(desc)) {}

Font::Font(const Font& other) : entry_(other.entry_) { FontCache::add_reference(entry_); }

Font& Font::operator=(const Font& other) {
    // With the same entry on both sides, releasing first could drop the last reference before it
    // is taken again.
    if (entry_ != other.entry_) {
        FontCache::release(entry_);
        entry_ = other.entry_;
        FontCache::add_reference(entry_);
    }
    return *this;
}

Font::~Font() { FontCache::release(entry_); }

void Font::reset() { FontCache::release(entry_); }

FontRep* Font::rep() const { return entry_ ? entry_->second.rep : nullptr; }

FontDesc Font::desc() const { return entry_ ? entry_->first : FontDesc(1); }

Point Font::measure(const std::wstring& text) const {
    if (!entry_) return Point();
    ScreenDC screen;
    return measure_text(screen, rep(), text);
}

Point Font::measure(Canvas& canvas, const std::wstring& text) const {
    if (!entry_) return Point();
    return measure_text(canvas.dc(), rep(), text);
}

void Font::draw(Canvas& canvas, const Color& color, const std::wstring& text, const Point& position,
                const Point& size, int horizontal, int vertical) const {
    draw_text(canvas, rep(), color, text, position, size, horizontal, vertical);
}

void Font::draw_ellipsis(Canvas& canvas, const Color& color, const std::wstring& text, const Point& position,
                         const Point& size, int horizontal, int vertical) const {
    if (!entry_) return;
    draw_text(canvas, rep(), color, cut_to_width(text, size.x), position, size, horizontal, vertical);
}

// A binary search over the prefix length: a prefix fits when it and the
// ellipsis are narrower than the width together.
std::wstring Font::cut_to_width(const std::wstring& text, int width) const {
    if (text.empty() || measure(text).x <= width) return text;
    const int ellipsis_width = measure(ellipsis).x;
    // lo is a length that fits, or 0 untested; hi is one that does not fit together with the
    // ellipsis.
    std::size_t lo = 0, hi = text.size();
    for (;;) {
        // With 8 letters and an ellipsis each 10 wide and a width of 50, mid goes 4 (too wide), 2,
        // 3, then 3 again, which ends the search with 3 letters kept.
        std::size_t mid = (lo + hi) / 2;
        if (measure(text.substr(0, mid)).x + ellipsis_width >= width) {
            // Reached only when lo and hi have met at 0, where the ellipsis alone is already too
            // wide; it is then returned by itself.
            if (hi == mid) break;
            hi = mid;
        } else {
            if (lo == mid) break;
            lo = mid;
        }
    }
    return text.substr(0, lo) + ellipsis;
}

}
