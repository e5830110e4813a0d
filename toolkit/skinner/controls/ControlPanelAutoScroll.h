#pragma once

#include <memory>
#include <string>

#include "skinner/controls/ControlPanel.h"
#include "skinner/controls/ControlScrollBar.h"

namespace skinner {

// A panel that shows a content larger than its inner area: the area inside
// its borders, which scroll bar is needed, and the bars along the right and
// bottom edges. The derived class says which control shows the content and
// how large the whole content is.
class ControlPanelAutoScroll : public ControlPanel {
public:
    ControlPanelAutoScroll(Container* parent, const std::wstring& id, PropertySource source);
    ~ControlPanelAutoScroll() override;

    void load_properties() override;

    // Places the content control in the client area and shows the bars it
    // needs; a panel smaller than its margins gives a negative client size.
    void layout_content(Control* content, const Point& content_size);
    // Along the client area of the last layout, shown or not.
    void place_scrollbars();

    const Point& get_client_origin() const { return client_origin_; }
    const Point& get_client_size() const { return client_size_; }
    // The bars are panels of the styles "KindScroll" and "KindHScroll",
    // children of the embedded container that refuse the focus.
    ControlScrollBar& get_vertical_bar() { return *vertical_; }
    ControlScrollBar& get_horizontal_bar() { return *horizontal_; }
    const ControlScrollBar& get_vertical_bar() const { return *vertical_; }
    const ControlScrollBar& get_horizontal_bar() const { return *horizontal_; }

private:
    void read_properties();

    Point client_origin_;
    Point client_size_;
    int scroll_width_ = 0;
    int scroll_height_ = 0;
    Point border_min_;
    Point border_max_;
    Point scroll_border_min_;
    Point scroll_border_max_;
    std::unique_ptr<ControlScrollBar> vertical_;
    std::unique_ptr<ControlScrollBar> horizontal_;
};

}
