/*
 * Lays out, paints and steers a scrollable grid whose cells are drawn by virtual methods. set_rect
 * turns the column widths into column_bounds_ and sets the ranges of both scroll bars; painting,
 * point lookup and cell_rect then combine those bounds with the bar positions. Painter receives
 * the pointer input, turns points into cells through column_at and row_at, and remembers where a
 * press began until its release. A held ENTER goes through long_press_ to open_cell_context, which
 * reports the selected cell by the same on_cell_context as a stylus press.
 */
#include "skinner/grids/ControlGrid.h"

#include <algorithm>
#include <cstdint>

#include "liba/Gluck.h"
#include "skinner/controls/ButtonLooks.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/platform/Platform.h"

namespace skinner {

namespace {

const double long_press_seconds = 0.5;
// Rows the wheel moves by one step.
const int wheel_rows = 3;

}

ControlGrid::Painter::Painter(ControlGrid& grid) : Control(&grid.get_inner(), L"", SOURCE_NONE), grid_(grid) {}

// Only the height decides: a point left or right of the painter still has a zone, so callers check
// the column separately.
ControlGrid::Painter::Zone ControlGrid::Painter::zone_at(const Point& point) const {
    const int y = point.y - get_position().y;
    if (y < 0) return none;
    if (y < grid_.get_header_height()) return header;
    if (y < get_size().y) return rows;
    return none;
}

// The qualified call skips virtual dispatch and asks the grid's Control part directly.
bool ControlGrid::Painter::wants_gestures(const Point& point) const { return grid_.Control::wants_gestures(point); }

void ControlGrid::Painter::paint(Canvas& canvas, const Point&, const Point&) {
    ClipGuard clip(canvas, get_position(), get_size());
    const int row_count = grid_.get_row_count();
    const int column_count = grid_.get_column_count();
    const int header_height = grid_.get_header_height();
    const int item_height = grid_.get_item_height(0);
    const std::vector<int>& bounds = grid_.column_bounds_;
    // n columns need n + 1 bounds, the last being the total width. A mismatch means the column
    // count changed after the last set_rect.
    if (static_cast<int>(bounds.size()) != column_count + 1) {
        liba::gluck(L"ControlGrid::Painter::paint",
                    L"Number of items in grid " + grid_.get_id() + L" had changed, but no refresh was called");
    }
    const Point& origin = get_position();
    const int left = origin.x - grid_.get_horizontal_position();
    for (int i = 0; i < column_count; ++i) {
        grid_.paint_header_cell(i, canvas, Point(left + bounds[i], origin.y),
                                Point(bounds[i + 1] - bounds[i], header_height));
    }
    // y is relative to the painter and starts below the header. The last row may be only partly in
    // view; it is still painted, and the clip cuts it.
    for (int r = grid_.get_top_row(), y = header_height; r < row_count && y < get_size().y; ++r, y += item_height) {
        for (int j = 0; j < column_count; ++j) {
            grid_.paint_cell(j, r, canvas, Point(left + bounds[j], origin.y + y),
                             Point(bounds[j + 1] - bounds[j], item_height), grid_.is_selected(j, r),
                             grid_.is_highlighted(j, r));
        }
    }
}

void ControlGrid::Painter::highlight_at(const Point& point) {
    Point offset;
    const int column = grid_.column_at(point, offset);
    const int row = grid_.row_at(point, offset);
    // row_at gives the top row for a point over the header, so without the zone test hovering the
    // header would highlight that row.
    if (zone_at(point) == rows)
        grid_.set_highlight(column, row);
    else
        grid_.set_highlight(-1, -1);
}

void ControlGrid::Painter::on_mouse_move(const Point& point) {
    highlight_at(point);
    // A drag belongs to the press, not to the current place: once it began in the rows it is
    // reported even when the point has left them, with column -1 or the row count as possible
    // values.
    if (down_zone_ != rows) return;
    Point offset;
    const int column = grid_.column_at(point, offset);
    const int row = grid_.row_at(point, offset);
    grid_.on_cell_drag(column, row, offset, point);
}

void ControlGrid::Painter::on_mouse_leave() { grid_.set_highlight(-1, -1); }

void ControlGrid::Painter::on_button_down(const Point& point, bool double_click) {
    Point offset;
    const int column = grid_.column_at(point, offset);
    const int row = grid_.row_at(point, offset);
    const bool row_exists = row >= 0 && row < grid_.get_row_count();
    // A press on the indent leaves down_zone_ unset, so its release gives neither on_cell_up nor a
    // click. offset.x is read only after column 0 was found, since column_at sets it only then.
    if (row_exists && column == 0 && offset.x < grid_.get_indent(row)) {
        grid_.on_indent_click(CellEvent{0, row, offset, point, double_click});
        return;
    }
    down_zone_ = zone_at(point);
    if (down_zone_ == rows) grid_.on_cell_down(column, row, offset, point);
}

void ControlGrid::Painter::on_button_up(const Point& point, bool double_click) {
    Point offset;
    const int column = grid_.column_at(point, offset);
    const int row = grid_.row_at(point, offset);
    const Zone zone = zone_at(point);
    const Zone old = down_zone_;
    // Cleared before any handler runs, so a handler already finds the press ended.
    down_zone_ = none;
    if (old == header && zone == header) grid_.on_header_cell_click(HeaderEvent{column, offset, point, double_click});
    if (old != rows) return;
    // Goes out wherever the release lands, so that each on_cell_down gets its on_cell_up. The
    // click below takes the cell under the release, which may differ from the pressed one.
    grid_.on_cell_up(column, row, offset, point);
    // Only rows that exist are clicked: a tap below the last row is none.
    if (zone == rows && row >= 0 && row < grid_.get_row_count())
        grid_.on_cell_click(CellEvent{column, row, offset, point, double_click});
}

void ControlGrid::Painter::on_context_down(const Point& point, bool) {
    Point offset;
    const int column = grid_.column_at(point, offset);
    const int row = grid_.row_at(point, offset);
    const bool row_exists = row >= 0 && row < grid_.get_row_count();
    // The indent opens no context, and context_pressed_ stays false so that the release is ignored
    // too.
    if (row_exists && column == 0 && offset.x < grid_.get_indent(row)) return;
    if (zone_at(point) != rows) return;
    context_pressed_ = true;
    grid_.on_cell_context_down(column, row);
}

void ControlGrid::Painter::on_context_up(const Point& point, bool double_click) {
    if (!context_pressed_) return;
    context_pressed_ = false;
    Point offset;
    const int column = grid_.column_at(point, offset);
    const int row = grid_.row_at(point, offset);
    grid_.on_cell_context_up(column, row);
    const Zone zone = zone_at(point);
    if (zone == header) grid_.on_header_cell_context(HeaderEvent{column, offset, point, double_click});
    if (zone == rows && row >= 0 && row < grid_.get_row_count())
        grid_.on_cell_context(CellEvent{column, row, offset, point, double_click});
}

void ControlGrid::Painter::on_mouse_wheel(const Point& point, int steps) {
    // Positive steps move towards the first row: one step at top row 10 scrolls to row 7.
    grid_.scroll_to_row(grid_.get_top_row() - wheel_rows * steps);
    // The rows moved under a pointer that stood still, so the highlight is looked up again.
    highlight_at(point);
}

// painter_ is declared last and so is built after the looks and the bounds; its parent, the inner
// control, comes from the base class, which is ready by then.
ControlGrid::ControlGrid(Container* parent, const std::wstring& id, PropertySource source)
    : ControlPanelAutoScroll(parent, id, source), long_press_(this), painter_(*this) {
    read_properties();
}

ControlGrid::~ControlGrid() = default;

// The order matters: item_normal_ is passed on to the selection, highlight and header looks,
// item_selection_ to the combined one, and normal_ to the other two pictures. Each must be read
// before it is passed on. Not virtual, so the constructor can call it.
void ControlGrid::read_properties() {
    item_height_ = get_metric_property(L"ItemHeight", 40);
    item_normal_ = read_look(*this, L"ItemNormal", nullptr);
    item_selection_ = read_look(*this, L"ItemSelection", &item_normal_);
    item_highlight_ = read_look(*this, L"ItemHighlight", &item_normal_);
    item_selection_highlight_ = read_look(*this, L"ItemSelectionHighlight", &item_selection_);
    header_normal_ = read_look(*this, L"HeaderNormal", &item_normal_);
    normal_ = get_picture_property(L"Normal", Picture());
    highlighted_ = get_picture_property(L"Highlighted", normal_);
    disabled_ = get_picture_property(L"Disabled", normal_);
}

void ControlGrid::load_properties() {
    ControlPanelAutoScroll::load_properties();
    read_properties();
}

const Look& ControlGrid::get_style(bool selected, bool highlighted) const {
    if (selected) return highlighted ? item_selection_highlight_ : item_selection_;
    return highlighted ? item_highlight_ : item_normal_;
}

void ControlGrid::set_item_font(const Font& font) {
    // The list holds pointers so that the assignment reaches the members and not copies.
    for (Look* look : {&item_normal_, &item_selection_, &item_highlight_, &item_selection_highlight_}) look->font = font;
}

const Look& ControlGrid::get_item_style(bool selected, bool highlighted, int, int) {
    return get_style(selected, highlighted);
}

void ControlGrid::on_cell_click(const CellEvent& event) { on_item_click(this, event); }
void ControlGrid::on_cell_context(const CellEvent& event) { on_item_context(this, event); }
void ControlGrid::on_header_cell_click(const HeaderEvent& event) { on_header_click(this, event); }
void ControlGrid::on_header_cell_context(const HeaderEvent& event) { on_header_context(this, event); }

void ControlGrid::notify_selection_changed() {
    on_selection_changed(this);
    invalidate();
}

void ControlGrid::notify_highlight_changed() {
    on_highlight_changed(this);
    invalidate();
}

void ControlGrid::on_position_changed(Control* sender) {
    // Scrolling needs a repaint but no layout, because the column bounds are in content
    // coordinates and do not depend on the scroll position.
    if (sender == &get_vertical_bar() || sender == &get_horizontal_bar()) invalidate();
    ControlPanelAutoScroll::on_position_changed(sender);
}

void ControlGrid::paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) {
    // Disabled wins over hovered. The picture is drawn before the base class paints, so it lies
    // behind the rest.
    const Picture& state = !is_enabled() ? disabled_ : is_hovered() ? highlighted_ : normal_;
    state.draw(canvas, get_position(), get_size());
    ControlPanelAutoScroll::paint(canvas, clip_position, clip_size);
}

bool ControlGrid::hit_test(const Point& point) const {
    if (ControlPanelAutoScroll::hit_test(point)) return true;
    // The same choice of picture as in paint, so that the grid is hit where its visible background
    // is not transparent.
    const Picture& state = !is_enabled() ? disabled_ : is_hovered() ? highlighted_ : normal_;
    return !state.is_transparent_at(point, get_position(), get_size());
}

bool ControlGrid::on_key_down(int key) {
    if (key == key_enter_code) {
        // Key repeats of a held ENTER neither restart the timer nor, once it
        // fired, start it again: one press opens one context.
        if (!enter_held_) long_press_.start(long_press_seconds);
        enter_held_ = true;
        // The container and the form see ENTER too.
        return false;
    }
    if (key == key_context) {
        open_cell_context();
        return true;
    }
    // A key the strategy does not use goes back unhandled, without a layout; a used one is
    // followed by a full refresh.
    if (!on_key(key)) return false;
    refresh();
    return true;
}

bool ControlGrid::on_key_up(int key) {
    if (key == key_enter_code) end_enter_press();
    return false;
}

// Flag and timer are reset together: a flag left set would keep the next ENTER from starting the
// timer. Besides the key's release, loss of focus, hiding and disabling come here, as the release
// may then go elsewhere.
void ControlGrid::end_enter_press() {
    enter_held_ = false;
    long_press_.stop();
}

void ControlGrid::on_kill_focus() {
    end_enter_press();
    ControlPanelAutoScroll::on_kill_focus();
}

void ControlGrid::on_visible_changed(bool visible) {
    if (!visible) end_enter_press();
    ControlPanelAutoScroll::on_visible_changed(visible);
}

void ControlGrid::on_enabled_changed(bool enabled) {
    if (!enabled) end_enter_press();
    ControlPanelAutoScroll::on_enabled_changed(enabled);
}

void ControlGrid::on_timer(liba::Timer&) { open_cell_context(); }

// Works in a fixed order: the column widths are asked, the painter is laid out, the free width is
// shared by the painter's resulting size, and the bars get their ranges last because they need the
// finished bounds.
void ControlGrid::set_rect(const Point& position, const Point& size) {
    set_rect_no_layout(position, size);
    const int row_count = get_row_count();
    const int column_count = get_column_count();
    const int item_height = get_item_height(0);
    const int header_height = get_header_height();

    std::vector<int> widths(static_cast<std::size_t>(std::max(0, column_count)));
    int fixed = 0, weights = 0, last_weighted = -1;
    for (int i = 0; i < column_count; ++i) {
        widths[i] = get_column_width(i);
        if (widths[i] >= 0) {
            fixed += widths[i];
        } else {
            weights += widths[i];
            last_weighted = i;
        }
    }
    // Weighted columns add nothing: they share what the fixed ones leave.
    layout_content(&painter_, Point(fixed, row_count * item_height + header_height));

    column_bounds_.assign(widths.size() + 1, 0);
    const int free = std::max(0, painter_.get_size().x - fixed);
    int remainder = free;
    for (int i = 0; i < column_count; ++i) {
        int width = widths[i];
        if (width < 0) {
            // The last weighted column takes what is left, so pixels lost to rounding down do not
            // leave a gap at the right.
            if (i == last_weighted) {
                width = remainder;
            } else {
                // Both weights are negative, so the quotient is positive; 64 bits keep the product
                // from overflowing. With a painter 300 wide and widths 100, -1, -2, free is 200
                // and weights -3: the second column gets 66, the last 134, and the bounds are 0,
                // 100, 166, 300.
                width = static_cast<int>(static_cast<std::int64_t>(width) * free / weights);
                remainder -= width;
            }
        }
        column_bounds_[i + 1] = column_bounds_[i] + width;
    }

    // Guards the division; with no item height the bars keep their former ranges and pages.
    if (item_height > 0) {
        bar(true).set_range(0, row_count);
        // The vertical bar counts rows, the horizontal one pixels. A painter 250 high with a
        // header of 30 and items of 40 has a page of 5 rows; the sixth, partly visible, does not
        // count.
        bar(true).set_page((painter_.get_size().y - header_height) / item_height);
        bar(false).set_range(0, column_bounds_.back());
        bar(false).set_page(painter_.get_size().x);
    }
    place_scrollbars();
}

void ControlGrid::refresh() {
    update_rect();
    invalidate();
}

int ControlGrid::get_top_row() const { return bar(true).get_position_value(); }
void ControlGrid::scroll_to_row(int row) { bar(true).set_position(row); }
int ControlGrid::get_page() const { return bar(true).get_page(); }
int ControlGrid::get_horizontal_position() const { return bar(false).get_position_value(); }

// Scrolls no further than needed. With top 4 and page 5, rows 4 to 8 are in view: row 9 scrolls to
// 5, row 3 to 3, and row 6 does nothing.
void ControlGrid::ensure_row_visible(int row) {
    const int top = get_top_row();
    const int page = get_page();
    if (row < top)
        scroll_to_row(row);
    else if (row >= top + page)
        scroll_to_row(row - page + 1);
}

void ControlGrid::ensure_column_visible(int column) {
    // Column i needs bounds i and i + 1, so a column unknown to the last layout is ignored.
    if (column < 0 || column + 1 >= static_cast<int>(column_bounds_.size())) return;
    const int left = column_bounds_[column];
    const int width = column_bounds_[column + 1] - left;
    const int painter_width = painter_.get_size().x;
    ControlScrollBar& sideways = bar(false);
    // A column from 150 to 300 in a painter 200 wide moves the position from 0 to 100, which puts
    // its right edge at the painter's.
    if (left + width - sideways.get_position_value() > painter_width) sideways.set_position(left + width - painter_width);
    // A column wider than the painter ends with its left edge in view.
    if (left - sideways.get_position_value() < 0) sideways.set_position(left);
}

int ControlGrid::divisor_height() { return std::max(1, get_item_height(0)); }

int ControlGrid::column_at(const Point& point, Point& offset) const {
    int x = point.x - painter_.get_position().x;
    if (x < 0) return -1;
    x += get_horizontal_position();
    for (std::size_t i = 0; i + 1 < column_bounds_.size(); ++i) {
        // The right edge belongs to the next column, and a column of width 0 is never found.
        if (column_bounds_[i] <= x && x < column_bounds_[i + 1]) {
            offset.x = x - column_bounds_[i];
            return static_cast<int>(i);
        }
    }
    return -1;
}

int ControlGrid::row_at(const Point& point, Point& offset) {
    const int y = point.y - painter_.get_position().y;
    const int header_height = get_header_height();
    const int item_height = divisor_height();
    const int top = get_top_row();
    // Over the header the top row is returned, and offset.y is then negative. With header 30, item
    // height 40 and top 4, y = 115 gives row 6 and offset 5.
    int row = y < header_height ? top : top + (y - header_height) / item_height;
    // The last row in view, even partly, so a drag below the painter does not run past it. The -1
    // stops a row that would begin just at the bottom edge from counting.
    const int last = std::max(0, top + (painter_.get_size().y - header_height - 1) / item_height);
    row = std::min(row, last);
    const int row_count = get_row_count();
    if (row >= row_count) return row_count;
    offset.y = y - item_height * (row - top) - header_height;
    return row;
}

void ControlGrid::cell_rect(int column, int row, Point& position, Point& size) {
    const Point& origin = painter_.get_position();
    const Point& area = painter_.get_size();
    const int header_height = get_header_height();
    const int item_height = get_item_height(0);
    // -1 before the first layout, when the bounds are empty; the first two branches then take
    // every column and nothing is indexed.
    const int column_count = static_cast<int>(column_bounds_.size()) - 1;
    size = Point(0, item_height);
    int x;
    if (column < 0) {
        x = 0;
    } else if (column > column_count) {
        x = area.x;
    } else {
        x = column_bounds_[column] - get_horizontal_position();
        // A column equal to the count is the right end of the content and keeps the width 0.
        if (column < column_count) size.x = column_bounds_[column + 1] - column_bounds_[column];
    }
    int y = (row - get_top_row()) * item_height + header_height;
    x = std::clamp(x, 0, std::max(0, area.x));
    y = y < header_height ? header_height : std::min(y, area.y - header_height);
    size.x = std::min(size.x, area.x - x);
    position = origin + Point(x, y);
}

void ControlGrid::open_cell_context() {
    const Cell selection = get_selection();
    // Only a row that exists has a context.
    if (selection.row < 0 || selection.row >= get_row_count()) return;
    Point position, size;
    cell_rect(selection.column, selection.row, position, size);
    const Point& origin = painter_.get_position();
    // Column -1 means that no single column is selected, and cell_rect gives it no width; the
    // point is then a fifth of the painter's width from its left edge, 60 pixels at 300. Otherwise
    // it is the middle of the cell.
    const int x = selection.column == -1 ? origin.x + painter_.get_size().x / 5 : position.x;
    const Point half = size / 2.0;
    on_cell_context(CellEvent{selection.column, selection.row, half, Point(x + half.x, position.y + half.y), false});
}

}
