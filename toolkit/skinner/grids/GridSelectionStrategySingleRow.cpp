/*
 * Moves a one-row selection in answer to stylus, keyboard and row-change events. The handlers
 * settle on a row and pass it to set_selected_row, which stores it, notifies and then scrolls.
 * Stylus rows outside the grid are ignored, so a drag past the last row keeps the selection.
 */
#include "skinner/grids/GridSelectionStrategySingleRow.h"

#include "skinner/platform/Platform.h"

namespace skinner {

void GridSelectionStrategySingleRow::select_existing(int row) {
    if (row >= 0 && row < get_row_count()) set_selected_row(row);
}

void GridSelectionStrategySingleRow::on_cell_down(int, int row, const Point&, const Point&) { select_existing(row); }
void GridSelectionStrategySingleRow::on_cell_drag(int, int row, const Point&, const Point&) { select_existing(row); }
void GridSelectionStrategySingleRow::on_cell_context_down(int, int row) { select_existing(row); }

// The selection follows its item: a row after at shifts by count, while row at itself stays. With
// at -1 rows go in before row 0, and an empty selection of -1 still stays -1.
void GridSelectionStrategySingleRow::on_rows_inserted(int at, int count) {
    if (selected_row_ > at) set_selected_row(selected_row_ + count);
}

// The rows at + 1 to at + count go. With at 2 and count 3, a selected row 6 becomes 3, row 4
// becomes -1 and row 2 stays.
void GridSelectionStrategySingleRow::on_rows_removed(int at, int count) {
    if (selected_row_ > at + count)
        set_selected_row(selected_row_ - count);
    else if (selected_row_ > at)
        set_selected_row(-1);
}

void GridSelectionStrategySingleRow::set_selected_row(int row) {
    if (row == selected_row_) return;
    selected_row_ = row;
    notify_selection_changed();
    if (row >= 0 && row < get_row_count()) ensure_row_visible(row);
}

bool GridSelectionStrategySingleRow::on_key(int key) {
    const int rows = get_row_count();
    if (rows == 0) return false;
    int row = selected_row_;
    switch (key) {
    case key_up:
    case key_page_up:
        if (row == 0) return false;
        // With nothing selected, Up starts at row 0 just as Down does.
        row = row == -1 ? 0 : row - 1;
        break;
    case key_down:
    case key_page_down:
        if (row >= rows - 1) return false;
        row = row == -1 ? 0 : row + 1;
        break;
    case key_home:
        row = 0;
        break;
    case key_end:
        row = rows - 1;
        break;
    default:
        return false;
    }
    set_selected_row(row);
    // The stylus highlight goes.
    set_highlight(0, -1);
    // Needed although set_selected_row scrolls too: that returns early for an unchanged row, as
    // with Home on row 0.
    ensure_row_visible(selected_row_);
    return true;
}

}
