/*
 * Checks how a ControlFrame breaks its text into lines, derives its extent and minimum size,
 * paints, and keeps or translates its text across reloads. Each test runs once per device profile
 * against a fresh form built from the skin, and some add further frames to that form by id.
 * Expected sizes are computed from the skin's own font, so they follow the metrics of the device.
 * Painted results are read through a BackBuffer, which renders the form and leaves no dirty region
 * behind.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "skinner/controls/ControlFrame.h"

using namespace controls_test;
using form_test::BackBuffer;
using form_test::OnDevice;
using skinner::ControlFrame;
using skinner::Form;
using skinner::Point;
using Lines = std::vector<std::wstring>;

namespace {

class FrameTest : public ::testing::TestWithParam<Kind> {
protected:
    // Members are initialised in the order of their declaration: the device first, then the skin,
    // whose properties the form is given by address.
    FrameTest() : device(profile_of(GetParam())), form(nullptr, &skin.properties, L"Frames") {}

    // Needs a ControlFrame under the id Label in the skin; for a control of another type the cast
    // would give null.
    ControlFrame& label() { return *dynamic_cast<ControlFrame*>(form.find_control(L"Label")); }
    // The yardstick for sizes in all tests here, also for frames such as Sized or Cut, so those
    // sections must use a font with the same metrics.
    skinner::Font font() { return skin.properties.get_font(L"Frames", L"Wrapped", L"Normal", skinner::Font()); }

    OnDevice device;
    ControlsSkin skin;
    Form form;
};

INSTANTIATE_TEST_SUITE_P(Devices, FrameTest, ::testing::Values(Kind::smartphone, Kind::pocket_pc),
                         [](const auto& info) { return name_of(info.param); });

}

TEST_P(FrameTest, WrapsAtBlanksLineFeedsAndTheMarker) {
    ControlFrame frame(&form, L"Wrapped", skinner::SOURCE_FORM);
    // Holds one word, never two.
    const int width = font().measure(L"word").x + 2;
    // Stops here if two words would fit, because the breaks expected below rest on one word per
    // line.
    ASSERT_GT(font().measure(L"word word").x, width);
    frame.set_rect(Point(0, 0), Point(width, 100));
    // In these literals \\n is the marker, a backslash and an n, while \n is a real line feed. In
    // "word\\n\nword" the marker ends the first line and the line feed ends an empty second one. A
    // break at the end leaves an empty last line, and a word wider than the frame stays whole on
    // its own line.
    const struct { const wchar_t* text; Lines lines; } cases[] = {
        {L"", {L""}},
        {L"word", {L"word"}},
        {L"word word word", {L"word", L"word", L"word"}},
        {L"word\\nword", {L"word", L"word"}},
        {L"word\\n\\nword", {L"word", L"", L"word"}},
        {L"word\\n\nword", {L"word", L"", L"word"}},
        {L"word\n", {L"word", L""}},
        {L"word\\n", {L"word", L""}},
        {L"wordwordword word word", {L"wordwordword", L"word", L"word"}},
        {L"word\tword", {L"word", L"word"}},
    };
    for (const auto& c : cases) {
        frame.set_text(c.text);
        EXPECT_EQ(frame.get_lines(), c.lines) << frame.get_text();
    }
    // A wider rectangle wraps anew.
    frame.set_text(L"word word word");
    // Only the rectangle changes, so the lines must be worked out again without a new text.
    frame.set_rect(Point(0, 0), Point(font().measure(L"word word").x + 2, 100));
    EXPECT_EQ(frame.get_lines(), (Lines{L"word word", L"word"}));
}

TEST_P(FrameTest, WithoutWrapTheTextIsOneLineMarkerAndLineFeedIncluded) {
    label().set_text(L"a\\nb\nc");
    EXPECT_EQ(label().get_lines(), Lines{L"a\\nb\nc"});
}

TEST_P(FrameTest, TheExtentHoldsTheMarginsAndWithAutoSizeTheText) {
    ControlFrame sized(&form, L"Sized", skinner::SOURCE_FORM);
    sized.set_rect(Point(0, 0), Point(1000, 100));
    sized.set_text(L"word\nlonger word");
    const Point first = font().measure(L"word"), second = font().measure(L"longer word");
    // The width is that of the widest line plus 8 for the margins; the height is the sum of both
    // lines plus 6.
    EXPECT_EQ(sized.get_extent(), Point(second.x + 8, first.y + second.y + 6));
    EXPECT_EQ(sized.get_min_size(), sized.get_extent());
    sized.set_text(L"");
    // An empty text still counts as one line in height. Its width shrinks to the 8 of the margins,
    // so the design width of 10 wins.
    EXPECT_EQ(sized.get_min_size(), Point(10, std::max(10, font().measure(L"").y + 6))) << "the design size at least";

    ControlFrame margins(&form, L"Margins", skinner::SOURCE_FORM);
    margins.set_text(L"ignored without AutoSize");
    EXPECT_EQ(margins.get_extent(), Point(60, 40)) << "BorderMax is BorderMin";
    EXPECT_EQ(margins.get_min_size(), Point(60, 40)) << "the margins exceed the design size";
}

TEST_P(FrameTest, PaintsItsPictureAndTextAndRepaintsOnlyForANewText) {
    {
        BackBuffer pixels(form);
        ASSERT_TRUE(pixels.valid());
        EXPECT_EQ(pixels.pixel(10, 10), red);
        EXPECT_GT(count_not(pixels, red, 10, 10, 110, 30), 0) << "the text";
        EXPECT_EQ(pixels.pixel(5, 5), back);
    }
    label().set_text(L"Label");
    // The BackBuffer above has painted everything, so a size of zero means that set_text requested
    // no repaint.
    EXPECT_EQ(form.get_impl().get_dirty_size(), Point(0, 0)) << "the same text";
    label().set_text(L"");
    // The dirty rectangle is exactly the label's own, 10,10 to 110,30, which the pixel counts here
    // also use.
    EXPECT_EQ(form.get_impl().get_dirty_origin(), Point(10, 10));
    EXPECT_EQ(form.get_impl().get_dirty_size(), Point(100, 20));
    EXPECT_EQ(count_not(BackBuffer(form), red, 10, 10, 110, 30), 0) << "an empty text: the picture only";
}

// What code set is the code's through every reload of the skin or the
// language, an empty text too; a text the skin gives follows the language.
TEST_P(FrameTest, AReloadKeepsTheTextCodeSetAndTranslatesTheSkinsOwn) {
    ControlFrame titled(&form, L"Titled", skinner::SOURCE_FORM);
    skin.folder.write(L"de.lng", "Label Etikett\n");
    ASSERT_TRUE(skin.properties.load_language(skin.folder.file(L"de.lng")));
    settle();
    EXPECT_EQ(titled.get_text(), L"Etikett");

    // An ASSERT in here leaves only the lambda, not the test, so the checks after a call run even
    // when a load fails.
    const auto reload_both_ways = [&](const std::wstring& text) {
        ASSERT_TRUE(skin.properties.load_checked_skin(skin.path, Point(240, 320), {}));
        settle();
        EXPECT_EQ(titled.get_text(), text) << "after the skin";
        ASSERT_TRUE(skin.properties.load_language(skin.folder.file(L"de.lng")));
        settle();
        EXPECT_EQ(titled.get_text(), text) << "after the language";
    };
    titled.set_text(L"7/40");
    // Counted before the reloads; the same number afterwards shows that the kept text is also
    // painted again.
    const int text_pixels = count_not(BackBuffer(form), red, 10, 200, 110, 220);
    ASSERT_GT(text_pixels, 0);
    reload_both_ways(L"7/40");
    EXPECT_EQ(count_not(BackBuffer(form), red, 10, 200, 110, 220), text_pixels);
    titled.set_text(L"");
    reload_both_ways(L"");
    EXPECT_EQ(count_not(BackBuffer(form), red, 10, 200, 110, 220), 0);
}

TEST_P(FrameTest, LinesThatNoLongerFitEndInAnEllipsisOnTheBottomRow) {
    const int u = font().measure(L"I").y;
    // Two and a half lines high for three lines of text: with u at 12 the height is 24 + 6 = 30,
    // and the third line would need 36.
    const Point size(100, 2 * u + u / 2);
    const std::wstring text = L"I\\nI\\nI";
    ControlFrame plain(&form, L"Wrapped", skinner::SOURCE_FORM), cut(&form, L"Cut", skinner::SOURCE_FORM),
        bottom(&form, L"CutBottom", skinner::SOURCE_FORM);
    // Below the skin's Label.
    const int top = 40, bottom_top = 140;
    // plain and cut share their top and size and differ in x alone, so that equal areas of both
    // can be compared pixel for pixel.
    plain.set_rect(Point(0, top), size);
    cut.set_rect(Point(110, top), size);
    bottom.set_rect(Point(0, bottom_top), size);
    for (ControlFrame* frame : {&plain, &cut, &bottom}) frame->set_text(text);
    BackBuffer pixels(form);
    ASSERT_TRUE(pixels.valid());
    // Two lines from the top; with Ellipsis the mark lands over the second.
    EXPECT_GT(count_not(pixels, back, 0, top, 100, top + u), 0);
    EXPECT_GT(count_not(pixels, back, 0, top + u, 100, top + 2 * u), 0);
    EXPECT_GT(count_not(pixels, back, 110, top, 210, top + size.y), count_not(pixels, back, 0, top, 100, top + size.y))
        << "the ellipsis adds to the lines";
    EXPECT_EQ(count_not(pixels, back, 110, top, 210, top + u), count_not(pixels, back, 0, top, 100, top + u))
        << "the first line alike";
    // BOTTOM: every line is drawn, the first clipped above; no ellipsis.
    EXPECT_GT(count_not(pixels, back, 0, bottom_top + size.y - u, 100, bottom_top + size.y), 0);
    // The strip of one line height just below the frame must keep the form's background.
    EXPECT_EQ(count_not(pixels, back, 0, bottom_top + size.y, 100, bottom_top + size.y + u), 0) << "clipped to the frame";
}
