/*
 * Supplies the grid tests with a grid and a row source whose contents are plain public fields.
 * TestGrid answers the grid's questions about size from these fields and records paint calls and
 * events instead of drawing or acting on them. A test sets the fields, calls refresh() so that the
 * layout takes them up, lets the form paint or sends input, and then compares the records.
 * TestRows does the same job for the filtering grid.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "skinner/grids/ControlGrid.h"
#include "skinner/grids/ControlGridFilter.h"
#include "skinner/grids/GridSelectionStrategySingleRow.h"

namespace grid_test {

using skinner::Point;

// One cell as the grid asked for it to be painted.
struct PaintedCell {
    int column;
    // -1 for a header cell.
    int row;
    Point position;
    Point size;
    bool selected;
    bool highlighted;
};

// A grid of rows and columns set by the test, writing what reaches it into
// a journal.
class TestGrid : public skinner::ControlGrid, public skinner::GridSelectionStrategySingleRow {
public:
    explicit TestGrid(skinner::Container* parent, const std::wstring& id = L"List")
        : ControlGrid(parent, id, skinner::SOURCE_FORM) {}

    int get_row_count() override { return rows; }
    int get_column_count() override { return static_cast<int>(widths.size()); }
    // A positive width is in pixels, a negative one is a weight: -2 gets twice the share of -1 in
    // what the fixed columns leave.
    int get_column_width(int column) override { return widths[column]; }
    int get_header_height() override { return header; }
    int get_indent(int) override { return indent; }

    void paint_cell(int column, int row, skinner::Canvas&, const Point& position, const Point& size, bool selected,
                    bool highlighted) override {
        // Paints nothing. The records pile up over repaints, so a test clears them before the
        // paint it wants to look at.
        painted.push_back({column, row, position, size, selected, highlighted});
    }
    void paint_header_cell(int column, skinner::Canvas&, const Point& position, const Point& size) override {
        painted_headers.push_back({column, -1, position, size, false, false});
    }
    void on_indent_click(const CellEvent& event) override { note(L"indent", event); }
    void on_item_click(skinner::Control*, const CellEvent& event) override { note(L"click", event); }
    void on_item_context(skinner::Control*, const CellEvent& event) override { note(L"context", event); }
    void on_header_click(skinner::Control*, const HeaderEvent& event) override {
        journal.push_back(L"header " + std::to_wstring(event.column));
    }
    void on_header_context(skinner::Control*, const HeaderEvent& event) override {
        // Begins with the word header as well, so a search for that prefix finds both kinds of
        // entry.
        journal.push_back(L"header context " + std::to_wstring(event.column));
    }
    void on_selection_changed(skinner::Control*) override { journal.push_back(L"selection"); }
    void on_highlight_changed(skinner::Control*) override { journal.push_back(L"highlight"); }

    int rows = 0;
    std::vector<int> widths{-1};
    int header = 0;
    // The same for each row and not part of the layout a test sets, so it stays until it is
    // changed.
    int indent = 0;
    std::vector<PaintedCell> painted;
    std::vector<PaintedCell> painted_headers;
    std::vector<std::wstring> journal;

private:
    void note(const std::wstring& what, const CellEvent& event) {
        // A click at 30,25 on rows 20 high gives "click 0 1 at 30 25 offset 30 5": column, row,
        // the point, and the point within the cell.
        journal.push_back(what + L" " + std::to_wstring(event.column) + L" " + std::to_wstring(event.row) + L" at " +
                          skinner::to_text(event.point) + L" offset " + skinner::to_text(event.offset));
    }
};

// Rows of fixed texts and ranges.
class TestRows : public skinner::ControlGridFilter::Filter {
public:
    struct Row {
        std::wstring text;
        std::vector<std::pair<int, int>> ranges;
    };

    // Ignores the column and replaces whatever ranges held. The row must be below get_count().
    std::wstring get_item(int, int row, std::vector<std::pair<int, int>>& ranges) override {
        ranges = rows[row].ranges;
        return rows[row].text;
    }
    int get_count() override { return static_cast<int>(rows.size()); }

    std::vector<Row> rows;
};

}
