/*
 * Draws a list whose rows come from a Filter, with the matched parts of each text in a look of
 * their own. paint_cell asks the filter for the text and its ranges, cuts the text through
 * fit_text, then walks the sorted ranges and hands plain and matched runs in turn to draw_segment,
 * adding up the returned widths. on_key_down has two modes, by whether an existing row is
 * selected, and passes what it does not use to ControlGrid.
 */
#include "skinner/grids/ControlGridFilter.h"

#include <algorithm>

#include "skinner/controls/ButtonLooks.h"
#include "skinner/platform/Platform.h"

namespace skinner {

namespace {

const wchar_t ellipsis[] = L"\u2026";

// Finds the cut by halving; width_of lets both fit_text versions share the search. With characters
// and ellipsis 10 wide, 12 characters and width 100, the limit is 80: the search tries 6, 9, 7 and
// 8 and keeps 7, since 8 are not narrower than 80.
template <class WidthOf>
std::wstring cut(const std::wstring& text, int width, WidthOf width_of) {
    if (width_of(text) <= width) return text;
    const int limit = width - 2 * width_of(ellipsis);
    // Too narrow for any text: the ellipsis stands alone, even if it is itself wider than the
    // cell.
    if (limit <= 0) return ellipsis;
    // Prefix widths grow with the length: lo always fits, hi never does.
    std::size_t lo = 0, hi = text.size();
    for (;;) {
        const std::size_t mid = (lo + hi) / 2;
        if (width_of(text.substr(0, mid)) < limit) {
            // mid rounds down, so it equals lo once lo and hi are neighbours; without this exit
            // the loop would not end.
            if (lo == mid) break;
            lo = mid;
        } else {
            if (hi == mid) break;
            hi = mid;
        }
    }
    return text.substr(0, lo) + ellipsis;
}

}

ControlGridFilter::ControlGridFilter(Container* parent, const std::wstring& id, PropertySource source)
    : ControlGrid(parent, id, source) {
    read_properties();
}

ControlGridFilter::~ControlGridFilter() = default;

void ControlGridFilter::read_properties() {
    item_filtered_ = read_look(*this, L"ItemFiltered", &get_style(false, false));
    item_selection_filtered_ = read_look(*this, L"ItemSelectionFiltered", &item_filtered_);
}

void ControlGridFilter::load_properties() {
    // The base class goes first, because the filtered look is read with the grid's normal look as
    // its base.
    ControlGrid::load_properties();
    read_properties();
}

void ControlGridFilter::set_item_font(const Font& font) {
    ControlGrid::set_item_font(font);
    // paint_cell measures the cut with the row look's font alone, so the matched looks need the
    // same font for the drawn text to keep that width.
    item_filtered_.font = font;
    item_selection_filtered_.font = font;
}

void ControlGridFilter::set_filter(Filter* filter) {
    if (filter == filter_) return;
    // Stored before the refresh, as the layout asks the new source for its count. Null is allowed:
    // the grid then has no rows.
    filter_ = filter;
    refresh();
}

bool ControlGridFilter::on_key_down(int key) {
    const int rows = get_row_count();
    const int selected = get_selected_row();
    // A selected row past the end, after the count shrank, is treated as no selection.
    if (selected >= 0 && selected < rows) {
        if (key != key_left) return ControlGrid::on_key_down(key);
        set_selected_row(-1);
        return true;
    }
    switch (key) {
    case key_right:
    case key_enter_code:
        // An empty list has no row to select.
        if (rows == 0) break;
        set_selected_row(get_top_row());
        return true;
    case key_up:
        scroll_to_row(get_top_row() - get_page());
        return true;
    case key_down:
        scroll_to_row(get_top_row() + get_page());
        return true;
    default:
        break;
    }
    return ControlGrid::on_key_down(key);
}

std::wstring ControlGridFilter::fit_text(const std::wstring& text, const Font& font, int width) {
    return cut(text, width, [&](const std::wstring& part) { return font.measure(part).x; });
}

std::wstring ControlGridFilter::fit_text(Canvas& canvas, const std::wstring& text, const Font& font, int width) {
    return cut(text, width, [&](const std::wstring& part) { return font.measure(canvas, part).x; });
}

int ControlGridFilter::draw_segment(Canvas& canvas, const std::wstring& text, int x, int start, int end,
                                    const Look& look, const Point& position, const Point& size, bool box) {
    const int length = static_cast<int>(text.size());
    const int s = std::min(length, start);
    // Limits the run to the text and never lets it end before it starts; an empty run draws
    // nothing and moves x by 0.
    const int t = std::max(s, std::min(length, end));
    if (s == t) return 0;
    const std::wstring segment = text.substr(s, t - s);
    const int width = look.font.measure(canvas, segment).x;
    // One pixel wider than the text on each side, one shorter at top and bottom.
    if (box && width != 0) look.picture.draw(canvas, Point(position.x + x - 1, position.y + 1), Point(width + 2, size.y - 2));
    look.font.draw(canvas, look.color, segment, Point(position.x + x, position.y), Point(width, size.y), 0, 1);
    return width;
}

void ControlGridFilter::paint_cell(int column, int row, Canvas& canvas, const Point& position, const Point& size,
                                   bool selected, bool highlighted) {
    if (!filter_) return;
    const Look& style = get_item_style(selected, highlighted, column, row);
    style.picture.draw(canvas, position, size);
    std::vector<std::pair<int, int>> ranges;
    // The ranges refer to the uncut text, so they are clamped to the cut one below.
    const std::wstring text = fit_text(canvas, filter_->get_item(column, row, ranges), style.font, size.x);
    std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The stylus highlight does not change the matched look.
    const Look& matched = selected ? item_selection_filtered_ : item_filtered_;
    const int length = static_cast<int>(text.size());
    int x = 0, next = 0;
    // next is where the drawn text ends so far and never exceeds length, which keeps both clamps
    // valid. For 6 characters with ranges 1-3 and 4-6 the runs are 0-1 plain, 1-3 matched, 3-4
    // plain and 4-6 matched.
    for (auto [start, end] : ranges) {
        // Each range into the drawn text and behind the one before; one that
        // reaches past a cut covers the ellipsis.
        start = std::clamp(start, next, length);
        end = std::clamp(end, start, length);
        x += draw_segment(canvas, text, x, next, start, style, position, size, false);
        x += draw_segment(canvas, text, x, start, end, matched, position, size, true);
        next = end;
    }
    draw_segment(canvas, text, x, next, length, style, position, size, false);
}

}
