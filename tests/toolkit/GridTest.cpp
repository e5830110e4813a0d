/*
 * Checks the basic grid through a TestGrid: column layout, mapping points to cells, scrolling,
 * keys, selection, painting, and taps and long presses. Each test lays the grid out with chosen
 * rows and widths, acts on it directly or through messages posted to the form's window, and then
 * reads the grid's state or its journal. Posted input takes effect only when messages are
 * dispatched, so those tests run the message loop until an expected entry appears. The numbers
 * rest on a painter of 200 x 100 with rows 20 high, hence five rows to a page.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "FormFixture.h"
#include "GridFixture.h"
#include "os/Application.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/forms/Form.h"
#include "skinner/platform/Platform.h"
#include "support/DrivenTimers.h"

using namespace form_test;
using namespace grid_test;
using skinner::Form;

namespace {

// Wine's tick counter may lag the clock by a few milliseconds.
const DWORD tick_jitter = 16;

// The form "Grids" with the test grid "List" of 200 x 100 at the top left:
// rows 20 high, scroll bars 10 thick.
class Grids : public ::testing::Test {
protected:
    // The form is built on the skin's properties and the grid on the form, so the order of the
    // members below must stay as it is.
    Grids() : device(device::Profile::smartphone()), skin("grids.txt"), form(nullptr, &skin.properties, L"Grids") {}

    // Laid out with the given rows and column widths.
    void lay_out(int rows, std::vector<int> widths = {-1}, int header = 0) {
        grid.rows = rows;
        grid.widths = std::move(widths);
        grid.header = header;
        // The fields alone change nothing in the layout; the refresh computes bounds, bars and
        // scroll range from them. Selection, indent and journal are not reset here, so loops over
        // cases do that themselves where it matters.
        grid.refresh();
    }

    std::vector<std::wstring> journal_of(const std::wstring& prefix) const {
        // Keeps the order of the journal. Entries are matched by their beginning, so "header" also
        // finds "header context".
        std::vector<std::wstring> found;
        for (const std::wstring& line : grid.journal)
            if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
        return found;
    }

    os::Application application{GetModuleHandleW(nullptr)};
    OnDevice device;
    TestSkin skin;
    Form form;
    TestGrid grid{&form};
};

}

TEST_F(Grids, FixedColumnsKeepTheirWidthAndWeightsShareTheRest) {
    // For {40, -1, -2} the 160 pixels left are shared in three parts: 160 / 3 = 53 puts the second
    // bound at 93, and the last column takes the remainder up to 200. Three equal weights likewise
    // give 66, 66 and 68. Without a weight the space behind the last column stays free.
    const struct {
        std::vector<int> widths;
        std::vector<int> bounds;
        bool horizontal_bar;
    } cases[] = {
        {{40, -1, -2}, {0, 40, 93, 200}, false},
        {{-1, -1, -1}, {0, 66, 132, 200}, false},
        {{50, 50}, {0, 50, 100}, false},
        {{-3}, {0, 200}, false},
        {{}, {0}, false},
        // Fixed columns wider than the painter leave nothing to the weights.
        {{300, -1}, {0, 300, 300}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.widths));
        lay_out(2, c.widths);
        EXPECT_EQ(grid.get_column_bounds(), c.bounds);
        EXPECT_EQ(grid.get_horizontal_bar().get_visible_flag(), c.horizontal_bar);
        EXPECT_FALSE(grid.get_vertical_bar().get_visible_flag());
    }
}

TEST_F(Grids, MoreRowsThanFitShowTheVerticalBarAndNarrowThePainter) {
    // Ten rows need 200 pixels of the 100 there are. The bar takes 10 from the width, and the
    // weighted column shrinks with it, so no horizontal bar follows.
    lay_out(10);
    EXPECT_TRUE(grid.get_vertical_bar().get_visible_flag());
    EXPECT_EQ(grid.get_painter().get_size(), Point(190, 100));
    EXPECT_EQ(grid.get_column_bounds(), (std::vector<int>{0, 190}));
    EXPECT_EQ(grid.get_page(), 5);
}

TEST_F(Grids, PointsMapToRows) {
    // A value no case can produce as an offset; finding it afterwards shows that row_at left the
    // offset alone.
    const int untouched = -99;
    // The row is the top row plus the distance below the header divided by 20, and the offset is
    // the rest. With a header of 10, y 95 gives 85: row 4, offset 5. With top row 3, y 45 gives
    // row 3 + 2 = 5. At y 150 the row stops at 4, whose upper edge is at 80, so the offset grows
    // to 70.
    const struct {
        int header, top, rows, y;
        int row, offset_y;
    } cases[] = {
        {0, 0, 10, 0, 0, 0},
        {0, 0, 10, 19, 0, 19},
        {0, 0, 10, 20, 1, 0},
        {0, 0, 10, 99, 4, 19},
        {0, 3, 10, 5, 3, 5},
        {0, 3, 10, 45, 5, 5},
        // Over the header: the top row.
        {10, 0, 10, 5, 0, -5},
        {10, 0, 10, 10, 0, 0},
        {10, 0, 10, 95, 4, 5},
        // Below the last row: the row count.
        {0, 0, 2, 50, 2, untouched},
        {0, 0, 0, 10, 0, untouched},
        // Below the painter: its last row.
        {0, 0, 10, 150, 4, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "header " << c.header << " top " << c.top << " rows " << c.rows << " y "
                                        << c.y);
        lay_out(c.rows, {-1}, c.header);
        // Must follow the layout, since the number of rows decides how far the grid can scroll.
        grid.scroll_to_row(c.top);
        ASSERT_EQ(grid.get_top_row(), c.top);
        Point offset(0, untouched);
        EXPECT_EQ(grid.row_at(Point(5, c.y), offset), c.row);
        EXPECT_EQ(offset.y, c.offset_y);
    }
}

TEST_F(Grids, PointsMapToColumns) {
    // The first widths have their bounds at 0, 40, 93 and 200, so x 92 lies 52 into column 1.
    // Points left or right of the painter give column -1 and leave the offset at -9. Two columns
    // of 150 scrolled by 100 put x 60 at 160, which is 10 into column 1.
    const struct {
        std::vector<int> widths;
        int column_in_view;
        int x;
        int column, offset_x;
    } cases[] = {
        {{40, -1, -2}, -1, 0, 0, 0},     {{40, -1, -2}, -1, 39, 0, 39},   {{40, -1, -2}, -1, 40, 1, 0},
        {{40, -1, -2}, -1, 92, 1, 52},   {{40, -1, -2}, -1, 93, 2, 0},    {{40, -1, -2}, -1, 199, 2, 106},
        {{40, -1, -2}, -1, 200, -1, -9}, {{40, -1, -2}, -1, -1, -1, -9},
        // Scrolled sideways so that the second column ends at the right edge.
        {{150, 150}, 1, 0, 0, 100},      {{150, 150}, 1, 60, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " column in view " << c.column_in_view);
        lay_out(2, c.widths);
        // With -1 this does nothing, so those cases stay unscrolled.
        grid.ensure_column_visible(c.column_in_view);
        Point offset(-9, 0);
        EXPECT_EQ(grid.column_at(Point(c.x, 5), offset), c.column);
        EXPECT_EQ(offset.x, c.offset_x);
    }
}

TEST_F(Grids, RowsWithoutHeightMapAsRowsOfOnePixel) {
    // The skin gives this grid no row height, and it must still be laid out, queried and painted.
    TestGrid flat(&form, L"Flat");
    flat.rows = 10;
    flat.refresh();
    // The layout leaves the scroll range alone.
    EXPECT_EQ(flat.get_top_row(), 0);
    // The points are counted from the painter's own position, as this grid need not lie at the
    // form's origin like List does.
    const Point origin = flat.get_painter().get_position();
    Point offset(0, -99);
    EXPECT_EQ(flat.row_at(origin + Point(5, 5), offset), 5);
    EXPECT_EQ(offset.y, 0);
    // 50 pixels down is past all ten rows of one pixel, so the answer is the row count.
    EXPECT_EQ(flat.row_at(origin + Point(5, 50), offset), 10);
    // Rendering the form makes the flat grid paint too, which must work without a row height.
    BackBuffer pixels(form);
    EXPECT_TRUE(pixels.valid());
}

TEST_F(Grids, ScrollsByWholeRowsWithinTheRange) {
    // With ten rows and a page of five the top row lies between 0 and 5. Making row 7 visible from
    // above puts it last on the page: 7 - 5 + 1 = 3. One step of the wheel is three rows, so two
    // steps from 0 would give 6 and stop at 5. With only three rows left everything fits and the
    // top row falls back to 0.
    const struct {
        const char* what;
        int start;
        std::function<void(TestGrid&)> act;
        int top;
    } cases[] = {
        {"above the first", 0, [](TestGrid& g) { g.scroll_to_row(-5); }, 0},
        {"past the last page", 0, [](TestGrid& g) { g.scroll_to_row(99); }, 5},
        {"a row below the page", 0, [](TestGrid& g) { g.ensure_row_visible(7); }, 3},
        {"a row above the page", 4, [](TestGrid& g) { g.ensure_row_visible(2); }, 2},
        {"a row in the page", 2, [](TestGrid& g) { g.ensure_row_visible(6); }, 2},
        {"the row after the page", 2, [](TestGrid& g) { g.ensure_row_visible(7); }, 3},
        {"wheel toward the first at the top", 0, [](TestGrid& g) { g.get_painter().on_mouse_wheel(Point(5, 5), 1); }, 0},
        {"wheel toward the first", 5, [](TestGrid& g) { g.get_painter().on_mouse_wheel(Point(5, 5), 1); }, 2},
        {"wheel toward the last", 0, [](TestGrid& g) { g.get_painter().on_mouse_wheel(Point(5, 5), -1); }, 3},
        {"wheel past the last", 0, [](TestGrid& g) { g.get_painter().on_mouse_wheel(Point(5, 5), -2); }, 5},
        {"fewer rows after a refresh", 5, [](TestGrid& g) { g.rows = 3; g.refresh(); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Laid out anew for each case, because the last one reduces the rows.
        lay_out(10);
        grid.scroll_to_row(c.start);
        ASSERT_EQ(grid.get_top_row(), c.start);
        c.act(grid);
        EXPECT_EQ(grid.get_top_row(), c.top);
    }
}

TEST_F(Grids, ColumnsScrollIntoViewLeftEdgeFirst) {
    // Together 300 wide in a painter of 200. Column 1 ends at 300, so showing it whole takes a
    // position of 100.
    lay_out(2, {250, 50});
    grid.ensure_column_visible(1);
    EXPECT_EQ(grid.get_horizontal_position(), 100);
    // Wider than the painter: its left edge wins.
    grid.ensure_column_visible(0);
    EXPECT_EQ(grid.get_horizontal_position(), 0);
    // There are only columns 0 and 1; an index past either end is ignored and the position stays.
    grid.ensure_column_visible(2);
    grid.ensure_column_visible(-1);
    EXPECT_EQ(grid.get_horizontal_position(), 0);
}

TEST_F(Grids, TheSingleRowStrategyMovesBySteps) {
    // Up or Down without a selection picks row 0. The page keys move by a single row here, 3 to 4
    // or 2, and not by a page. Down on the last row is not handled, while End there is. Going from
    // 4 to 5 leaves the page of 0 to 4, so the top row becomes 1. Left and any key on an empty
    // grid are left to others.
    const struct {
        int rows, selected, key;
        bool handled;
        int selected_after, top_after;
    } cases[] = {
        {10, -1, skinner::key_down, true, 0, 0},
        {10, -1, skinner::key_up, true, 0, 0},
        {10, 0, skinner::key_up, false, 0, 0},
        {10, 9, skinner::key_down, false, 9, 5},
        {10, 3, skinner::key_page_down, true, 4, 0},
        {10, 3, skinner::key_page_up, true, 2, 0},
        {10, 4, skinner::key_down, true, 5, 1},
        {10, 5, skinner::key_home, true, 0, 0},
        {10, 2, skinner::key_end, true, 9, 5},
        {10, 9, skinner::key_end, true, 9, 5},
        {10, 2, skinner::key_left, false, 2, 0},
        {0, -1, skinner::key_down, false, -1, 0},
        {0, -1, skinner::key_end, false, -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "rows " << c.rows << " selected " << c.selected << " key " << c.key);
        lay_out(c.rows);
        grid.scroll_to_row(0);
        grid.set_selected_row(c.selected);
        // Set after the selection and anew for each case, so that the check below sees the effect
        // of the key alone.
        grid.set_highlight(0, 1);
        EXPECT_EQ(grid.on_key_down(c.key), c.handled);
        EXPECT_EQ(grid.get_selected_row(), c.selected_after);
        EXPECT_EQ(grid.get_top_row(), c.top_after);
        // A move takes the stylus highlight away.
        EXPECT_EQ(grid.get_highlight_row(), c.handled ? -1 : 1);
        // The next case may have fewer rows, so its layout begins without a selection.
        grid.set_selected_row(-1);
    }
}

TEST_F(Grids, HomeOnTheFirstRowStillScrollsItIntoView) {
    lay_out(10);
    grid.set_selected_row(0);
    grid.scroll_to_row(3);
    // Selecting row 0 has just written an entry of its own, which would spoil the check at the
    // end.
    grid.journal.clear();
    // The key counts as handled although the selection stays, because the view moves.
    EXPECT_TRUE(grid.on_key_down(skinner::key_home));
    EXPECT_EQ(grid.get_top_row(), 0);
    EXPECT_TRUE(journal_of(L"selection").empty()) << "the same row is no change";
}

TEST_F(Grids, TheSelectionFollowsInsertedAndRemovedRows) {
    lay_out(10);
    // Called with 2 and 3, both notifications concern the three rows after row 2. On removal 3 to
    // 5 lose the selection and 6 moves up to 3; on insertion 3 moves down to 6. Row 2 itself is
    // untouched.
    const struct {
        bool insert;
        int selected, after;
    } cases[] = {
        {false, 2, 2}, {false, 3, -1}, {false, 4, -1}, {false, 5, -1}, {false, 6, 3},
        {true, 2, 2},  {true, 3, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.insert ? "insert" : "remove") << " selected " << c.selected);
        grid.set_selected_row(c.selected);
        // The grid's row count stays at ten throughout, as only the reaction of the selection is
        // checked.
        if (c.insert)
            grid.on_rows_inserted(2, 3);
        else
            grid.on_rows_removed(2, 3);
        EXPECT_EQ(grid.get_selected_row(), c.after);
    }
}

TEST_F(Grids, HighlightAndSelectionAreNotifiedOnChangeOnly) {
    lay_out(3);
    grid.set_highlight(0, 1);
    grid.set_highlight(0, 1);
    // The row is the same and only the column changes, which is still a change and gives the
    // second highlight entry.
    grid.set_highlight(-1, 1);
    grid.set_selected_row(2);
    grid.set_selected_row(2);
    EXPECT_EQ(grid.journal, (std::vector<std::wstring>{L"highlight", L"highlight", L"selection"}));
    // Selection and highlight apply to the whole row, so the column asked for plays no part, not
    // even one the grid does not have.
    EXPECT_TRUE(grid.is_selected(5, 2));
    EXPECT_TRUE(grid.is_highlighted(7, 1));
}

TEST_F(Grids, PaintsTheHeaderAndOnlyTheVisibleRows) {
    lay_out(10, {40, -1}, 10);
    grid.scroll_to_row(3);
    grid.set_selected_row(4);
    grid.set_highlight(0, 5);
    // Forces a complete paint, and the records are cleared right after, so that they hold just
    // what the BackBuffer makes the grid paint.
    form.invalidate_all();
    grid.painted.clear();
    grid.painted_headers.clear();
    BackBuffer pixels(form);
    ASSERT_TRUE(pixels.valid());
    ASSERT_EQ(grid.painted_headers.size(), 2u);
    EXPECT_EQ(grid.painted_headers[1].position, Point(40, 0));
    // The vertical bar leaves 190 of the 200 pixels, and the fixed column takes 40 of those.
    EXPECT_EQ(grid.painted_headers[1].size, Point(150, 10));
    // Rows 3 to 7 fit under the header, the last one in part.
    ASSERT_EQ(grid.painted.size(), 10u);
    for (std::size_t i = 0; i < grid.painted.size(); ++i) {
        const PaintedCell& cell = grid.painted[i];
        // Cells come row by row with the columns from left to right. Index 5 is row 3 + 2 = 5,
        // column 1, at 40,50.
        const int row = 3 + static_cast<int>(i / 2);
        EXPECT_EQ(cell.row, row);
        EXPECT_EQ(cell.column, static_cast<int>(i % 2));
        EXPECT_EQ(cell.position, Point(i % 2 ? 40 : 0, 10 + (row - 3) * 20));
        EXPECT_EQ(cell.size, Point(i % 2 ? 150 : 40, 20));
        EXPECT_EQ(cell.selected, row == 4);
        EXPECT_EQ(cell.highlighted, row == 5);
    }
}

TEST_F(Grids, AGridWithoutRowsPaintsItsHeaderOnly) {
    // The header height is 0 in this layout, and its two cells are painted nevertheless.
    lay_out(0, {-1, -1});
    form.invalidate_all();
    grid.painted_headers.clear();
    BackBuffer pixels(form);
    ASSERT_TRUE(pixels.valid());
    EXPECT_EQ(grid.painted_headers.size(), 2u);
    EXPECT_TRUE(grid.painted.empty());
}

TEST_F(Grids, ATapSelectsAndClicksTheRowUnderIt) {
    lay_out(3);
    // Posted and not sent: the tap is handled only while the loop below runs. 25 lies in row 1,
    // which covers 20 to 39, so the offset is 5.
    PostMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(30, 25));
    PostMessageW(form.get_window(), WM_LBUTTONUP, 0, at(30, 25));
    ASSERT_TRUE(MessageLoop::run_until([&] { return !journal_of(L"click").empty(); }));
    EXPECT_EQ(journal_of(L"click"), (std::vector<std::wstring>{L"click 0 1 at 30 25 offset 30 5"}));
    EXPECT_EQ(grid.get_selected_row(), 1);
}

TEST_F(Grids, ATapBelowTheLastRowClicksNothing) {
    lay_out(3);
    // A selection from the start, so the tap below the rows meets a grid with a selected row that
    // it must not click.
    grid.set_selected_row(2);
    // Below the rows, then on the first: only the second is a click.
    for (int y : {70, 5}) {
        PostMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(30, y));
        PostMessageW(form.get_window(), WM_LBUTTONUP, 0, at(30, y));
    }
    // An event that does not come can't be waited for. Messages arrive in order, so once the
    // second tap has clicked, the first has been dealt with as well.
    ASSERT_TRUE(MessageLoop::run_until([&] { return !journal_of(L"click").empty(); }));
    EXPECT_EQ(journal_of(L"click"), (std::vector<std::wstring>{L"click 0 0 at 30 5 offset 30 5"}));
}

TEST_F(Grids, ATapOnAGridWithoutRowsClicksNothing) {
    lay_out(0, {-1}, 10);
    // First where rows would be, then on the header, which takes clicks even without rows and so
    // marks the end of the wait.
    for (int y : {50, 5}) {
        PostMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(30, y));
        PostMessageW(form.get_window(), WM_LBUTTONUP, 0, at(30, y));
    }
    ASSERT_TRUE(MessageLoop::run_until([&] { return !journal_of(L"header").empty(); }));
    EXPECT_TRUE(journal_of(L"click").empty());
    EXPECT_EQ(journal_of(L"header"), (std::vector<std::wstring>{L"header 0"}));
}

TEST_F(Grids, TheIndentOfAnExistingRowTakesTheTap) {
    lay_out(3);
    // Set after the layout without a refresh, since the grid asks for the indent when it needs it.
    grid.indent = 8;
    // x 3 is within the indent of 8 both times. At y 90 there is no row, as three rows end at 60;
    // at 25 it is row 1.
    for (int y : {90, 25}) {
        PostMessageW(form.get_window(), WM_LBUTTONDOWN, MK_LBUTTON, at(3, y));
        PostMessageW(form.get_window(), WM_LBUTTONUP, 0, at(3, y));
    }
    ASSERT_TRUE(MessageLoop::run_until([&] { return !journal_of(L"indent").empty(); }));
    EXPECT_EQ(journal_of(L"indent"), (std::vector<std::wstring>{L"indent 0 1 at 3 25 offset 3 5"}));
    EXPECT_TRUE(journal_of(L"click").empty());
    // A tap on the indent neither clicks nor selects the row.
    EXPECT_EQ(grid.get_selected_row(), -1);
}

TEST_F(Grids, TheContextKeyOpensTheSelectedRowsContext) {
    lay_out(3);
    // Key messages go to the focused control, so the grid needs the focus before the key is
    // posted.
    grid.set_focus();
    grid.set_selected_row(1);
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_APPS, 0);
    ASSERT_TRUE(MessageLoop::run_until([&] { return !journal_of(L"context").empty(); }));
    // A fifth into the painter, at the middle of the row.
    EXPECT_EQ(journal_of(L"context"), (std::vector<std::wstring>{L"context -1 1 at 40 30 offset 0 10"}));
}

TEST_F(Grids, WithoutASelectedRowThereIsNoContext) {
    lay_out(3);
    // The key counts as handled even when there is no context to open.
    EXPECT_TRUE(grid.on_key_down(skinner::key_context));
    EXPECT_TRUE(journal_of(L"context").empty());
}

TEST_F(Grids, EnterHeldForHalfASecondOpensTheContext) {
    lay_out(3);
    grid.set_focus();
    grid.set_selected_row(2);
    // Released at once: nothing.
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_RETURN, 0);
    // The release may only be posted once the press has started the timer; waiting for both steps
    // shows that the timer starts and is stopped early.
    ASSERT_TRUE(MessageLoop::run_until([&] { return grid.get_long_press_timer().is_running(); }));
    PostMessageW(form.get_window(), WM_KEYUP, VK_RETURN, 0xC0000000);
    ASSERT_TRUE(MessageLoop::run_until([&] { return !grid.get_long_press_timer().is_running(); }));
    EXPECT_TRUE(journal_of(L"context").empty());

    // Taken before the key is posted, so the time measured can't be shorter than the actual press.
    const DWORD pressed = GetTickCount();
    PostMessageW(form.get_window(), WM_KEYDOWN, VK_RETURN, 0);
    // Real time passes here, so the wait gets a longer limit than the half second needed.
    ASSERT_TRUE(MessageLoop::run_until([&] { return !journal_of(L"context").empty(); }, 3000));
    // The unsigned difference stays right even if the tick count wraps in between. The check
    // accepts 484 ms and up.
    EXPECT_GE(GetTickCount() - pressed, 500 - tick_jitter);
    EXPECT_EQ(journal_of(L"context"), (std::vector<std::wstring>{L"context -1 2 at 40 50 offset 0 10"}));
}

TEST_F(Grids, AHeldEnterOpensOneContextHoweverOftenItRepeats) {
    // Replaces waiting by steps that the test takes itself, so two seconds of holding cost no real
    // time and each step is exact.
    DrivenTimers timers;
    lay_out(3);
    grid.set_focus();
    grid.set_selected_row(2);
    HWND window = form.get_window();
    // Bit 30: the key was down before, as in every repeat.
    const LPARAM first = 1, repeat = 0x40000001;
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, first);
    timers.advance(100);
    // The count is checked before each repeat, with held as the time passed so far. Up to 400 ms
    // there is no context, from 500 on exactly one. A repeat that restarted the timer would never
    // let it run out, because one arrives every 100 ms.
    for (int held = 100; held < 2000; held += 100) {
        EXPECT_EQ(journal_of(L"context").size(), held < 500 ? 0u : 1u) << held << " ms";
        PostMessageW(window, WM_KEYDOWN, VK_RETURN, repeat);
        timers.advance(100);
    }
    EXPECT_EQ(journal_of(L"context").size(), 1u);

    // Released: the next press opens it again.
    PostMessageW(window, WM_KEYUP, VK_RETURN, 0xC0000001);
    PostMessageW(window, WM_KEYDOWN, VK_RETURN, first);
    // The journal was not cleared, so the second press brings the total to two.
    timers.advance(500);
    EXPECT_EQ(journal_of(L"context").size(), 2u);
}

TEST_F(Grids, AHeldEnterEndsWhenTheGridLosesFocusIsHiddenOrDisabled) {
    // Exists only to take the focus away from the grid in the first case.
    skinner::Control other(&form, L"", skinner::SOURCE_NONE);
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"focus", [&] { other.set_focus(); }},
        {"hidden", [&] { grid.set_visible(false); }},
        {"disabled", [&] { grid.set_enabled(false); }},
    };
    lay_out(3);
    // The form needs the focus itself before a control in it can count as focused.
    form.set_focus(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the previous case: a hidden or disabled grid could not take the focus for the
        // next press.
        grid.set_visible(true);
        grid.set_enabled(true);
        grid.set_focus();
        ASSERT_TRUE(grid.is_focused());
        // The press is reported as not handled and starts the timer all the same.
        EXPECT_FALSE(grid.on_key_down(skinner::key_enter_code));
        ASSERT_TRUE(grid.get_long_press_timer().is_running());
        c.act();
        EXPECT_FALSE(grid.get_long_press_timer().is_running());
    }
}

TEST_F(Grids, APositionReportedByTheScrollBarRepaintsTheRows) {
    lay_out(10);
    // Everything is painted once and the records cleared, so what is found later comes from the
    // scrolling alone.
    form.invalidate_all();
    { BackBuffer first(form); }
    grid.painted.clear();
    // As a drag of the thumb moves it.
    grid.get_vertical_bar().set_position(4);
    EXPECT_EQ(grid.get_top_row(), 4);
    // Nothing is invalidated by hand this time; cells are painted only if the grid asked for it
    // when the position changed.
    BackBuffer pixels(form);
    ASSERT_TRUE(pixels.valid());
    ASSERT_FALSE(grid.painted.empty());
    EXPECT_EQ(grid.painted.front().row, 4);
    EXPECT_EQ(grid.painted.front().position, Point(0, 0));
}

TEST_F(Grids, TapAndHoldOpensTheContextOfAnExistingRowOnly) {
    const struct {
        int y;
        std::vector<std::wstring> events;
        int selected;
    } cases[] = {
        {25, {L"context 0 1 at 30 25 offset 30 5"}, 1},
        {70, {}, -1},
        // Begun over the header: nothing.
        {5, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        lay_out(3, {-1}, c.y == 5 ? 10 : 0);
        // Before the journal is cleared, as dropping a selection writes an entry too.
        grid.set_selected_row(-1);
        grid.journal.clear();
        skinner::Control& painter = grid.get_painter();
        painter.on_context_down(Point(30, c.y), false);
        painter.on_context_up(Point(30, c.y), false);
        std::vector<std::wstring> events = journal_of(L"context");
        // These entries do not begin with the word context, so they are added separately; a
        // context on the header would otherwise go unnoticed.
        for (const std::wstring& header : journal_of(L"header context")) events.push_back(header);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(grid.get_selected_row(), c.selected);
    }
}

TEST_F(Grids, TheStylusHighlightsTheRowUnderItAndLeavingClearsIt) {
    lay_out(3);
    skinner::Control& painter = grid.get_painter();
    // 45 / 20 is row 2. The calls go straight to the painter, so no message loop is needed.
    painter.on_mouse_move(Point(30, 45));
    EXPECT_EQ(grid.get_highlight_row(), 2);
    EXPECT_EQ(grid.get_highlight_column(), 0);
    // Below the rows: the row count, which is no row.
    painter.on_mouse_move(Point(30, 70));
    EXPECT_EQ(grid.get_highlight_row(), 3);
    // Leaving resets row and column to -1, even when the stylus was last below the rows.
    painter.on_mouse_leave();
    EXPECT_EQ(grid.get_highlight_row(), -1);
    EXPECT_EQ(grid.get_highlight_column(), -1);
    EXPECT_EQ(grid.get_selected_row(), -1) << "moving without a press selects nothing";
}
