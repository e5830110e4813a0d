/*
 * Drives a ControlScrollBar inside a real form window, on a Smartphone and on a Pocket PC. Range,
 * page and position set from code decide where the five parts lie, and mouse and timer messages
 * sent to the window change the position again. Each change of position travels from the bar
 * through the form to the Recorder, whose journal shows how often it was reported. Positions run
 * from the minimum to the maximum less the page, which is the limit behind most of the numbers
 * here.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "skinner/controls/ControlScrollBar.h"

using namespace controls_test;
using form_test::at;
using form_test::BackBuffer;
using form_test::BoxAnswerer;
using form_test::OnDevice;
using skinner::ControlScrollBar;
using skinner::Form;
using skinner::Point;
using Journal = std::vector<std::wstring>;

namespace {

class ScrollBarTest : public ::testing::TestWithParam<Kind> {
protected:
    // Members are made in the order of their declaration, not of this list: the form needs the
    // device, the skin and the recorder, and the bar needs the form. Destruction runs the other
    // way, so the bar goes before its form.
    ScrollBarTest()
        : device(profile_of(GetParam())), form(nullptr, &skin.properties, L"Bars", &recorder),
          bar(&form, L"VBar", skinner::SOURCE_STYLE) {}

    // The rectangle of a part as "x y w h".
    static std::wstring rect(const skinner::Control& part) {
        return skinner::to_text(part.get_position()) + L" " + skinner::to_text(part.get_size());
    }
    // Sends the message straight to the window, which handles it before SendMessageW returns.
    // Ticks can thus be counted exactly without waiting for a real timer.
    void timer_tick(const skinner::Control& part) {
        SendMessageW(form.get_window(), WM_TIMER, static_cast<WPARAM>(part.get_timer_id()), 0);
    }

    OnDevice device;
    ControlsSkin skin;
    Recorder recorder;
    Form form;
    ControlScrollBar bar;
};

INSTANTIATE_TEST_SUITE_P(Devices, ScrollBarTest, ::testing::Values(Kind::smartphone, Kind::pocket_pc),
                         [](const auto& info) { return name_of(info.param); });

}

TEST_P(ScrollBarTest, LaysItsFiveButtonsOutFromRangePageAndPosition) {
    bar.set_range(0, 100);
    bar.set_page(20);
    bar.set_position(40);
    // The bar is 100 high; two buttons of 10 and the thumb's border of 6 leave 74. The area before
    // the thumb gets 0.4 x 74 = 29.6, cut to 29, and so does the one after it. The thumb takes
    // what remains of the 80 between the buttons: 80 - 29 - 29 = 22.
    EXPECT_EQ(bar.track_length().y, 74);
    EXPECT_EQ(rect(bar.get_line_back()), L"0 0 10 10");
    EXPECT_EQ(rect(bar.get_page_before()), L"0 10 10 29");
    EXPECT_EQ(rect(bar.get_thumb()), L"0 39 10 22");
    EXPECT_EQ(rect(bar.get_page_after()), L"0 61 10 29");
    EXPECT_EQ(rect(bar.get_line_forward()), L"0 90 10 10");
    BackBuffer pixels(form);
    ASSERT_TRUE(pixels.valid());
    // One row inside each part from top to bottom; 105 lies below the bar and shows the form's
    // background.
    const struct { int y; std::uint32_t color; } rows[] = {{5, red}, {20, blue}, {45, green}, {70, blue}, {95, yellow}, {105, back}};
    for (const auto& row : rows) EXPECT_EQ(pixels.pixel(5, row.y), row.color) << row.y;
    EXPECT_FALSE(bar.get_thumb().want_focus()) << "no part takes the focus";
}

TEST_P(ScrollBarTest, AHorizontalBarIsTheSameAcross) {
    ControlScrollBar horizontal(&form, L"HBar", skinner::SOURCE_STYLE);
    horizontal.set_range(0, 100);
    horizontal.set_page(20);
    horizontal.set_position(40);
    EXPECT_EQ(rect(horizontal.get_line_back()), L"20 200 10 10");
    // The thumb's picture has no border along x; (1 - 0.4 - 0.2) x 80 truncates to 31.
    EXPECT_EQ(rect(horizontal.get_page_before()), L"30 200 32 10");
    // Again the remainder between the buttons: 80 - 32 - 31 = 17.
    EXPECT_EQ(rect(horizontal.get_thumb()), L"62 200 17 10");
    EXPECT_EQ(rect(horizontal.get_page_after()), L"79 200 31 10");
    EXPECT_EQ(rect(horizontal.get_line_forward()), L"110 200 10 10");
}

TEST_P(ScrollBarTest, PositionsAreClampedAndEachChangeReportedOnce) {
    bar.set_range(0, 100);
    bar.set_page(20);
    EXPECT_TRUE(recorder.journal.empty()) << "the position stayed 0";
    // With a page of 20 the last position is 80, so 95 ends there. A request that leaves the
    // position as it was, such as -5 at 0 or 80 at 80, is not reported.
    const struct { int asked, position; std::size_t reports; } steps[] = {{-5, 0, 0}, {95, 80, 1}, {80, 80, 1}, {30, 30, 2}};
    for (const auto& step : steps) {
        bar.set_position(step.asked);
        EXPECT_EQ(bar.get_position_value(), step.position) << step.asked;
        EXPECT_EQ(recorder.journal.size(), step.reports) << step.asked;
    }
    EXPECT_EQ(recorder.journal.back(), L"position VBar") << "through the form to its owner";
    // A larger page than the range: the whole range, at its start.
    bar.set_page(500);
    EXPECT_EQ(bar.get_page(), 100);
    EXPECT_EQ(bar.get_position_value(), 0);
    // A maximum below the minimum is raised to it. The range is then empty, so the page shrinks to
    // 0 and the position moves to 10, the only value left.
    bar.set_range(10, 5);
    EXPECT_EQ(bar.get_max(), 10);
    EXPECT_EQ(bar.get_page(), 0);
    EXPECT_EQ(bar.get_position_value(), 10);
}

// With no range there is no share to work out, so both page areas have length 0 and the thumb
// fills the 80 between the buttons.
TEST_P(ScrollBarTest, AnEmptyRangeGivesTheThumbTheWholeTrack) {
    bar.set_range(0, 0);
    EXPECT_EQ(rect(bar.get_thumb()), L"0 10 10 80");
    EXPECT_EQ(bar.get_page_before().get_size(), Point(10, 0));
    EXPECT_EQ(bar.get_page_after().get_size(), Point(10, 0));
}

TEST_P(ScrollBarTest, AThumbWithoutTravelStaysAtTheStartWhereverItIsDragged) {
    bar.set_range(0, 100);
    bar.set_page(20);
    // The two buttons and the thumb's border take the whole height.
    bar.set_rect(Point(0, 0), Point(10, 26));
    // 26 - 10 - 10 - 6 leaves nothing to travel, so a drag has no length to turn into a position.
    // It must neither divide by it nor report a change.
    EXPECT_EQ(bar.track_length().y, 0);
    EXPECT_EQ(rect(bar.get_thumb()), L"0 10 10 6");
    HWND window = form.get_window();
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 12));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(5, 200));
    EXPECT_EQ(bar.get_position_value(), 0);
    SendMessageW(window, WM_LBUTTONUP, 0, at(5, 200));
    EXPECT_TRUE(recorder.journal.empty()) << "no position was reported";
}

TEST_P(ScrollBarTest, DraggingTheThumbFollowsWhereItWasGrabbed) {
    bar.set_range(0, 100);
    bar.set_page(20);
    bar.set_position(40);
    // Setting the position to 40 was itself reported, so the journal is emptied before the drag.
    recorder.journal.clear();
    HWND window = form.get_window();
    // Grabbed 5 pixels below its top (39).
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 44));
    EXPECT_EQ(bar.get_position_value(), 40) << "the thumb does not step";
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(5, 60));
    // The thumb's top follows 5 pixels above the pointer, at 55, which is 45 below the line-back
    // button. 45 / 74 of the range of 100 is 60.8, cut to 60.
    EXPECT_EQ(bar.get_position_value(), 60);
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(5, 300));
    EXPECT_EQ(bar.get_position_value(), 80) << "to the end";
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, at(5, -300));
    EXPECT_EQ(bar.get_position_value(), 0) << "to the start";
    SendMessageW(window, WM_LBUTTONUP, 0, at(5, -300));
    // One report for each of the three moves; the press and the release add none.
    EXPECT_EQ(recorder.journal, (Journal{L"position VBar", L"position VBar", L"position VBar"}));
    EXPECT_EQ(bar.get_thumb().get_position(), Point(0, 10));
    // rfind with position 0 matches only at the start of the line, so this looks for entries that
    // begin with "click".
    EXPECT_TRUE(std::none_of(recorder.journal.begin(), recorder.journal.end(),
                             [](const std::wstring& line) { return line.rfind(L"click", 0) == 0; }))
        << "parts never click";
}

TEST_P(ScrollBarTest, APressedButtonStepsAndRepeatsFromTheSixthTick) {
    bar.set_range(0, 10);
    // The last position is 10 - 7 = 3, which soon stops the repeated steps.
    bar.set_page(7);
    HWND window = form.get_window();
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 95));
    skinner::Control& forward = bar.get_line_forward();
    EXPECT_EQ(bar.get_position_value(), 1) << "one step at the press";
    // The press has started the part's timer. The ticks below need its id, and with 0 they would
    // not reach the part.
    ASSERT_NE(forward.get_timer_id(), 0);
    // The first five ticks are a delay, so a short press makes a single step.
    for (int tick = 1; tick <= 5; ++tick) timer_tick(forward);
    EXPECT_EQ(bar.get_position_value(), 1);
    timer_tick(forward);
    EXPECT_EQ(bar.get_position_value(), 2) << "the sixth tick";
    // The first of these ticks reaches 3 and the other two change nothing.
    for (int tick = 0; tick < 3; ++tick) timer_tick(forward);
    EXPECT_EQ(bar.get_position_value(), 3) << "every tick, up to max - page";
    SendMessageW(window, WM_LBUTTONUP, 0, at(5, 95));
    EXPECT_EQ(forward.get_timer_id(), 0) << "the release stops the timer";
    // The page area after the thumb pages.
    bar.set_position(0);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 88));
    SendMessageW(window, WM_LBUTTONUP, 0, at(5, 88));
    // A page is 7, but the position stops at 3. At position 0 the thumb ends at 68, so y 88 lies
    // in the page area after it.
    EXPECT_EQ(bar.get_position_value(), 3);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    SendMessageW(window, WM_LBUTTONUP, 0, at(5, 5));
    EXPECT_EQ(bar.get_position_value(), 2) << "the line-back button";
}

// A bar of length 0 gets no layout: its parts do not move to the bar's corner at 50, 50.
TEST_P(ScrollBarTest, AZeroLengthLeavesItsButtonsAtTheOrigin) {
    bar.set_rect(Point(50, 50), Point(10, 0));
    EXPECT_EQ(bar.get_thumb().get_position(), Point(0, 0));
    EXPECT_EQ(bar.get_page_before().get_size(), Point(0, 0));
    EXPECT_EQ(bar.get_line_forward().get_size(), Point(10, 10)) << "its stored size";
}

TEST_P(ScrollBarTest, ASkinThatSetsTheRangeIsReported) {
    // Stands before the bar is made, so that a box is answered whether it appears during
    // construction or later in the message loop.
    BoxAnswerer answerer;
    ControlScrollBar reported(&form, L"Reported", skinner::SOURCE_STYLE);
    MessageLoop::run_until([&] { return !answerer.captions.empty(); });
    // ASSERT and not EXPECT, because the next line takes the first text and needs one to be there.
    ASSERT_EQ(answerer.captions, std::vector<std::wstring>{L"Unsupported"});
    EXPECT_NE(answerer.texts.front().find(L"Count Property {Page}"), std::wstring::npos);
    EXPECT_EQ(reported.get_page(), 0) << "code's page, clamped to the empty range";
}
