#pragma once

#include <string>
#include <utility>
#include <vector>

#include "skinner/grids/ControlGrid.h"
#include "skinner/grids/GridSelectionStrategySingleRow.h"

namespace skinner {

// The filtering grid: one column of rows taken from a row source, each
// row's text cut with an ellipsis when it does not fit and its matched
// ranges drawn in their own look over a box. One row is selected.
class ControlGridFilter : public ControlGrid, public GridSelectionStrategySingleRow {
public:
    // The grid's row source, not owned. get_item is asked only for rows below
    // get_count; the ranges are [start, end) positions in the text it returns,
    // in any order, not overlapping once sorted by start. After a change of
    // the count the grid's owner calls refresh.
    class Filter {
    public:
        virtual ~Filter() = default;
        virtual std::wstring get_item(int column, int row, std::vector<std::pair<int, int>>& ranges) = 0;
        virtual int get_count() = 0;
    };

    ControlGridFilter(Container* parent, const std::wstring& id, PropertySource source);
    ~ControlGridFilter() override;

    // With a row selected LEFT clears it; without, RIGHT and ENTER select
    // the top row when there are rows, and UP and DOWN move the view a page.
    bool on_key_down(int key) override;
    void load_properties() override;
    // The matched looks too.
    void set_item_font(const Font& font) override;
    void paint_cell(int column, int row, Canvas& canvas, const Point& position, const Point& size, bool selected,
                    bool highlighted) override;
    int get_row_count() override { return filter_ ? filter_->get_count() : 0; }
    int get_column_count() override { return 1; }

    // A new source lays the grid out again; the same one does nothing.
    void set_filter(Filter* filter);
    Filter* get_filter() const { return filter_; }

    // The text as a cell of that width shows it: whole when it fits, else
    // the longest prefix narrower than the width less two ellipses, then
    // the ellipsis.
    static std::wstring fit_text(const std::wstring& text, const Font& font, int width);
    // The same, measured on the canvas.
    static std::wstring fit_text(Canvas& canvas, const std::wstring& text, const Font& font, int width);

private:
    void read_properties();
    // One run of the text from x on; returns its width.
    static int draw_segment(Canvas& canvas, const std::wstring& text, int x, int start, int end, const Look& look,
                            const Point& position, const Point& size, bool box);

    Filter* filter_ = nullptr;
    Look item_filtered_;
    Look item_selection_filtered_;
};

}
