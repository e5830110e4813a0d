/*
 * Splits a panel's rectangle into a client area for the content and strips for up to two scroll
 * bars. Margins and bar thickness come from the skin, layout_content decides which bars are needed
 * and stores the client rectangle, and place_scrollbars puts the bars beside that stored
 * rectangle. So after a move or a resize layout_content has to run before place_scrollbars.
 */
#include "skinner/controls/ControlPanelAutoScroll.h"

namespace skinner {

ControlPanelAutoScroll::ControlPanelAutoScroll(Container* parent, const std::wstring& id, PropertySource source)
    : ControlPanel(parent, id, source) {
    const bool reads = source != SOURCE_NONE;
    vertical_ = std::make_unique<ControlScrollBar>(&get_inner(), reads ? get_string_property(L"KindScroll", L"") : L"",
                                                   SOURCE_STYLE);
    horizontal_ = std::make_unique<ControlScrollBar>(
        &get_inner(), reads ? get_string_property(L"KindHScroll", L"") : L"", SOURCE_STYLE);
    vertical_->set_want_focus(false);
    horizontal_->set_want_focus(false);
    // Not load_properties, which would also run the base class's loading again.
    read_properties();
}

// The bars go before the panel and its container.
ControlPanelAutoScroll::~ControlPanelAutoScroll() {
    horizontal_.reset();
    vertical_.reset();
}

void ControlPanelAutoScroll::read_properties() {
    if (get_source() == SOURCE_NONE) return;
    scroll_width_ = get_metric_property(L"ScrollWidth", 0);
    // The height falls back to the width, and each maximum below to its minimum, so the fallback
    // has to be read first.
    scroll_height_ = get_metric_property(L"ScrollHeight", scroll_width_);
    border_min_ = get_point_property(L"BorderMin", Point());
    border_max_ = get_point_property(L"BorderMax", border_min_);
    scroll_border_min_ = get_point_property(L"ScrollBorderMin", Point());
    scroll_border_max_ = get_point_property(L"ScrollBorderMax", scroll_border_min_);
}

void ControlPanelAutoScroll::load_properties() {
    ControlPanel::load_properties();
    read_properties();
}

void ControlPanelAutoScroll::layout_content(Control* content, const Point& content_size) {
    const Point& position = get_position();
    const Point& size = get_size();
    client_origin_ = position + border_min_;
    client_size_ = size - border_min_ - border_max_;
    bool vertical = false, horizontal = false;
    if (content_size.y > client_size_.y) {
        vertical = true;
        client_size_.x -= scroll_border_min_.x + scroll_border_max_.x + scroll_width_;
    }
    // Tested against the width the vertical bar has left. With a 100 by 100 area, bars 10 thick
    // and no bar borders, a content of 95 by 120 needs the vertical bar, and 95 no longer fits
    // into 90, so it gets both.
    if (content_size.x > client_size_.x) {
        horizontal = true;
        client_size_.y -= scroll_border_min_.y + scroll_border_max_.y + scroll_height_;
    }
    // The horizontal bar may make the content taller than what is left.
    if (!vertical && content_size.y > client_size_.y) {
        vertical = true;
        client_size_.x -= scroll_border_min_.x + scroll_border_max_.x + scroll_width_;
    }
    content->set_rect(client_origin_, client_size_);
    vertical_->set_visible(vertical);
    horizontal_->set_visible(horizontal);
}

void ControlPanelAutoScroll::place_scrollbars() {
    const Point& c = client_origin_;
    const Point& s = client_size_;
    // Starts at the client area's right edge and takes its length from the client height, so it
    // ends above the horizontal bar's strip.
    vertical_->set_rect(Point(c.x + s.x + scroll_border_min_.x, c.y + scroll_border_min_.y),
                        Point(scroll_width_, s.y - scroll_border_min_.y - scroll_border_max_.y));
    horizontal_->set_rect(Point(c.x + scroll_border_min_.x, c.y + s.y + scroll_border_min_.y),
                          Point(s.x - scroll_border_min_.x - scroll_border_max_.x, scroll_height_));
}

}
