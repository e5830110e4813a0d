/*
 * Turns stylus, Enter and menu input into a single click and paints the button with the look that
 * fits its state. Each of these paths ends in the virtual on_click, which serves the
 * implementation first and the listeners second. Painting and hit tests both go through
 * current_look, and derived classes swap the looks by overriding get_looks. No implementation
 * exists until a derived class calls replace_impl, so each use of impl_ checks it for null.
 */
#include "skinner/controls/ControlButtonBase.h"

#include "skinner/controls/Container.h"
#include "skinner/drawing/Canvas.h"
#include "skinner/platform/Platform.h"

namespace skinner {

ControlButtonBase::ControlButtonBase(Container* parent, const std::wstring& id, PropertySource source)
    : Control(parent, id, source) {
    read_properties();
}

// The implementation may still ask the button while it undoes its work.
ControlButtonBase::~ControlButtonBase() { impl_.reset(); }

void ControlButtonBase::read_properties() {
    halignment_ = CENTER_ALIGNED;
    valignment_ = VCENTER;
    if (get_source() == SOURCE_NONE) return;
    border_min_ = get_point_property(L"BorderMin", Point());
    // Without a BorderMax the far border equals the near one: a BorderMin of (4, 2) on a 100 by 20
    // button leaves 92 by 16 for the text.
    border_max_ = get_point_property(L"BorderMax", border_min_);
    looks_.read(*this, L"");
    if (!text_from_code_) text_ = get_string_property(L"Text", L"");
    halignment_ = halignment_from_name(get_string_property(L"HAlignment", L""), CENTER_ALIGNED);
    valignment_ = valignment_from_name(get_string_property(L"VAlignment", L""), VCENTER);
    action_ = button_action_from_name(get_string_property(L"Action", L""), action_);
}

void ControlButtonBase::load_properties() {
    Control::load_properties();
    read_properties();
}

void ControlButtonBase::set_text(const std::wstring& text) {
    text_from_code_ = true;
    show_text(text);
}

void ControlButtonBase::show_text(const std::wstring& text) {
    if (text == text_) return;
    text_ = text;
    if (impl_) impl_->set_text(text_);
    invalidate();
}

void ControlButtonBase::on_click(const ClickEvent& event) {
    if (impl_) impl_->on_click(event);
    on_control_event(this, event);
}

void ControlButtonBase::click() {
    if (!is_enabled()) return;
    on_click(ClickEvent{false, get_position() + get_size() / 2.0});
}

void ControlButtonBase::on_menu_item_click_broadcast(const std::wstring& item_id) {
    if (item_id == get_id()) click();
}

bool ControlButtonBase::want_focus() const { return Control::want_focus() && impl_ && impl_->is_focusable(); }

void ControlButtonBase::on_kill_focus() {
    // Enter may be released after the focus has gone, so the press is forgotten here; otherwise
    // the button would stay painted as pressed.
    key_pressed_ = false;
    Control::on_kill_focus();
}

void ControlButtonBase::on_visible_changed(bool visible) {
    if (impl_) impl_->on_visible_changed(visible);
}

void ControlButtonBase::on_enabled_changed(bool enabled) {
    if (impl_) impl_->on_enabled_changed(enabled);
}

const Look& ControlButtonBase::current_look() const {
    const ButtonLooks& looks = get_looks();
    // The first match wins: a disabled button looks disabled even while pressed, and a pressed one
    // ignores hover and focus.
    if (!is_enabled()) return looks[ButtonLooks::Disabled];
    if (is_pressed()) return looks[ButtonLooks::Pressed];
    if (is_hovered()) return looks[is_focused() ? ButtonLooks::HighlightedFocus : ButtonLooks::Highlighted];
    if (is_focused()) return looks[ButtonLooks::NormalFocus];
    return looks[ButtonLooks::Normal];
}

void ControlButtonBase::paint(Canvas& canvas, const Point& clip_position, const Point& clip_size) {
    if (!impl_ || !impl_->is_drawn()) return;
    const Look& look = current_look();
    look.picture.draw(canvas, get_position(), get_size());
    Control::paint(canvas, clip_position, clip_size);
    look.font.draw(canvas, look.color, text_, get_position() + border_min_, get_size() - border_min_ - border_max_,
                   halignment_, valignment_);
}

bool ControlButtonBase::hit_test(const Point& point) const {
    if (!impl_ || !impl_->is_drawn() || !Control::hit_test(point)) return false;
    const Picture& picture = current_look().picture;
    return !picture.rep() || !picture.is_transparent_at(point, get_position(), get_size());
}

void ControlButtonBase::on_mouse_move(const Point& point) {
    if (impl_) impl_->on_mouse_move(point);
}

void ControlButtonBase::on_button_down(const Point& point, bool double_click) {
    stylus_pressed_ = true;
    invalidate();
    if (impl_) impl_->on_button_down(point, double_click);
}

void ControlButtonBase::on_button_up(const Point& point, bool double_click) {
    // Read before the flag is cleared, as is_pressed covers stylus and key together. When both are
    // held, only the last release clicks: lifting the stylus with Enter still down does nothing
    // here, and on_key_up then makes the click.
    const bool was_pressed = is_pressed();
    stylus_pressed_ = false;
    if (impl_) impl_->on_button_up(point, double_click);
    invalidate();
    // Sliding off the button before the release cancels the click. The stylus flag is already
    // cleared, so the hit test uses the picture of the released state.
    if (was_pressed && !key_pressed_ && hit_test(point) && is_enabled()) on_click(ClickEvent{double_click, point});
}

bool ControlButtonBase::on_key_down(int key) {
    if (key != key_enter()) return false;
    key_pressed_ = true;
    invalidate();
    return true;
}

bool ControlButtonBase::on_key_up(int key) {
    if (key != key_enter()) return false;
    // False when Enter went down elsewhere and only its release arrives here, so that release
    // makes no click.
    const bool was_pressed = is_pressed();
    key_pressed_ = false;
    invalidate();
    if (was_pressed && !stylus_pressed_) click();
    return true;
}

}
