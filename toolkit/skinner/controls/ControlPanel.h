#pragma once

#include <string>

#include "skinner/controls/Container.h"
#include "skinner/controls/Control.h"
#include "skinner/pictures/Picture.h"

namespace skinner {

class Properties;

// A control that holds controls: an embedded container whose section is the
// skin form named by "FormTemplate", laid out against the panel's rectangle
// and painted over its "Background". Everything the panel receives goes on
// to the container, and the container's events come to the panel first.
class ControlPanel : public Control {
public:
    // Without a skin of its own the panel uses its parent's.
    ControlPanel(Container* parent, const std::wstring& id, PropertySource source, Properties* skin = nullptr);
    ~ControlPanel() override;

    // A control inside took the focus: so does the panel, up to the form.
    void on_child_focused() override;
    bool on_window_activated() override;
    void on_set_focus() override;
    void on_kill_focus() override;
    void on_visible_changed(bool visible) override;
    bool wants_gestures(const Point& point) const override;
    void on_enabled_changed(bool enabled) override;
    void paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) override;
    // A panel without a background is hit only through its children.
    bool hit_test(const Point& point) const override;
    void on_mouse_move(const Point& point) override;
    void on_mouse_leave() override;
    void on_button_down(const Point& point, bool double_click) override;
    void on_button_up(const Point& point, bool double_click) override;
    void on_context_down(const Point& point, bool flag) override;
    void on_context_up(const Point& point, bool flag) override;
    void on_button3_down(const Point& point, bool flag) override;
    void on_button3_up(const Point& point, bool flag) override;
    void on_mouse_wheel(const Point& point, int steps) override;
    bool on_text(const std::wstring& text) override;
    bool on_key_down(int key) override;
    bool on_key_up(int key) override;
    void on_form_timer(int timer_id) override;
    // Lays out the children also when the rectangle stays.
    void set_rect(const Point& position, const Point& size) override;
    Point get_min_size() const override;
    void load_properties() override;

    // The panel's "Background", replaced by the template's when it names one.
    void read_background();
    const Picture& get_background() const { return background_; }

protected:
    // For panels that place their inner parts themselves.
    void set_rect_no_layout(const Point& position, const Point& size);
    Container& get_inner() { return container_; }
    const Container& get_inner() const { return container_; }

private:
    std::wstring read_template() const;

    Container container_;
    Picture background_;
};

}
