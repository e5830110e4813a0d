// The result list of the shipped skin: rows and text after the user's font
// choice, the odd rows' look, what counts as a selection, and how matches
// are drawn.
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "ControlResultGrid.h"
#include "Document.h"
#include "skinner/drawing/FontDesc.h"
#include "skinner/forms/Form.h"
#include "skinner/skin/Properties.h"
#include "support/ProgramHost.h"
#include "toolkit/FormFixture.h"

namespace {

const std::wstring shipped_skin = std::wstring(TELVARO_PROGRAM_FOLDER) + L"/skins/default/Default.skin";

// The program's side on a Smartphone of that screen, with the shipped skin.
class ResultGrid : public ::testing::Test {
protected:
    // The screen reaches the simulated device here and the skin through make_grid, and nothing
    // links the two, so a test has to pass make_grid the same size its fixture was built with.
    explicit ResultGrid(const skinner::Point& screen = {240, 320}) : host_(device::Profile::smartphone(screen.x, screen.y)) {}

    // The shipped skin's result panel at that screen, the grid in it.
    std::unique_ptr<ControlResultGrid> make_grid(const skinner::Point& screen) {
        // A skin that fails to load gives null, which is why each test asserts on the pointer
        // before using it. The grid gets form_ as a raw pointer, so it must be gone before form_
        // is reset or make_grid runs again.
        if (!skin_.load_checked_skin(shipped_skin, screen, {})) return nullptr;
        form_ = std::make_unique<skinner::Form>(nullptr, &skin_, L"Result");
        return std::make_unique<ControlResultGrid>(form_.get(), L"Contacts");
    }

    // The order of these members matters: they are destroyed from the last up, so the form goes
    // before the skin it points to, and the simulated host outlives them all.
    ProgramHost host_;
    Document document_;
    skinner::Properties skin_;
    std::unique_ptr<skinner::Form> form_;
};

TEST_F(ResultGrid, RowsAndTextFollowTheFontChoice) {
    // At this screen both rows come out 4 pixels higher than the font size: 12 gives 16 and 22
    // gives 26.
    const struct {
        int font_size;
        skinner::Point screen;
        int row_height;
    } cases[] = {
        {12, {240, 320}, 16},
        {22, {240, 320}, 26},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font_size);
        // The choice is stored before make_grid, so the skin, form and grid are all built with it
        // in place.
        document_.settings.font_size = c.font_size;
        document_.settings.font_bold = true;
        std::unique_ptr<ControlResultGrid> grid = make_grid(c.screen);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->get_item_height(0), c.row_height);
        EXPECT_EQ(grid->get_item_height(7), c.row_height);
        EXPECT_EQ(grid->get_column_width(0), c.row_height) << "a square icon cell";
        EXPECT_EQ(grid->get_column_width(1), -1);
        for (bool selected : {false, true}) {
            const skinner::FontDesc font = grid->get_style(selected, false).font.desc();
            EXPECT_EQ(font.size(), c.font_size);
            EXPECT_TRUE(font.bold());
        }
        EXPECT_EQ(grid->get_style(false, false).font.desc().size(), grid->get_item_style(false, false, 0, 1).font.desc().size())
            << "the odd rows' look falls back on the new font";
        // The grid goes first because it was built on the form, and the form goes before the next
        // case loads skin_ again under it.
        grid.reset();
        form_.reset();
    }
}

class DoubledResultGrid : public ResultGrid {
protected:
    DoubledResultGrid() : ResultGrid({480, 640}) {}
};

TEST_F(DoubledResultGrid, RowsGrowWithTheSkinScale) {
    document_.settings.font_size = 12;
    std::unique_ptr<ControlResultGrid> grid = make_grid({480, 640});
    ASSERT_NE(grid, nullptr);
    // Twice the 16 pixels that the same font size gives on the 240 by 320 screen.
    EXPECT_EQ(grid->get_item_height(0), 32);
    EXPECT_EQ(grid->get_column_width(0), 32);
}

TEST_F(ResultGrid, OddRowsHaveTheirLookUnlessSelected) {
    std::unique_ptr<ControlResultGrid> grid = make_grid({240, 320});
    ASSERT_NE(grid, nullptr);
    // Looks are compared by address here, so the checks ask which look object is handed out, not
    // whether two looks have equal contents. The last argument is the row, counted from 0, so row
    // 1 is the first odd one.
    const skinner::Look& odd = grid->get_item_style(false, false, 0, 1);
    EXPECT_NE(&odd, &grid->get_style(false, false));
    EXPECT_EQ(&grid->get_item_style(false, true, 1, 3), &odd) << "a highlighted odd row keeps it";
    EXPECT_EQ(&grid->get_item_style(false, false, 0, 0), &grid->get_style(false, false));
    // Selection wins over the odd look: row 1 gets the plain selected style.
    EXPECT_EQ(&grid->get_item_style(true, false, 0, 1), &grid->get_style(true, false));
    EXPECT_EQ(&grid->get_item_style(false, true, 0, 2), &grid->get_style(false, true));
}

TEST_F(ResultGrid, ASelectionIsARowOfTheResults) {
    std::unique_ptr<ControlResultGrid> grid = make_grid({240, 320});
    ASSERT_NE(grid, nullptr);
    document_.results.clear();
    grid->refresh();
    EXPECT_FALSE(grid->has_selection());
    document_.results = {FilterResult{0, {}}, FilterResult{1, {}}};
    grid->refresh();
    grid->set_selected_row(1);
    EXPECT_TRUE(grid->has_selection());
    // There is no refresh after this on purpose. Row 1 stays selected while one result is left, so
    // has_selection has to compare the row with the current count: 1 is not below 1.
    document_.results.pop_back();
    EXPECT_FALSE(grid->has_selection()) << "the selected row is the row count now";
    document_.results.clear();
    grid->refresh();
}

// The letter boxes give every contact an empty match while no letter is
// typed: it draws as no match at all, while a letter's match has its box.
TEST_F(ResultGrid, AnEmptyMatchDrawsNothing) {
    for (const wchar_t* name : {L"Anna", L"Ben"}) {
        Contact contact;
        contact.id = static_cast<int>(document_.entries.size()) + 1;
        contact.firstname = name;
        document_.on_contact_created(document_.contact_manager, contact);
    }
    std::unique_ptr<ControlResultGrid> grid = make_grid({240, 320});
    ASSERT_NE(grid, nullptr);
    ShowWindow(form_->get_window(), SW_SHOW);
    const skinner::Point origin = grid->get_position(), size = grid->get_size();
    // Gives both rows the same spans, repaints and returns the pixels of those rows line by line.
    // The rectangle is fixed beforehand, so the returned vectors can be compared directly.
    const auto painted = [&](const Spans& spans) {
        document_.results = {FilterResult{0, spans}, FilterResult{1, spans}};
        grid->refresh();
        InvalidateRect(form_->get_window(), nullptr, FALSE);
        const form_test::BackBuffer buffer(*form_);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this lambda has to
        // return one. An unusable buffer fails the test and yields an empty vector.
        EXPECT_TRUE(buffer.valid());
        std::vector<std::uint32_t> pixels;
        if (!buffer.valid()) return pixels;
        // Stops at the grid's lower edge if two rows don't fit; rows of 16 pixels would give 32
        // lines.
        for (int y = origin.y; y < origin.y + std::min(size.y, 2 * grid->get_item_height(0)); ++y)
            for (int x = origin.x; x < origin.x + size.x; ++x) pixels.push_back(buffer.pixel(x, y));
        return pixels;
    };
    const std::vector<std::uint32_t> plain = painted({});
    EXPECT_EQ(painted({{0, 0}}), plain);
    // Guards the check above, which would also pass if matches were never drawn at all.
    EXPECT_NE(painted({{0, 1}}), plain) << "a match that is drawn";
    document_.results.clear();
    grid->refresh();
}

}
