#pragma once

#include <string>
#include <vector>

#include "liba/Timer.h"
#include "skinner/controls/ControlPanelAutoScroll.h"
#include "skinner/drawing/Look.h"
#include "skinner/grids/GridEvents.h"
#include "skinner/grids/GridSelectionStrategy.h"
#include "skinner/pictures/Picture.h"

namespace skinner {

// A scrollable list of rows and columns, the base of every list. A subclass
// gives the counts and draws the cells; the grid lays out fixed and weighted
// columns, scrolls by whole rows and by pixels sideways, paints the visible
// cells through its painter, turns stylus input into cell events and a held
// ENTER or the context key into a cell context event, and leaves selection
// and highlight to the strategy the concrete grid also derives from.
// The row count is asked afresh everywhere; only the column bounds are kept
// from the last layout, so owners call refresh when a count changes.
class ControlGrid : public ControlPanelAutoScroll, public virtual GridSelectionStrategy, public liba::Timer::Listener {
public:
    using CellEvent = skinner::CellEvent;
    using HeaderEvent = skinner::HeaderEvent;

    // The inner control that shows the header and the cells.
    class Painter : public Control {
    public:
        explicit Painter(ControlGrid& grid);

        // Which part of the painter a point is over.
        enum Zone { header = 0, rows = 1, none = 2 };
        Zone zone_at(const Point& point) const;

        // Takes the grid's flag.
        bool wants_gestures(const Point& point) const override;
        void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) override;
        void on_mouse_move(const Point& point) override;
        void on_mouse_leave() override;
        void on_button_down(const Point& point, bool double_click) override;
        void on_button_up(const Point& point, bool double_click) override;
        void on_context_down(const Point& point, bool double_click) override;
        void on_context_up(const Point& point, bool double_click) override;
        void on_mouse_wheel(const Point& point, int steps) override;

    private:
        void highlight_at(const Point& point);

        ControlGrid& grid_;
        Zone down_zone_ = none;
        bool context_pressed_ = false;
    };

    ControlGrid(Container* parent, const std::wstring& id, PropertySource source);
    ~ControlGrid() override;

    virtual void paint_cell(int column, int row, Canvas& canvas, const Point& position, const Point& size,
                            bool selected, bool highlighted) = 0;
    virtual void paint_header_cell(int, Canvas&, const Point&, const Point&) {}
    // Raise the Listener's item and header events.
    virtual void on_cell_click(const CellEvent& event);
    virtual void on_cell_context(const CellEvent& event);
    virtual void on_header_cell_click(const HeaderEvent& event);
    virtual void on_header_cell_context(const HeaderEvent& event);
    // The stylus went down on the indent at the start of column 0.
    virtual void on_indent_click(const CellEvent&) {}
    virtual int get_indent(int) { return 0; }
    // All rows have the height of row 0.
    virtual int get_item_height(int) { return item_height_; }
    // 0: no header row.
    virtual int get_header_height() { return 0; }
    // 0 or more: fixed pixels; negative: a weight sharing what the fixed
    // columns leave.
    virtual int get_column_width(int) { return -1; }
    virtual const Look& get_item_style(bool selected, bool highlighted, int column, int row);

    void on_position_changed(Control* sender) override;
    void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) override;
    bool hit_test(const Point& point) const override;
    // ENTER held for half a second opens the selected cell's context, once
    // per press however often the key repeats; the context key opens it at
    // once; other keys go to the strategy.
    bool on_key_down(int key) override;
    bool on_key_up(int key) override;
    // Losing the focus, hidden or disabled, a held ENTER opens nothing.
    void on_kill_focus() override;
    void on_visible_changed(bool visible) override;
    void on_enabled_changed(bool enabled) override;
    void set_rect(const Point& position, const Point& size) override;
    void load_properties() override;
    void on_timer(liba::Timer& timer) override;

    void notify_selection_changed() override;
    void notify_highlight_changed() override;
    void ensure_column_visible(int column) override;
    void ensure_row_visible(int row) override;

    using Control::get_style;
    const Look& get_style(bool selected, bool highlighted) const;
    // The font of every item look (the header keeps its own), for lists
    // whose text follows the user's font choice.
    virtual void set_item_font(const Font& font);
    // A layout at the current rectangle and a repaint, after a count changed.
    void refresh();
    int get_top_row() const;
    // Clamped by the scroll range.
    void scroll_to_row(int row);
    // The vertical scroll page: the whole rows that fit.
    int get_page() const;
    int get_horizontal_position() const;

    // Painter coordinates: the point less the painter's top-left corner.
    // -1 left of or beyond the columns; offset.x becomes the point's
    // distance from the column's left edge.
    int column_at(const Point& point, Point& offset) const;
    // The row count for a point below the last row, offset then untouched;
    // else offset.y becomes the distance from the row's top edge.
    int row_at(const Point& point, Point& offset);
    // Kept inside the painter, but for the height.
    void cell_rect(int column, int row, Point& position, Point& size);
    void open_cell_context();

    const std::vector<int>& get_column_bounds() const { return column_bounds_; }
    Painter& get_painter() { return painter_; }
    const liba::Timer& get_long_press_timer() const { return long_press_; }

private:
    void read_properties();
    // A held ENTER opens nothing more.
    void end_enter_press();
    // The item height where it divides: at least 1.
    int divisor_height();

    ControlScrollBar& bar(bool vertical) { return vertical ? get_vertical_bar() : get_horizontal_bar(); }
    const ControlScrollBar& bar(bool vertical) const { return vertical ? get_vertical_bar() : get_horizontal_bar(); }

    Picture normal_;
    Picture highlighted_;
    Picture disabled_;
    int item_height_ = 40;
    // The left edge of every column in content coordinates, then the total width.
    std::vector<int> column_bounds_;
    liba::Timer long_press_;
    // ENTER went down and has not come up since.
    bool enter_held_ = false;
    Look item_normal_;
    Look item_selection_;
    Look item_highlight_;
    Look item_selection_highlight_;
    Look header_normal_;
    Painter painter_;
};

}
