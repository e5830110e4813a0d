/*
 * Makes a container behave as a single control of its parent. Input, focus, visibility and
 * enabling go down to the inner container, while a focus taken by a child comes up through
 * on_child_focused. The rectangle is passed on unchanged, so panel and container share one
 * coordinate system and points need no shifting. The template's section decides both the children
 * and, where it names one, the background, so the container's section must be set before the
 * background is read.
 */
#include "skinner/controls/ControlPanel.h"

namespace skinner {

// The base class is built first, which lets read_template() use the panel's own properties while
// container_ is being initialised. parent is dereferenced here and must not be null.
ControlPanel::ControlPanel(Container* parent, const std::wstring& id, PropertySource source, Properties* skin)
    : Control(parent, id, source),
      container_(parent->get_form(), skin ? skin : parent->get_properties(), read_template(), SOURCE_FORM, this) {
    read_background();
    update_rect();
    container_.create_controls();
}

ControlPanel::~ControlPanel() = default;

std::wstring ControlPanel::read_template() const {
    return get_source() == SOURCE_NONE ? std::wstring() : get_string_property(L"FormTemplate", L"");
}

// The panel's own picture serves as the default for the template's: with A on the panel and B in
// the template the result is B, and with no entry in the template it stays A.
void ControlPanel::read_background() {
    if (get_source() != SOURCE_NONE) background_ = get_picture_property(L"Background", Picture());
    if (!container_.get_section().empty()) background_ = container_.get_picture_property(L"Background", background_);
}

void ControlPanel::on_child_focused() { set_focus(); }

bool ControlPanel::on_window_activated() { return container_.on_window_activated(); }

void ControlPanel::on_set_focus() {
    invalidate();
    container_.set_focus(true);
}

void ControlPanel::on_kill_focus() {
    container_.set_focus(false);
    invalidate();
}

void ControlPanel::on_visible_changed(bool visible) { container_.set_visible(visible); }

bool ControlPanel::wants_gestures(const Point& point) const { return container_.wants_gestures(point); }

void ControlPanel::on_enabled_changed(bool enabled) { container_.set_enabled(enabled); }

// The background goes first so that the children are painted over it.
void ControlPanel::paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) {
    background_.draw(canvas, get_position(), get_size());
    container_.paint(canvas, clip_position, clip_size);
    Control::paint(canvas, clip_position, clip_size);
}

// Children are asked first, so one lying over a transparent part of the background still counts as
// a hit.
bool ControlPanel::hit_test(const Point& point) const {
    if (container_.hit_test(point)) return true;
    return Control::hit_test(point) && !background_.is_transparent_at(point, get_position(), get_size());
}

void ControlPanel::on_mouse_move(const Point& point) { container_.on_mouse_move(point); }
void ControlPanel::on_mouse_leave() { container_.on_mouse_leave(); }
void ControlPanel::on_button_down(const Point& point, bool double_click) { container_.on_button_down(point, double_click); }
void ControlPanel::on_button_up(const Point& point, bool double_click) { container_.on_button_up(point, double_click); }
void ControlPanel::on_context_down(const Point& point, bool flag) { container_.on_context_down(point, flag); }
void ControlPanel::on_context_up(const Point& point, bool flag) { container_.on_context_up(point, flag); }
void ControlPanel::on_button3_down(const Point& point, bool flag) { container_.on_button3_down(point, flag); }
void ControlPanel::on_button3_up(const Point& point, bool flag) { container_.on_button3_up(point, flag); }
void ControlPanel::on_mouse_wheel(const Point& point, int steps) { container_.on_mouse_wheel(point, steps); }
bool ControlPanel::on_text(const std::wstring& text) { return container_.on_text(text); }
bool ControlPanel::on_key_down(int key) { return container_.on_key_down(key); }
bool ControlPanel::on_key_up(int key) { return container_.on_key_up(key); }

void ControlPanel::on_form_timer(int timer_id) {
    Control::on_form_timer(timer_id);
    container_.on_form_timer(timer_id);
}

void ControlPanel::set_rect(const Point& position, const Point& size) {
    Control::set_rect(position, size);
    container_.set_rect(position, size);
}

// Gives the container its new origin and size without going through its set_rect, leaving the
// inner parts for the derived panel to place.
void ControlPanel::set_rect_no_layout(const Point& position, const Point& size) {
    Control::set_rect(position, size);
    container_.set_origin_and_size(position, size);
}

// Neither the designed size nor what the children need may be undercut.
Point ControlPanel::get_min_size() const { return max(get_design_size(), container_.get_min_size()); }

// The reloaded properties may name another template, so the section is set before the container
// reloads. The background comes last because it reads from that section.
void ControlPanel::load_properties() {
    Control::load_properties();
    container_.set_section(read_template());
    container_.reload();
    read_background();
}

}
