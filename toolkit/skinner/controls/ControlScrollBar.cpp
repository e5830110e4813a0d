/*
 * Turns presses and drags on five buttons into one position, and that position back into the
 * buttons' rectangles. A Button hands its press and its timer ticks to the owner's step and its
 * moves to drag_thumb; both end in set_position, which keeps the value in range, reports a change
 * and has the buttons laid out again. The layout and the drag use the same travel length and must
 * stay each other's inverse.
 */
#include "skinner/controls/ControlScrollBar.h"

#include <algorithm>

namespace skinner {

namespace {

const double repeat_seconds = 0.1;
// Ticks of the held press before the first repeat.
const int repeat_delay_ticks = 5;

// A point of a bar written along and across its axis.
struct Axis {
    // Chooses the coordinate that runs along the bar: when true, the point (8, 50) is 50 along and
    // 8 across, and make(50, 8) gives it back.
    bool vertical;
    int along(const Point& p) const { return vertical ? p.y : p.x; }
    int across(const Point& p) const { return vertical ? p.x : p.y; }
    Point make(int along, int across) const { return vertical ? Point(across, along) : Point(along, across); }
};

}

ControlScrollBar::Button::Button(Container* container, const std::wstring& style, ControlScrollBar* owner,
                                 double repeat_interval)
    : ControlButton(container, style, SOURCE_STYLE), owner_(owner), repeat_interval_(repeat_interval) {
    ControlButton::set_want_focus(false);
}

void ControlScrollBar::Button::on_button_down(const Point& point, bool double_click) {
    if (repeat_interval_ != 0.0) {
        repeat_count_ = repeat_delay_ticks;
        start_timer(repeat_interval_);
    }
    // Taken before the step, which can move this very button under the stylus.
    grab_offset_ = point - get_position();
    owner_->step(this);
    ControlButton::on_button_down(point, double_click);
}

void ControlScrollBar::Button::on_tick() {
    if (!is_pressed()) return;
    --repeat_count_;
    // The count starts at 5 and is tested after the decrement, so the sixth tick is the first to
    // step, and each later one steps again while the button is enabled.
    if (repeat_count_ < 0 && is_enabled()) owner_->step(this);
}

void ControlScrollBar::Button::on_button_up(const Point& point, bool double_click) {
    stop_timer();
    ControlButton::on_button_up(point, double_click);
}

void ControlScrollBar::Button::on_mouse_move(const Point& point) {
    ControlButton::on_mouse_move(point);
    // Taking off the grab offset keeps the thumb from jumping to the stylus: pressed 4 below its
    // top and moved to 60, it asks for 56. The other four parts call this too, and the bar ignores
    // them.
    if (is_pressed()) owner_->drag_thumb(this, point - grab_offset_);
}

ControlScrollBar::ControlScrollBar(Container* parent, const std::wstring& style, PropertySource source)
    : ControlPanel(parent, style, source),
      line_back_(&get_inner(), get_string_property(L"KindMin", L""), this, repeat_seconds),
      line_forward_(&get_inner(), get_string_property(L"KindMax", L""), this, repeat_seconds),
      page_before_(&get_inner(), get_string_property(L"KindSpace", L""), this, repeat_seconds),
      page_after_(&get_inner(), get_string_property(L"KindSpace", L""), this, repeat_seconds),
      thumb_(&get_inner(), get_string_property(L"KindTrack", L""), this, repeat_seconds) {
    read_properties();
    update_rect();
}

ControlScrollBar::~ControlScrollBar() = default;

void ControlScrollBar::read_properties() {
    if (get_source() != SOURCE_NONE) {
        vertical_ = get_int_property(L"Vertical", 0) != 0;
        const int min_size = get_metric_property(L"MinButtonSize", 0);
        // Both coordinates get the size because either may be the one along the axis;
        // layout_buttons replaces the other with the bar's thickness.
        min_button_size_ = Point(min_size, min_size);
        const int max_size = get_metric_property(L"MaxButtonSize", 0);
        max_button_size_ = Point(max_size, max_size);
        // Code sets these; a skin that names them is told.
        check_unsupported_int(L"Min");
        check_unsupported_int(L"Max");
        check_unsupported_int(L"Page");
    }
    // Lays out even when the position stays, since the orientation or the button sizes may be new.
    set_position(position_, true);
}

void ControlScrollBar::load_properties() {
    ControlPanel::load_properties();
    read_properties();
}

void ControlScrollBar::notify_position_changed() { on_position_changed(this); }

// The bounds are put right in this order so that the last clamp has a valid interval: max not
// below min, then the page between 0 and the range. With a range of 0 to 100 and a page of 20, a
// request for 95 ends at 80. The reduced page is stored and does not grow back with the range, so
// on a new bar, whose range is empty, set_range goes before set_page.
void ControlScrollBar::set_position(int position, bool relayout) {
    if (max_ < min_) max_ = min_;
    if (page_ > max_ - min_) page_ = max_ - min_;
    if (page_ < 0) page_ = 0;
    const int clamped = std::min(std::max(position, min_), max_ - page_);
    if (clamped != position_) {
        // Stored before the report, so a listener reads the new value, and one that sets the same
        // value again causes no second report.
        position_ = clamped;
        notify_position_changed();
        update_rect();
    } else if (relayout) {
        update_rect();
    }
}

void ControlScrollBar::set_range(int min, int max) {
    if (min == min_ && max == max_) return;
    min_ = min;
    max_ = max;
    set_position(position_, true);
    invalidate();
}

void ControlScrollBar::set_page(int page) {
    if (page == page_) return;
    page_ = page;
    set_position(position_, true);
}

void ControlScrollBar::set_rect(const Point& position, const Point& size) {
    set_rect_no_layout(position, size);
    layout_buttons();
}

// The part of the track that the travel leaves out; the thumb keeps at least this length however
// small the page is.
int ControlScrollBar::thumb_border() const {
    const Axis axis{vertical_};
    return axis.along(thumb_.get_looks()[ButtonLooks::Normal].picture.get_border_size());
}

// Must match the travel in layout_buttons, or a dragged thumb would drift away from the stylus.
Point ControlScrollBar::track_length() const {
    const Axis axis{vertical_};
    const int length = axis.along(get_size()) - axis.along(min_button_size_) - axis.along(max_button_size_) - thumb_border();
    return axis.make(length, axis.across(get_size()));
}

void ControlScrollBar::layout_buttons() {
    const Axis axis{vertical_};
    const int start = axis.along(get_position()), across_start = axis.across(get_position());
    const int length = axis.along(get_size()), thickness = axis.across(get_size());
    Point back_position, forward_position, before_position, before_size, thumb_position, after_position, after_size;
    if (length > 0) {
        // These stand for an empty range: the thumb fills the whole track and both page areas have
        // no length.
        double fp = 0.0, fg = 1.0;
        if (max_ != min_) {
            fp = static_cast<double>(position_ - min_) / (max_ - min_);
            fg = static_cast<double>(page_) / (max_ - min_);
        }
        const int min_length = axis.along(min_button_size_), max_length = axis.along(max_button_size_);
        min_button_size_ = axis.make(min_length, thickness);
        max_button_size_ = axis.make(max_length, thickness);
        back_position = axis.make(start, across_start);
        forward_position = axis.make(start + length - max_length, across_start);
        const int track_begin = start + min_length, track_end = start + length - max_length;
        // Take a bar of length 110 at 0, with end buttons of 10 and a thumb border of 10: the
        // travel is 80. For a range of 0 to 100, page 25 and position 25, the thumb starts at 30,
        // the area after it is 40 long and starts at 60, and the thumb is 30 long: 20 for the page
        // and 10 for the border.
        const int travel = std::max(0, length - max_length - thumb_border() - min_length);
        const int thumb_top = static_cast<int>(travel * fp + track_begin);
        const int after_length = static_cast<int>((1.0 - fp - fg) * travel);
        before_position = axis.make(track_begin, across_start);
        before_size = axis.make(thumb_top - track_begin, thickness);
        after_position = axis.make(track_end - after_length, across_start);
        after_size = axis.make(after_length, thickness);
        thumb_position = axis.make(thumb_top, across_start);
        // The thumb takes what the two page areas leave, so rounding them down opens no gap in the
        // track.
        thumb_size_ = axis.make(track_end - after_length - thumb_top, thickness);
    }
    line_back_.set_rect(back_position, min_button_size_);
    line_forward_.set_rect(forward_position, max_button_size_);
    page_before_.set_rect(before_position, before_size);
    thumb_.set_rect(thumb_position, thumb_size_);
    page_after_.set_rect(after_position, after_size);
}

void ControlScrollBar::step(Button* button) {
    int delta = 0;
    if (button == &line_back_) delta = -line_;
    else if (button == &line_forward_) delta = line_;
    else if (button == &page_before_) delta = -page_;
    else if (button == &page_after_) delta = page_;
    else return;
    set_position(position_ + delta, false);
}

void ControlScrollBar::drag_thumb(Button* button, const Point& point) {
    if (button != &thumb_) return;
    const Axis axis{vertical_};
    const double travel = axis.along(track_length());
    double f = 0.0;
    // The inverse of the thumb's place in the layout: with the bar at 0, a first button of 10 and
    // a travel of 80, a point at 50 gives 0.5.
    if (travel != 0.0) f = (axis.along(point) - axis.along(min_button_size_) - axis.along(get_position())) / travel;
    f = std::max(std::min(f, 1.0), 0.0);
    // The fraction is of the whole range, and set_position takes the page off: at the far end of 0
    // to 100 with a page of 25, 100 becomes 75.
    set_position(min_ + static_cast<int>((max_ - min_) * f), false);
}

}
