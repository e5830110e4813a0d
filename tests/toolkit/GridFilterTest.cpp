/*
 * Checks the filtering grid: cutting texts to a cell, drawing matched ranges on coloured boxes,
 * moving by keys and attaching a row source. The fixture fills a TestRows and hands it to the
 * grid, which reads texts and ranges from there. Painted results are read as single lines of
 * pixels and reduced to runs of one colour, whose bounds are compared with text widths measured in
 * the grid's own font. The last test stands apart and expects a fatal report from a separate
 * program.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "FormFixture.h"
#include "GridFixture.h"
#include "os/Application.h"
#include "skinner/drawing/FontDesc.h"
#include "skinner/forms/Form.h"
#include "skinner/grids/ControlGridFilter.h"
#include "skinner/platform/Platform.h"
#include "support/FatalReport.h"

using namespace form_test;
using namespace grid_test;
using skinner::ControlGridFilter;
using skinner::Font;
using skinner::Form;

namespace {

const std::wstring ellipsis = L"\u2026";

// The filtering grid "List" of the form "Grids": 200 x 100 at the top left,
// rows 20 high on red, matched text on yellow boxes, green ones in the
// selected row (blue).
class FilterGrids : public ::testing::Test {
protected:
    // The form takes the address of the skin's properties, so the skin must be declared before it,
    // and the grid after the form it belongs to.
    FilterGrids() : device(device::Profile::smartphone()), skin("grids.txt"), form(nullptr, &skin.properties, L"Grids") {}

    void show(std::vector<TestRows::Row> shown) {
        rows.rows = std::move(shown);
        // Setting the source that is already attached changes nothing, so the grid is detached
        // first; otherwise it would not take up the new rows.
        grid.set_filter(nullptr);
        grid.set_filter(&rows);
    }
    int width(const std::wstring& text) const { return font().measure(text).x; }
    // The font of an ordinary row. The tests also use it for the selected row, so both looks must
    // measure alike.
    const Font& font() const { return grid.get_style(false, false).font; }

    // The colours along one line of pixels, from x 0 to the painter's right edge.
    std::vector<std::uint32_t> line(int y) {
        // Without this only dirty parts would be painted, and a second call in the same test would
        // depend on the first.
        form.invalidate_all();
        BackBuffer pixels(form);
        // Not an ASSERT, which can't be used in a function that returns a value.
        EXPECT_TRUE(pixels.valid());
        std::vector<std::uint32_t> colours;
        // Ends at the painter rather than the grid, so a vertical scroll bar never appears among
        // the colours.
        for (int x = 0; x < grid.get_painter().get_size().x; ++x) colours.push_back(pixels.pixel(x, y));
        return colours;
    }
    // [begin, end) of every run of the colour along the line.
    static std::vector<std::pair<int, int>> runs(const std::vector<std::uint32_t>& colours, std::uint32_t colour) {
        // A pixel that touches the end of the last run extends it, any other starts a new run. For
        // red, yellow, yellow, red, yellow the yellow runs are {1, 3} and {4, 5}.
        std::vector<std::pair<int, int>> found;
        for (int x = 0; x < static_cast<int>(colours.size()); ++x) {
            if (colours[x] != colour) continue;
            if (found.empty() || found.back().second != x)
                found.push_back({x, x + 1});
            else
                found.back().second = x + 1;
        }
        return found;
    }

    os::Application application{GetModuleHandleW(nullptr)};
    OnDevice device;
    TestSkin skin;
    Form form;
    ControlGridFilter grid{&form, L"List", skinner::SOURCE_FORM};
    TestRows rows;
};

}

TEST_F(FilterGrids, TextsAreCutWithAnEllipsisOnlyWhenTheyDoNotFit) {
    const std::wstring text = L"Alexander Fitzgerald-Worthington";
    const int full = width(text), dots = width(ellipsis);
    // With full above 4 * dots, 3 * dots is narrower than the text as well, so each cell in the
    // loop forces a cut.
    ASSERT_GT(full, 4 * dots);
    EXPECT_EQ(ControlGridFilter::fit_text(text, font(), full), text) << "no pixel to spare";
    EXPECT_EQ(ControlGridFilter::fit_text(L"", font(), 0), L"");
    for (int cell : {full - 1, full / 2, 3 * dots}) {
        SCOPED_TRACE(cell);
        const std::wstring cut = ControlGridFilter::fit_text(text, font(), cell);
        // Guards the substr calls below: for an empty result size() - 1 would wrap around.
        ASSERT_GE(cut.size(), 1u);
        ASSERT_EQ(cut.substr(cut.size() - 1), ellipsis);
        const std::wstring kept = cut.substr(0, cut.size() - 1);
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
        // The longest prefix narrower than the cell less two ellipses.
        EXPECT_LT(width(kept), cell - 2 * dots);
        // One more character must reach the limit. With an ellipsis 10 wide and a cell of 100 the
        // limit is 80: a prefix of 79 is kept, and the next longer one measures 80 or more.
        EXPECT_GE(width(text.substr(0, kept.size() + 1)), cell - 2 * dots);
    }
    // At 2 * dots the limit is 0 and no prefix is narrower than that. The ellipsis then stands
    // alone, even in a cell too narrow for it or of negative width.
    for (int cell : {2 * dots, dots, 0, -5}) EXPECT_EQ(ControlGridFilter::fit_text(text, font(), cell), ellipsis) << cell;
}

TEST_F(FilterGrids, MatchedRangesAreDrawnOnBoxesInTheirOrderOfStart) {
    show({{L"Alpha Beta", {{6, 8}, {0, 2}}}, {L"Beta", {{0, 2}}}, {L"Gamma", {{3, 3}}}});
    // The start of Be is added up from the matched and the plain piece before it, each measured on
    // its own.
    const int al = width(L"Al"), be_at = al + width(L"pha ");
    // Top line of row 0: the boxes one pixel wider than the matched text on each side.
    const std::vector<std::uint32_t> top = line(1);
    // The first box would begin at -1 and is cut off at the painter's edge, so it starts at 0; the
    // second shows its extra pixel on both sides.
    EXPECT_EQ(runs(top, yellow), (std::vector<std::pair<int, int>>{{0, al + 1}, {be_at - 1, be_at + width(L"Be") + 1}}));
    EXPECT_EQ(top[al + 1], red);
    // The boxes leave the row's first and last pixel lines.
    EXPECT_TRUE(runs(line(0), yellow).empty());
    EXPECT_TRUE(runs(line(19), yellow).empty());
    // The text itself: black on the boxes, white beside them.
    const std::vector<std::uint32_t> middle = line(10);
    // The shapes of the letters depend on the font, so a single pixel of the exact colour is
    // enough for each check.
    bool black_on_box = false, white_plain = false;
    for (int x = 0; x < al; ++x) black_on_box = black_on_box || middle[x] == 0;
    for (int x = al + 1; x < be_at - 1; ++x) white_plain = white_plain || middle[x] == 0xFFFFFF;
    EXPECT_TRUE(black_on_box);
    EXPECT_TRUE(white_plain);
    // An empty range draws no box.
    EXPECT_TRUE(runs(line(41), yellow).empty());
}

TEST_F(FilterGrids, TheSelectedRowDrawsItsMatchesInTheSelectedLook) {
    show({{L"Alpha", {{0, 2}}}, {L"Beta", {{0, 2}}}});
    grid.set_selected_row(1);
    const std::vector<std::uint32_t> selected = line(21);
    EXPECT_EQ(runs(selected, green), (std::vector<std::pair<int, int>>{{0, width(L"Be") + 1}}));
    EXPECT_EQ(selected[width(L"Be") + 1], blue);
    EXPECT_EQ(runs(line(1), yellow), (std::vector<std::pair<int, int>>{{0, width(L"Al") + 1}}));
}

TEST_F(FilterGrids, ARangePastTheCutCoversTheEllipsis) {
    const std::wstring text = L"Alexander Maximilian Fitzgerald-Worthington of Somewhere";
    // The range starts right after "Alexander ", which is 10 characters long, and ends far behind
    // the text.
    show({{text, {{10, 1000}}}});
    const std::wstring cut = ControlGridFilter::fit_text(text, font(), 200);
    // Makes sure that the text really is cut at the 200 pixels of the painter, or there would be
    // no ellipsis to cover.
    ASSERT_NE(cut, text);
    const int start = width(cut.substr(0, 10));
    EXPECT_EQ(runs(line(1), yellow),
              (std::vector<std::pair<int, int>>{{start - 1, start + width(cut.substr(10)) + 1}}));
}

TEST_F(FilterGrids, RangesAreClampedIntoTheTextAndBehindTheOneBefore) {
    // Before the text, overlapping the one before, reversed, and past the end.
    show({{L"Alpha Beta", {{-5, 2}, {1, 4}, {8, 6}, {9, 99}}}});
    const std::vector<std::uint32_t> top = line(1);
    // {-5, 2} becomes {0, 2}, Al. {1, 4} overlaps it and begins at 2 instead, ph. {8, 6} is empty
    // but still splits the plain text at 8, so a_at adds "a Be" and "t" separately. {9, 99} ends
    // with the text and leaves the last a.
    const int alph = width(L"Al") + width(L"ph");
    // Matched: Al, ph, then the last a; the reversed range is empty.
    const int a_at = alph + width(L"a Be") + width(L"t");
    // The boxes of Al and ph each reach one pixel into the other, so they show as one run.
    EXPECT_EQ(runs(top, yellow), (std::vector<std::pair<int, int>>{{0, alph + 1}, {a_at - 1, a_at + width(L"a") + 1}}));
}

TEST_F(FilterGrids, WithoutARowSourceNothingButTheBackgroundIsPainted) {
    // No show() before this: the grid has no source at all and must get through a refresh and a
    // paint like that.
    grid.refresh();
    EXPECT_EQ(grid.get_row_count(), 0);
    const std::vector<std::uint32_t> top = line(1);
    EXPECT_EQ(runs(top, back), (std::vector<std::pair<int, int>>{{0, 200}}));
}

TEST_F(FilterGrids, KeysWithoutASelectedRowMoveTheView) {
    // Twelve rows with five to a page put the last possible top row at 7.
    show(std::vector<TestRows::Row>(12, TestRows::Row{L"Row", {}}));
    ASSERT_EQ(grid.get_page(), 5);
    // With nothing selected the arrow keys scroll by a page: 0 to 5, then to 7 instead of 10, and
    // back up to 2.
    EXPECT_TRUE(grid.on_key_down(skinner::key_down));
    EXPECT_EQ(grid.get_top_row(), 5);
    EXPECT_EQ(grid.get_selected_row(), -1);
    EXPECT_TRUE(grid.on_key_down(skinner::key_down));
    EXPECT_EQ(grid.get_top_row(), 7);
    EXPECT_TRUE(grid.on_key_down(skinner::key_up));
    EXPECT_EQ(grid.get_top_row(), 2);
    // The top visible row.
    EXPECT_TRUE(grid.on_key_down(skinner::key_right));
    EXPECT_EQ(grid.get_selected_row(), 2);
    EXPECT_TRUE(grid.on_key_down(skinner::key_down));
    EXPECT_EQ(grid.get_selected_row(), 3);
    // Left drops the selection, so that Enter below has to pick the top visible row again, which
    // is still 2.
    EXPECT_TRUE(grid.on_key_down(skinner::key_left));
    EXPECT_EQ(grid.get_selected_row(), -1);
    EXPECT_TRUE(grid.on_key_down(skinner::key_enter_code));
    EXPECT_EQ(grid.get_selected_row(), 2);
}

TEST_F(FilterGrids, AnEmptyListSelectsNothing) {
    // Here a source is attached but has no rows, unlike the test without a source.
    show({});
    for (int key : {skinner::key_right, skinner::key_enter_code}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(grid.on_key_down(key));
        EXPECT_EQ(grid.get_selected_row(), -1);
    }
    // Releasing Enter after a press that selected nothing must also pass without trouble.
    grid.on_key_up(skinner::key_enter_code);
}

TEST_F(FilterGrids, TheSameRowSourceAgainChangesNothing) {
    show({{L"A", {}}, {L"B", {}}, {L"C", {}}, {L"D", {}}, {L"E", {}}, {L"F", {}}, {L"G", {}}, {L"H", {}}});
    // Eight rows and a page of five allow a top row up to 3, so 2 is kept and a refresh that went
    // back to the top would show.
    grid.scroll_to_row(2);
    { BackBuffer painted(form); }
    ASSERT_EQ(form.get_impl().get_dirty_size(), skinner::Point(0, 0));
    grid.set_filter(&rows);
    EXPECT_EQ(grid.get_filter(), &rows);
    EXPECT_EQ(grid.get_top_row(), 2);
    EXPECT_EQ(form.get_impl().get_dirty_size(), skinner::Point(0, 0)) << "refreshed and repainted";
}

TEST(GridReports, AColumnCountChangedWithoutARefreshIsFatalAtThePaint) {
    OnDevice device(device::Profile::smartphone());
    TestSkin skin("grids.txt");
    // The report is expected from a child program, apart from the test's own process. The quotes
    // keep a skin path with blanks a single argument.
    expect_fatal_report(L"grid_child.exe", L"\"" + skin.path + L"\"", L"ControlGrid::Painter::paint",
                        L"Number of items in grid List had changed, but no refresh was called");
}
