/*
 * Exercises the font and canvas classes against real GDI objects. A text description is parsed
 * into a FontDesc, a Font obtains a shared native font for it from FontCache, and drawing goes
 * through a Canvas onto a TestSurface, whose pixels are then read back. Expected positions come
 * from measuring text with the same font, so the checks do not depend on exact glyph shapes. The
 * cache is global state: its tests expect exact entry counts, so no Font may outlive the test that
 * made it.
 */
#include <gtest/gtest.h>

#include "TestImages.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/drawing/Font.h"
#include "skinner/drawing/Look.h"

using skinner::Canvas;
using skinner::Color;
using skinner::Font;
using skinner::FontCache;
using skinner::FontDesc;
using skinner::Point;

namespace {

const std::uint32_t black = 0, white = 0xFFFFFF;
const Color white_color(255, 255, 255);

// Parses over a begin and end pointer pair and hands back the description even when parsing stops
// early, so that partial results can be checked. Pass complete to learn whether the whole form was
// read.
FontDesc parsed(const std::wstring& text, int scale = 1, bool* complete = nullptr) {
    FontDesc desc(scale);
    bool ok = desc.parse(text.data(), text.data() + text.size());
    if (complete) *complete = ok;
    return desc;
}

// Reads back what GDI stored for the native font. The font must have a non-null rep, so an empty
// Font cannot be passed. The structure starts zeroed, so a failed GetObjectW shows up as wrong
// values and not as random ones.
LOGFONTW logical(const Font& font) {
    LOGFONTW log_font = {};
    GetObjectW(font.rep()->handle(), sizeof log_font, &log_font);
    return log_font;
}

// The columns and rows that the drawing touched: [left, right) x [top, bottom).
struct Ink {
    // The limits start inside out, so the first pixel sets all four; a single pixel at (3, 5)
    // gives [3, 4) x [5, 6). That is why any() need look at only one of them.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool any() const { return left != INT_MAX; }
};

// Counts as ink whatever differs from the ground value, including the grey or coloured edge pixels
// of smoothed text.
Ink ink(const TestSurface& surface, int width, int height, std::uint32_t ground = black) {
    Ink found;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (surface.pixel(x, y) == ground) continue;
            found.left = std::min(found.left, x);
            found.top = std::min(found.top, y);
            found.right = std::max(found.right, x + 1);
            found.bottom = std::max(found.bottom, y + 1);
        }
    return found;
}

}

TEST(FontDesc, Parses) {
    // The form is size, bold, italic, underline, then face. Fields read before a failure are kept:
    // "12 0 1" still gives italic. When the size is unreadable the defaults stay, 12 and Tahoma.
    // Any nonzero flag counts as set, as the 5 does. A missing face after four numbers is complete
    // but empty, and spaces are skipped before the face but kept after it.
    struct Case {
        const wchar_t* text;
        bool complete;
        int size;
        bool bold, italic, underline;
        const wchar_t* face;
    } cases[] = {
        {L"9 1 0 0 Courier New", true, 9, true, false, false, L"Courier New"},
        {L"12 0 1", false, 12, false, true, false, L"Tahoma"},
        {L"10 0 0 0", true, 10, false, false, false, L""},
        {L" 8 0 0 5   Arial ", true, 8, false, false, true, L"Arial "},
        {L"x 1 1 1 Arial", false, 12, false, false, false, L"Tahoma"},
        {L"", false, 12, false, false, false, L"Tahoma"},
    };
    for (const Case& c : cases) {
        bool complete = false;
        FontDesc desc = parsed(c.text, 2, &complete);
        EXPECT_EQ(c.complete, complete) << c.text;
        EXPECT_EQ(c.size, desc.size()) << c.text;
        // The scale comes from the constructor, so parsing must leave it at 2 whether it succeeds
        // or not.
        EXPECT_EQ(2, desc.scale()) << c.text;
        EXPECT_EQ(c.bold, desc.bold()) << c.text;
        EXPECT_EQ(c.italic, desc.italic()) << c.text;
        EXPECT_EQ(c.underline, desc.underline()) << c.text;
        EXPECT_EQ(std::wstring(c.face), desc.face()) << c.text;
    }
}

TEST(FontRep, LogicalFontFromTheDescription) {
    // Points become pixels at 96 to the inch, times the scale: 12 * 96 / 72 = 16, 9 * 96 / 72 * 2
    // = 24, and 7 gives 9.33, expected as 9. The height is negative because GDI then takes it as
    // character height and not as cell height. Weights 400 and 700 are normal and bold.
    struct Case {
        const wchar_t* text;
        int scale;
        LONG height;
        LONG weight;
    } cases[] = {
        {L"12 0 0 0 Tahoma", 1, -16, 400}, {L"9 1 0 0 Tahoma", 2, -24, 700}, {L"7 0 0 0 Tahoma", 1, -9, 400},
    };
    for (const Case& c : cases) {
        Font font(parsed(c.text, c.scale));
        ASSERT_NE(nullptr, font.rep()->handle());
        LOGFONTW log_font = logical(font);
        EXPECT_EQ(c.height, log_font.lfHeight) << c.text;
        EXPECT_EQ(c.weight, log_font.lfWeight) << c.text;
        EXPECT_EQ(DEFAULT_CHARSET, log_font.lfCharSet);
    }
    Font styled(parsed(L"10 0 1 1 A face name that is longer than thirty-one units"));
    LOGFONTW log_font = logical(styled);
    EXPECT_TRUE(log_font.lfItalic);
    EXPECT_TRUE(log_font.lfUnderline);
    // lfFaceName holds 32 units with the terminating null, so a longer name must be cut to 31 and
    // still be terminated.
    EXPECT_EQ(std::wstring(L"A face name that is longer than"), log_font.lfFaceName);
}

TEST(FontCache, EqualDescriptionsShareOneNativeFont) {
    Font first(parsed(L"10 0 0 0 Tahoma"));
    Font second(parsed(L"10 0 0 0 Tahoma"));
    Font underlined(parsed(L"10 0 0 1 Tahoma"));
    Font other_case(parsed(L"10 0 0 0 TAHOMA"));
    Font other_scale(parsed(L"10 0 0 0 Tahoma", 2));
    // Equal reps mean one shared native font. Underline, scale and even the letter case of the
    // face are part of the key, so five fonts make four entries.
    EXPECT_EQ(first.rep(), second.rep());
    EXPECT_NE(first.rep(), underlined.rep());
    EXPECT_NE(first.rep(), other_case.rep());
    EXPECT_NE(first.rep(), other_scale.rep());
    EXPECT_EQ(4u, FontCache::map()->size());

    Font copy(first);
    copy = underlined;
    EXPECT_EQ(underlined.rep(), copy.rep());
    // Assigning to copy released its hold on the first font, which leaves the references of first
    // and second.
    EXPECT_EQ(2, FontCache::map()->find(first.desc())->second.references);
    copy.reset();
    second.reset();
    // The underlined font had two holders, copy and underlined. Both have now let go, so its entry
    // is removed, while first keeps the plain one alive although second was reset.
    underlined = Font();
    EXPECT_EQ(3u, FontCache::map()->size()) << "the underlined font went with its last handle";
    EXPECT_TRUE(copy.desc().face() == L"Tahoma" && copy.desc().scale() == 1);
}

// The map itself is destroyed with its last entry, so map() must be checked for null when no font
// is alive.
TEST(FontCache, GoesWithTheLastFont) {
    { Font font(parsed(L"10 0 0 0 Tahoma")); }
    EXPECT_EQ(nullptr, FontCache::map());
}

TEST(Font, Measures) {
    Font font(parsed(L"12 0 0 0 Tahoma"));
    Point one = font.measure(L"W");
    Point two = font.measure(L"WW");
    EXPECT_GT(one.x, 0);
    EXPECT_GT(one.y, 0);
    EXPECT_GT(two.x, one.x);
    EXPECT_EQ(one.y, two.y);
    EXPECT_EQ(0, font.measure(L"").x);
    // If & were taken as a prefix, "&&" would show one ampersand and the third would vanish,
    // making both widths equal.
    EXPECT_LT(font.measure(L"&&").x, font.measure(L"&&&").x) << "no prefix characters";
    EXPECT_GT(Font(parsed(L"24 0 0 0 Tahoma")).measure(L"W").y, one.y);
    // A Font without a native font measures as zero instead of failing.
    EXPECT_EQ(Point(0, 0), Font().measure(L"W"));
}

TEST(Font, DrawsOneLineAlignedWithinItsRectangle) {
    Font font(parsed(L"12 0 0 0 Tahoma"));
    const Point text = font.measure(L"Mm");
    struct Case {
        int horizontal, vertical;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}};
    for (const Case& c : cases) {
        TestSurface surface(120, 60, black);
        Canvas canvas(surface.dc(), Point(0, 0), Point(120, 60));
        // The two points are origin and size, so the box spans 10 to 110 across and 10 to 50 down.
        font.draw(canvas, white_color, L"Mm", Point(10, 10), Point(100, 40), c.horizontal, c.vertical);
        Ink found = ink(surface, 120, 60);
        // Must stop the test here: without ink the limits are still INT_MAX and INT_MIN, and the
        // gap arithmetic below would overflow.
        ASSERT_TRUE(found.any());
        EXPECT_GE(found.left, 10);
        EXPECT_LE(found.right, 110);
        EXPECT_GE(found.top, 10);
        EXPECT_LE(found.bottom, 50);
        const int left_gap = found.left - 10, right_gap = 110 - found.right;
        const int top_gap = found.top - 10, bottom_gap = 50 - found.bottom;
        // Left, centre or right: the gap that alignment keeps small.
        const int horizontal_gap[] = {left_gap, std::abs(left_gap - right_gap), right_gap};
        const int vertical_gap[] = {top_gap, std::abs(top_gap - bottom_gap), bottom_gap};
        // The alignment value picks its own gap from the array. Across, 4 pixels allow for the
        // blank margin beside a glyph; down, the allowance is larger because the measured line
        // height includes space above and below the letters.
        EXPECT_LT(horizontal_gap[c.horizontal], 4) << c.horizontal;
        EXPECT_LT(vertical_gap[c.vertical], text.y / 2) << c.vertical;
    }
}

TEST(Font, DrawingPutsTheContextBack) {
    Font font(parsed(L"12 0 0 0 Tahoma"));
    TestSurface surface(60, 30, black);
    Canvas canvas(surface.dc(), Point(0, 0), Point(60, 30));
    // Sets a text colour different from the one drawn with, so that a draw which fails to restore
    // it is noticed.
    SetTextColor(surface.dc(), RGB(1, 2, 3));
    SetBkMode(surface.dc(), OPAQUE);
    HGDIOBJ selected = GetCurrentObject(surface.dc(), OBJ_FONT);
    font.draw(canvas, white_color, L"Tx", Point(0, 0), Point(60, 30), 0, 0);
    EXPECT_EQ(RGB(1, 2, 3), GetTextColor(surface.dc()));
    EXPECT_EQ(OPAQUE, GetBkMode(surface.dc()));
    EXPECT_EQ(selected, GetCurrentObject(surface.dc(), OBJ_FONT));
    // Proves that text was really drawn; a draw that did nothing would also leave the context
    // unchanged.
    EXPECT_TRUE(ink(surface, 60, 30).any());

    surface.fill(black);
    Font().draw(canvas, white_color, L"Tx", Point(0, 0), Point(60, 30), 0, 0);
    Font().draw_ellipsis(canvas, white_color, L"Tx", Point(0, 0), Point(60, 30), 0, 0);
    EXPECT_FALSE(ink(surface, 60, 30).any()) << "the empty font draws nothing";
    EXPECT_EQ(RGB(1, 2, 3), GetTextColor(surface.dc()));
}

TEST(Font, CutsWithAnEllipsis) {
    Font font(parsed(L"12 0 0 0 Tahoma"));
    const std::wstring text = L"Abcdefghij";
    const int full = font.measure(text).x;
    const int ellipsis = font.measure(L"\u2026").x;
    // Text exactly as wide as the limit is left whole, whereas a cut text has to be strictly
    // narrower than the limit.
    EXPECT_EQ(text, font.cut_to_width(text, full));
    EXPECT_EQ(L"", font.cut_to_width(L"", 0));
    EXPECT_EQ(L"\u2026", font.cut_to_width(text, ellipsis - 1)) << "narrower than the ellipsis";
    // The ellipsis is the least that a cut returns for non-empty text, even when it does not fit.
    EXPECT_EQ(L"\u2026", font.cut_to_width(text, ellipsis));

    // The multiplication comes first because 6 / 10 is zero in integers. The last width is one
    // pixel short of fitting, the smallest possible overflow.
    for (int width : {full * 6 / 10, full / 2, full - 1}) {
        std::wstring cut = font.cut_to_width(text, width);
        // At least one letter plus the ellipsis. Stopping here also keeps back() below from being
        // called on an empty string.
        ASSERT_GE(cut.size(), 2u) << width;
        ASSERT_EQ(L'\u2026', cut.back());
        std::wstring prefix = cut.substr(0, cut.size() - 1);
        EXPECT_EQ(text.substr(0, prefix.size()), prefix);
        EXPECT_LT(font.measure(prefix).x + ellipsis, width) << "prefix and ellipsis strictly narrower";
        // With an ellipsis of 12 and a width of 48, the prefix may measure 35 at most, and one
        // more letter must bring it to 36 or beyond.
        EXPECT_GE(font.measure(text.substr(0, prefix.size() + 1)).x + ellipsis, width) << "the longest that fits";
    }
}

TEST(Font, DrawsTheCutTextInsideTheBox) {
    Font font(parsed(L"12 0 0 0 Tahoma"));
    const std::wstring text = L"Abcdefghijklmnop";
    const int width = font.measure(text).x / 2;
    TestSurface whole(200, 30, black), cut(200, 30, black);
    Canvas whole_canvas(whole.dc(), Point(0, 0), Point(200, 30));
    // This canvas is as wide as the surface, so it is draw_ellipsis and not the canvas edge that
    // has to keep the text within width.
    Canvas cut_canvas(cut.dc(), Point(0, 0), Point(200, 30));
    font.draw(whole_canvas, white_color, font.cut_to_width(text, width), Point(0, 0), Point(200, 30), 0, 0);
    font.draw_ellipsis(cut_canvas, white_color, text, Point(0, 0), Point(width, 30), 0, 0);
    Ink found = ink(cut, 200, 30);
    ASSERT_TRUE(found.any());
    EXPECT_LE(found.right, width);
    EXPECT_EQ(0, cut.count_not(black, width, 0, 200, 30));
    // Compares one pixel row of both surfaces: draw_ellipsis must give the same picture there as
    // cutting first and then drawing.
    for (int x = 0; x < width; ++x) EXPECT_EQ(whole.pixel(x, 12), cut.pixel(x, 12));
}

TEST(Canvas, ClipStackIntersects) {
    TestSurface surface(40, 40, black);
    Canvas canvas(surface.dc(), Point(5, 5), Point(30, 30));
    const Color grey(0x80, 0x80, 0x80, 0xFF);
    // Coordinates are those of the surface, not relative to the canvas: of this 40 by 40 fill only
    // 5 to 35 each way remains, 30 * 30 = 900 pixels.
    canvas.fill_rect(Point(0, 0), Point(40, 40), grey);
    EXPECT_EQ(900, surface.count_not(black, 0, 0, 40, 40)) << "the canvas's own area bounds everything";
    EXPECT_EQ(0x808080u, surface.pixel(5, 5));

    surface.fill(black);
    canvas.push_clip(Point(10, 10), Point(20, 20));
    canvas.push_clip(Point(0, 0), Point(15, 40));  // can narrow, never widen
    // The second clip spans 0 to 15 across and 0 to 40 down. Within the first one, 10 to 30 each
    // way, that leaves 10 to 15 by 10 to 30, hence the 5 * 20 pixels below.
    EXPECT_EQ(10, canvas.clip().left);
    EXPECT_EQ(15, canvas.clip().right);
    EXPECT_EQ(30, canvas.clip().bottom);
    canvas.fill_rect(Point(0, 0), Point(40, 40), grey);
    EXPECT_EQ(5 * 20, surface.count_not(black, 0, 0, 40, 40));
    {
        skinner::ClipGuard outside(canvas, Point(20, 0), Point(5, 5));
        // The guard's box, 20 to 25 by 0 to 5, misses the current clip. The result must collapse
        // to zero size and not have its right edge before its left.
        EXPECT_EQ(canvas.clip().left, canvas.clip().right);
        EXPECT_EQ(canvas.clip().top, canvas.clip().bottom);
        surface.fill(black);
        canvas.fill_rect(Point(0, 0), Point(40, 40), grey);
        EXPECT_EQ(0, surface.count_not(black, 0, 0, 40, 40)) << "an empty clip draws nothing";
    }
    canvas.pop_clip();
    canvas.pop_clip();
    // One pop more than there were push_clip calls; the stack must tolerate it and not widen to
    // the whole surface.
    canvas.pop_clip();  // the own area stays
    EXPECT_EQ(5, canvas.clip().left);
    EXPECT_EQ(35, canvas.clip().right);
    surface.fill(black);
    canvas.fill_rect(Point(0, 0), Point(40, 40), grey);
    EXPECT_EQ(900, surface.count_not(black, 0, 0, 40, 40));
}

TEST(Canvas, TextKeepsToTheClip) {
    Font font(parsed(L"20 1 0 0 Tahoma"));
    TestSurface surface(100, 40, black);
    Canvas canvas(surface.dc(), Point(0, 0), Point(100, 40));
    skinner::ClipGuard clip(canvas, Point(10, 0), Point(20, 40));
    // The text starts at 0, left of the clip, and six wide bold letters run past its right edge at
    // 30, so both sides are put to the test.
    font.draw(canvas, white_color, L"MMMMMM", Point(0, 0), Point(100, 40), 0, 1);
    Ink found = ink(surface, 100, 40);
    ASSERT_TRUE(found.any());
    EXPECT_GE(found.left, 10);
    EXPECT_LE(found.right, 30);
}

TEST(Look, DefaultAndCopies) {
    skinner::Look look;
    EXPECT_EQ(nullptr, look.picture.rep());
    EXPECT_EQ(nullptr, look.font.rep());
    EXPECT_EQ(Color(0, 0, 0, 0), look.color);

    skinner::Look other;
    other.font = Font(parsed(L"11 0 0 0 Tahoma"));
    other.color = Color(1, 2, 3, 4);
    other.picture.set_geometry(Point(0, 0), Point(1, 1), Point(6, 6), Point(7, 7));
    look = other;
    // A copied Look shares the native font through its rep instead of making a second one.
    EXPECT_EQ(other.font.rep(), look.font.rep());
    EXPECT_EQ(Color(1, 2, 3, 4), look.color);
    // The geometry is copied too, although no image was loaded. The second point given to
    // set_geometry returns as inner_begin and the fourth as source_end.
    EXPECT_EQ(Point(1, 1), look.picture.inner_begin());
    EXPECT_EQ(Point(7, 7), look.picture.source_end());
}
