#pragma once

#include "skinner/grids/GridSelectionStrategyWithHighlight.h"

namespace skinner {

// One selected row; whole rows are selected and highlighted, columns play
// no part. The grid never resets the selection when its rows change: its
// owner sets it again.
class GridSelectionStrategySingleRow : public GridSelectionStrategyWithHighlight {
public:
    bool is_selected(int, int row) override { return row == selected_row_; }
    // Select a row that exists.
    void on_cell_down(int column, int row, const Point& offset, const Point& point) override;
    void on_cell_drag(int column, int row, const Point& offset, const Point& point) override;
    void on_cell_up(int, int, const Point&, const Point&) override {}
    void on_cell_context_down(int column, int row) override;
    void on_cell_context_up(int, int) override {}
    void on_rows_inserted(int at, int count) override;
    void on_rows_removed(int at, int count) override;
    bool is_highlighted(int, int row) override { return row == get_highlight_row(); }
    Cell get_selection() override { return Cell{-1, selected_row_}; }
    // Up, Down, Page Up and Page Down move one row, Home and End to the ends.
    bool on_key(int key) override;

    // The same row again does nothing; -1 clears the selection. A row that
    // exists is scrolled into view.
    void set_selected_row(int row);
    int get_selected_row() const { return selected_row_; }

private:
    void select_existing(int row);

    int selected_row_ = -1;
};

}
