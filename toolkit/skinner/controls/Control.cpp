/*
 * Keeps the state common to the controls: skin values, own flags, rectangles and one form timer.
 * The constructor and load_properties both go through read_properties, whose typed lookups take
 * their two names from lookup_form and lookup_control and ask the container's Properties. Focus
 * and hover are not stored here but asked of the container, and the own visible and enabled flags
 * count only together with the container's. The setters compare the effective state before and
 * after, call the virtual hooks on a change and send dirty rectangles to the form when there is
 * one. The container must outlive the control, since the destructor unregisters from it.
 */
#include "skinner/controls/Control.h"

#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/controls/Container.h"
#include "skinner/forms/Form.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"

using liba::operator<<;

namespace skinner {

namespace {

// The value with which a skin may name a code-only property without effect.
const int tolerated_value = 199901;

// lookup_form returns a reference, so the name it gives for a style must outlive the call; a local
// string would dangle.
const std::wstring no_name;

}

// The index in the table becomes the enum value, so the names must stay in the order of Anchor:
// L"RATIO" is found at 3, which is RATIO.
Anchor anchor_from_name(const std::wstring& name) {
    static const wchar_t* const names[] = {L"MIN_SIDE", L"BOTH_SIDE", L"MAX_SIDE", L"RATIO", L"CENTER"};
    for (int i = 0; i < 5; ++i) {
        if (name == names[i]) return static_cast<Anchor>(i);
    }
    return MIN_SIDE;
}

// A style control gets no id, only a style name. Registering comes last, so the container receives
// a control whose ZOrder and TabOrder are already read.
Control::Control(Container* parent, const std::wstring& id, PropertySource source)
    : source_(source), container_(parent), id_(source == SOURCE_STYLE ? std::wstring() : id),
      style_(source == SOURCE_STYLE ? id : std::wstring()) {
    read_properties();
    container_->register_control(this);
}

Control::~Control() { container_->unregister_control(this); }

Listener* Control::next_listener() const { return container_; }

void Control::set_zorder(int z) {
    // Stored before the container is told, because it sorts its children at once.
    zorder_ = z;
    container_->on_zorder_changed(this);
}

void Control::set_want_focus(bool want) {
    want_focus_ = want;
    // Asks the virtual want_focus(), not the flag, so an override can keep the focus here.
    if (!want_focus() && container_->get_focused_control() == this) container_->move_focus(true);
}

void Control::paint(Canvas& canvas, const Point&, const Point&) {
    if (is_focused()) focus_picture_.draw(canvas, position_, size_);
}

// With position 10 and size 20 on an axis, 10 to 29 hit and 30 does not; a zero size is never hit.
bool Control::hit_test(const Point& point) const {
    return position_.x <= point.x && point.x < position_.x + size_.x && position_.y <= point.y &&
           point.y < position_.y + size_.y;
}

void Control::on_form_timer(int timer_id) {
    // An id of 0 means no timer, so it must not match a control that has none.
    if (timer_id_ != 0 && timer_id == timer_id_) on_tick();
}

void Control::set_rect(const Point& position, const Point& size) {
    if (position == position_ && size == size_) return;
    // Must run before the fields change, as invalidate uses the current rectangle; the second call
    // covers the new one.
    invalidate();
    position_ = position;
    size_ = size;
    invalidate();
}

void Control::load_properties() { read_properties(); }

Form* Control::get_form() const { return container_->get_form(); }

Properties* Control::get_properties() const { return container_->get_properties(); }

std::wstring Control::translate(const std::wstring& key, const std::wstring& default_text) const {
    return get_properties()->translate(key, default_text);
}

std::wstring Control::translate(const std::wstring& key) const { return get_properties()->translate(key); }

// The qualified name reaches the platform function; unqualified, the call would find this member
// and recurse.
bool Control::is_modifier_down(int key) { return skinner::is_modifier_down(key); }

bool Control::is_visible() const { return visible_ && container_->is_shown(); }

bool Control::is_enabled() const { return enabled_ && container_->is_enabled(); }

bool Control::is_focused() const { return container_->is_focused(this); }

bool Control::is_hovered() const { return container_->get_hover() == this; }

void Control::set_visible(bool visible) {
    const bool old = is_visible();
    visible_ = visible;
    const bool now = is_visible();
    if (old != now) {
        on_visible_changed(now);
        // Also when it just disappeared: what lies below is painted again.
        if (Form* form = get_form()) form->invalidate(position_, size_);
    }
    // Tests the own flag, so hiding only the container does not move the focus. Showing takes the
    // focus only while the container has no focused control.
    if (!visible_ && container_->get_focused_control() == this) container_->move_focus(true);
    if (visible_ && enabled_ && want_focus() && !container_->get_focused_control()) container_->set_focused_control(this);
}

void Control::set_enabled(bool enabled) {
    const bool old = is_enabled();
    enabled_ = enabled;
    const bool now = is_enabled();
    if (old != now) {
        on_enabled_changed(now);
        invalidate();
    }
    // Enabling again does not claim the focus, unlike set_visible.
    if (!enabled_ && container_->get_focused_control() == this) container_->move_focus(true);
}

// The container must have changed its own state before calling this, as the new value is read back
// from it. A control hidden by its own flag hears nothing, because its effective state stays
// false.
void Control::on_container_visible_changed() {
    if (visible_) on_visible_changed(container_->is_shown());
}

void Control::on_container_enabled_changed() {
    if (enabled_) {
        on_enabled_changed(container_->is_enabled());
        invalidate();
    }
}

void Control::set_focus() {
    container_->set_focused_control(this);
    container_->on_child_focused();
}

void Control::invalidate() {
    if (!is_visible()) return;
    if (Form* form = get_form()) form->invalidate(position_, size_);
}

void Control::update_rect() {
    // A copy: set_rect compares with the fields it is handed.
    const Point position = position_, size = size_;
    set_rect(position, size);
}

// Returns 0 when there is no form, since stop_timer has left the id at 0.
int Control::start_timer(double seconds) {
    stop_timer();
    if (Form* form = get_form()) timer_id_ = form->set_timer(seconds);
    return timer_id_;
}

void Control::stop_timer() {
    if (timer_id_ == 0) return;
    if (Form* form = get_form()) form->kill_timer(timer_id_);
    timer_id_ = 0;
}

const std::wstring& Control::lookup_form() const {
    return source_ == SOURCE_STYLE ? no_name : container_->get_section();
}

const std::wstring& Control::lookup_control() const { return source_ == SOURCE_STYLE ? style_ : id_; }

int Control::get_int_property(const std::wstring& name, int default_value) const {
    return get_properties()->get_int(lookup_form(), lookup_control(), name, default_value);
}

int Control::get_metric_property(const std::wstring& name, int default_value) const {
    return get_properties()->get_metric(lookup_form(), lookup_control(), name, default_value);
}

Point Control::get_point_property(const std::wstring& name, const Point& default_value) const {
    return get_properties()->get_point(lookup_form(), lookup_control(), name, default_value);
}

std::wstring Control::get_string_property(const std::wstring& name, const std::wstring& default_value) const {
    return get_properties()->get_string(lookup_form(), lookup_control(), name, default_value);
}

Color Control::get_color_property(const std::wstring& name, const Color& default_value) const {
    return get_properties()->get_color(lookup_form(), lookup_control(), name, default_value);
}

Picture Control::get_picture_property(const std::wstring& name, const Picture& default_value) const {
    return get_properties()->get_picture(lookup_form(), lookup_control(), name, default_value);
}

Font Control::get_font_property(const std::wstring& name, const Font& default_value) const {
    return get_properties()->get_font(lookup_form(), lookup_control(), name, default_value);
}

Cursor Control::get_cursor_property(const std::wstring& name, const Cursor& default_value) const {
    return get_properties()->get_cursor(lookup_form(), lookup_control(), name, default_value);
}

void Control::read_properties() {
    // Fields keep their defaults or what code has set, also on a reload.
    if (source_ == SOURCE_NONE) return;
    cursor_ = get_cursor_property(L"Cursor", Cursor());
    anchor_x_ = anchor_from_name(get_string_property(L"AnchorX", L""));
    anchor_y_ = anchor_from_name(get_string_property(L"AnchorY", L""));
    focus_picture_ = get_picture_property(L"Focus", Picture());
    tab_order_ = get_int_property(L"TabOrder", 0);
    design_position_ = get_point_property(L"Position", Point());
    design_size_ = get_point_property(L"Size", Point());
    check_unsupported_int(L"Visible");
    check_unsupported_int(L"Enabled");
    check_unsupported_int(L"Gestures");
    // Assigned directly instead of through set_zorder: the constructor has not registered the
    // control yet, and a container's reload sorts after reading.
    zorder_ = get_int_property(L"ZOrder", 0);
    check_unsupported_int(L"WantFocus");
}

// The tolerated value doubles as the default, so an absent property and one set to 199901 both
// pass silently, while Visible = 1 is reported. The flag itself is never changed by the skin.
void Control::check_unsupported_int(const std::wstring& name) {
    if (get_int_property(name, tolerated_value) == tolerated_value) return;
    report_unsupported(L"Count", name);
}

void Control::check_unsupported_string(const std::wstring& name) {
    const std::wstring tolerated = std::to_wstring(tolerated_value);
    if (get_string_property(name, tolerated) == tolerated) return;
    report_unsupported(L"String", name);
}

void Control::report_unsupported(const std::wstring& kind, const std::wstring& name) {
    std::wstring message;
    message << L"Form {" << container_->get_section() << L"}\nControl {" << id_ << L"}\n" << kind << L" Property {"
            << name << L"}\n";
    os::log() << L"Unsupported: " << message;
    // The box runs a message loop of its own: it waits until the tree is
    // built, as the window shows it from its own loop.
    Form::message_box_later(get_form(), L"Unsupported", message);
}

}
