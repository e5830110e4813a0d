#pragma once

#include <string>

#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlPanel.h"

namespace skinner {

// A skinned scroll bar along one axis: a line-back and a line-forward
// button, the page areas before and after the thumb, and the thumb, laid out
// from the range, the page and the position. The stylus pages, steps with
// auto-repeat and drags the thumb; every change of the position is reported
// up the listener chain. Its buttons never take the focus.
class ControlScrollBar : public ControlPanel {
public:
    // One of the five parts; it steps its bar at the press and, held, again
    // and again, and never raises a click.
    class Button : public ControlButton {
    public:
        Button(Container* container, const std::wstring& style, ControlScrollBar* owner, double repeat_interval);

        void on_mouse_move(const Point& point) override;
        void on_button_down(const Point& point, bool double_click) override;
        void on_button_up(const Point& point, bool double_click) override;
        void on_tick() override;
        void on_click(const ClickEvent&) override {}

    private:
        ControlScrollBar* owner_;
        // Where the stylus went down, from the button's position.
        Point grab_offset_;
        double repeat_interval_;
        // Ticks left before the first repeat.
        int repeat_count_ = 0;
    };

    ControlScrollBar(Container* parent, const std::wstring& style, PropertySource source);
    ~ControlScrollBar() override;

    // Places the five buttons; the anchors of the inner container play no part.
    void set_rect(const Point& position, const Point& size) override;
    // The range, the page and the position stay.
    void load_properties() override;

    // Raises on_position_changed for the bar.
    virtual void notify_position_changed();

    // Clamped into the range less the page; a new position is reported, then
    // the buttons move; the same one lays out only when asked.
    void set_position(int position, bool relayout);
    void set_position(int position) { set_position(position, false); }
    void set_range(int min, int max);
    void set_page(int page);
    int get_page() const { return page_; }
    int get_position_value() const { return position_; }
    int get_min() const { return min_; }
    int get_max() const { return max_; }
    bool is_vertical() const { return vertical_; }

    // The line buttons by a line, the page areas by a page.
    void step(Button* button);
    // Only the thumb: the point is where its top-left corner would go.
    void drag_thumb(Button* button, const Point& point);
    // Along the axis, the length left for the thumb's travel.
    Point track_length() const;

    Button& get_line_back() { return line_back_; }
    Button& get_line_forward() { return line_forward_; }
    Button& get_page_before() { return page_before_; }
    Button& get_page_after() { return page_after_; }
    Button& get_thumb() { return thumb_; }

private:
    void read_properties();
    void layout_buttons();
    int thumb_border() const;

    Point min_button_size_;
    Point max_button_size_;
    Point thumb_size_;
    Button line_back_;
    Button line_forward_;
    Button page_before_;
    Button page_after_;
    Button thumb_;
    int min_ = 0;
    int max_ = 0;
    int page_ = 1;
    const int line_ = 1;
    int position_ = 0;
    bool vertical_ = false;
};

}
