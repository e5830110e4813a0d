#pragma once

#include "skinner/drawing/Point.h"

namespace skinner {

// What a grid's selection and highlight are and how keys and the stylus
// move them. Every grid derives from it virtually, and so does the one
// strategy class a concrete grid also derives from: the concrete grid
// answers the counts, the grid the notifications and the scrolling, the
// strategy the selection. Columns and rows of -1 stand for none.
class GridSelectionStrategy {
public:
    struct Cell {
        int column = -1;
        int row = -1;
    };

    virtual ~GridSelectionStrategy() = default;

    virtual int get_row_count() = 0;
    virtual int get_column_count() = 0;

    virtual bool is_selected(int column, int row) = 0;
    virtual void on_cell_down(int column, int row, const Point& offset, const Point& point) = 0;
    virtual void on_cell_drag(int column, int row, const Point& offset, const Point& point) = 0;
    virtual void on_cell_up(int column, int row, const Point& offset, const Point& point) = 0;
    // A tap-and-hold on a cell began, and ended.
    virtual void on_cell_context_down(int column, int row) = 0;
    virtual void on_cell_context_up(int column, int row) = 0;
    // The count rows after row at were inserted, or removed.
    virtual void on_rows_inserted(int, int) {}
    virtual void on_rows_removed(int, int) {}
    virtual void set_highlight(int column, int row) = 0;
    virtual bool is_highlighted(int column, int row) = 0;
    virtual int get_highlight_column() = 0;
    virtual int get_highlight_row() = 0;
    virtual Cell get_selection() = 0;
    virtual bool on_key(int key) = 0;

    virtual void notify_selection_changed() = 0;
    virtual void notify_highlight_changed() = 0;
    virtual void ensure_column_visible(int column) = 0;
    virtual void ensure_row_visible(int row) = 0;
};

}
