/*
 * Holds the child controls of one skin section, lays them out and passes input, focus, timer ticks
 * and painting on to them. Children are kept in ascending ZOrder: painting runs from the front of
 * the list and hit tests from its back, so the child drawn last is hit first. Pointer input goes
 * to the child that holds the capture, otherwise to the one under the point; keys go to the
 * focused child. Handlers may add or remove children, so loops that call them walk a copy of the
 * list and check is_child before touching an entry.
 */
#include "skinner/controls/Container.h"

#include <algorithm>
#include <cstdint>

#include "liba/Gluck.h"
#include "skinner/controls/ControlFactory.h"
#include "skinner/platform/Cursor.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"

namespace skinner {

// Builds no controls; that is left to create_controls. The actual size starts equal to the design
// size, so anchored children first stand at their design positions.
Container::Container(Form* form, Properties* properties, const std::wstring& section, PropertySource source,
                     Listener* owner)
    : source_(source), properties_(properties), section_(section), owner_(owner), form_(form) {
    load_size();
    size_ = design_size_;
}

Container::~Container() { delete_owned_controls(); }

// Deletes in reverse order of creation. Each pointer leaves owned_ before its delete, so code run
// by the destructor does not find it there. Children that others created are not in owned_ and
// stay.
void Container::delete_owned_controls() {
    while (!owned_.empty()) {
        Control* control = owned_.back();
        owned_.pop_back();
        delete control;
    }
}

void Container::create_controls() {
    if (source_ == SOURCE_NONE || section_.empty()) return;
    const int count = properties_->get_control_count(section_);
    for (int i = 0; i < count; ++i) {
        const auto [name, kind] = properties_->get_control(section_, i);
        // The factory may give null, and then the entry is skipped. What it does give belongs to
        // this container.
        if (Control* control = create_auto_control(kind, this, name, SOURCE_FORM)) owned_.push_back(control);
    }
}

void Container::register_control(Control* control) {
    const std::wstring& id = control->get_id();
    // Controls with an empty id are exempt, so there may be several of them.
    if (!id.empty() && find_control(id)) {
        liba::gluck(L"Container::register_control", L"control with id {" + id + L"} already exists in container");
    }
    // Before the first of equal or greater ZOrder: a later one stands before
    // earlier ones of its ZOrder.
    auto at = std::lower_bound(children_.begin(), children_.end(), control, &Control::less_zorder);
    children_.insert(at, control);
    layout_control(control);
}

// Drops each pointer the container holds to the control, so that no later event reaches it. The
// down flags go with the capture, or the next capture would start with channels already marked as
// down. The control is not deleted here.
void Container::unregister_control(Control* control) {
    if (focused_ == control) focused_ = nullptr;
    if (capture_ == control) {
        capture_ = nullptr;
        std::fill(std::begin(down_), std::end(down_), false);
    }
    if (hover_ == control) hover_ = nullptr;
    control->stop_timer();
    children_.erase(std::remove(children_.begin(), children_.end(), control), children_.end());
}

Control* Container::find_control(const std::wstring& id) const {
    for (Control* child : children_) {
        if (child->get_id() == id) return child;
    }
    return nullptr;
}

// Compares addresses without reading the control, so it may be asked about one that is already
// deleted.
bool Container::is_child(const Control* control) const {
    return std::find(children_.begin(), children_.end(), control) != children_.end();
}

void Container::load_size() {
    if (source_ == SOURCE_NONE || section_.empty()) return;
    design_size_ = properties_->get_form_point(section_, L"Size", Point());
    // Size serves as the default, so a skin without SizeNoButtons keeps it.
    if (static_capability_is_smartphone()) design_size_ = properties_->get_form_point(section_, L"SizeNoButtons", design_size_);
}

int Container::get_int_property(const std::wstring& name, int default_value) const {
    return properties_->get_form_int(section_, name, default_value);
}

Point Container::get_point_property(const std::wstring& name, const Point& default_value) const {
    return properties_->get_form_point(section_, name, default_value);
}

Picture Container::get_picture_property(const std::wstring& name, const Picture& default_value) const {
    return properties_->get_form_picture(section_, name, default_value);
}

void Container::set_rect(const Point& origin, const Point& size) {
    origin_ = origin;
    size_ = size;
    // A copy: a child's layout may build or remove controls.
    const std::vector<Control*> children = children_;
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (is_child(*child)) layout_control(*child);
    }
}

// Unlike set_rect, this leaves the children where they are.
void Container::set_origin_and_size(const Point& origin, const Point& size) {
    origin_ = origin;
    size_ = size;
}

namespace {

// Skin numbers may be extreme: products in 64 bits, the result cut to 32.
std::int32_t narrow(std::int64_t value) { return static_cast<std::int32_t>(value); }

}

// One axis of a child's position: o and n are the container's origin and size, d its design size,
// p and s the child's design position and size. With o 0, n 300, d 200, p 150 and s 20, MAX_SIDE
// gives 250 (same distance to the far edge), RATIO 225, CENTER 240 - 10 = 230 (the child's middle
// is scaled), and the others 150. A design size of 0 cannot be divided by, so the offset p is used
// as it is.
int Container::anchor_coordinate(Anchor anchor, int o, int n, int d, int p, int s) {
    const std::int64_t O = o, N = n, D = d, P = p, S = s;
    switch (anchor) {
    case BOTH_SIDE:
        return narrow(O + P);
    case MAX_SIDE:
        return narrow(O + N - D + P);
    case RATIO:
        return D == 0 ? narrow(O + P) : narrow(O + (N * P) / D);
    case CENTER:
        return D == 0 ? narrow(O + P) : narrow((N * (P + S / 2)) / D + O - S / 2);
    case MIN_SIDE:
    default:
        return narrow(O + P);
    }
}

// BOTH_SIDE grows by as much as the container: s 20 in a container grown from 200 to 300 gives
// 120.
int Container::anchor_size(Anchor anchor, int n, int d, int p, int s) {
    const std::int64_t N = n, D = d, P = p, S = s;
    switch (anchor) {
    case BOTH_SIDE:
        return narrow(S + N - D);
    case RATIO:
        // Two quotients, each truncated: the far edge is O + N (s + p) / D.
        return D == 0 ? s : narrow((N * (S + P)) / D - (N * P) / D);
    default:
        return s;
    }
}

// Always computes from the design values, not from the last result, so rounding does not add up
// over repeated resizing. The two axes are anchored independently.
void Container::layout_control(Control* control) {
    const Point& p = control->get_design_position();
    const Point& s = control->get_design_size();
    const Point position(anchor_coordinate(control->get_anchor_x(), origin_.x, size_.x, design_size_.x, p.x, s.x),
                         anchor_coordinate(control->get_anchor_y(), origin_.y, size_.y, design_size_.y, p.y, s.y));
    const Point size(anchor_size(control->get_anchor_x(), size_.x, design_size_.x, p.x, s.x),
                     anchor_size(control->get_anchor_y(), size_.y, design_size_.y, p.y, s.y));
    control->set_rect(position, size);
}

// A BOTH_SIDE child gets the size s + n - d, which reaches its minimum m at n = d + m - s. In a
// design width of 200, a child 100 wide with a minimum of 120 asks for 220. Other anchors add
// nothing, and the result is never below the design size.
Point Container::get_min_size() const {
    Point result = design_size_;
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        const Point m = (*child)->get_min_size();
        const Point& s = (*child)->get_design_size();
        if ((*child)->get_anchor_x() == BOTH_SIDE) result.x = std::max(result.x, design_size_.x + m.x - s.x);
        if ((*child)->get_anchor_y() == BOTH_SIDE) result.y = std::max(result.y, design_size_.y + m.y - s.y);
    }
    return result;
}

// Without the container's own focus the child is just remembered, and set_focus tells it later.
// The old child still counts as focused during on_kill_focus, the new one already does during
// on_set_focus.
void Container::set_focused_control(Control* child) {
    if (child == focused_) return;
    Control* old = focused_;
    if (has_focus_ && old) old->on_kill_focus();
    focused_ = child;
    if (has_focus_ && child) child->on_set_focus();
}

bool Container::is_focused(const Control* child) const { return has_focus_ && child == focused_; }

void Container::set_focus(bool focus) {
    if (focus == has_focus_) return;
    has_focus_ = focus;
    if (!focus) {
        // focused_ is kept, so the same child gets the focus back when the container does.
        if (focused_) focused_->on_kill_focus();
        return;
    }
    if (!focused_) {
        // It gives the focus itself through set_focused_control.
        move_focus(true);
        return;
    }
    focused_->on_set_focus();
}

// Moves the focus to the next or previous child in tab order that is visible, enabled and wants
// it. The result is false when there is none or when the move wrapped round: from the last of A,
// B, C forward, A gets the focus and the result is false.
bool Container::move_focus(bool forward) {
    std::vector<Control*> candidates;
    for (Control* child : children_) {
        if (child->want_focus() && child->is_visible() && child->is_enabled()) candidates.push_back(child);
    }
    if (candidates.empty()) {
        set_focused_control(nullptr);
        return false;
    }
    // Stable, so children of equal tab order keep their order in the list.
    std::stable_sort(candidates.begin(), candidates.end(), &Control::less_tab_order);
    const auto at = std::find(candidates.begin(), candidates.end(), focused_);
    Control* chosen = nullptr;
    bool result = true;
    if (forward) {
        // The end means that no child has the focus or that the focused one is no candidate now;
        // the move then starts at the first, or backward at the last.
        if (at == candidates.end()) {
            chosen = candidates.front();
        } else if (at + 1 == candidates.end()) {
            chosen = candidates.front();
            result = false;
        } else {
            chosen = *(at + 1);
        }
    } else {
        if (at == candidates.begin()) {
            chosen = candidates.back();
            result = false;
        } else if (at == candidates.end()) {
            chosen = candidates.back();
        } else {
            chosen = *(at - 1);
        }
    }
    if (chosen == focused_) result = false;
    set_focused_control(chosen);
    return result;
}

bool Container::on_window_activated() { return focused_ ? focused_->on_window_activated() : false; }

void Container::sort_controls() { std::stable_sort(children_.begin(), children_.end(), &Control::less_zorder); }

bool Container::on_text(const std::wstring& text) { return focused_ ? focused_->on_text(text) : false; }

// The focused child has the first say. Tab with Control or Alt is left to the caller, and so is a
// key whose move wrapped, although the focus has then moved.
bool Container::on_key_down(int key) {
    if (focused_ && focused_->on_key_down(key)) return true;
    if (key == key_tab) {
        if (is_modifier_down(key_control) || is_modifier_down(key_alt)) return false;
        return move_focus(!is_modifier_down(key_shift));
    }
    if (key == key_down) return move_focus(true);
    if (key == key_up) return move_focus(false);
    return false;
}

bool Container::on_key_up(int key) { return focused_ ? focused_->on_key_up(key) : false; }

void Container::on_form_timer(int timer_id) {
    // A copy: a tick may delete or build controls.
    const std::vector<Control*> children = children_;
    for (Control* child : children) {
        if (is_child(child)) child->on_form_timer(timer_id);
    }
}

// A disabled child is returned too, so it shields those behind it; callers test is_enabled where
// it matters.
Control* Container::child_at(const Point& point) const {
    for (auto child = children_.rbegin(); child != children_.rend(); ++child) {
        if ((*child)->is_visible() && (*child)->hit_test(point)) return *child;
    }
    return nullptr;
}

// The first channel pressed over an enabled child captures it, and until all channels are up the
// others go to the same child. A second button pressed over B while the stylus holds A is reported
// to A.
void Container::channel_down(Channel channel, const Point& point, bool flag) {
    last_point_ = point;
    if (!capture_) {
        if (Control* hit = child_at(point)) {
            if (hit->is_enabled()) {
                set_hover(hit);
                // Set before the focus moves: if a focus handler removes the child,
                // unregister_control clears the capture and the check below ends the call.
                capture_ = hit;
                if (hit->want_focus()) set_focused_control(hit);
            } else {
                set_hover(nullptr);
            }
        }
    }
    // The handlers below may remove the capture child.
    if (!capture_) return;
    down_[channel] = true;
    switch (channel) {
    case stylus:
        capture_->on_button_down(point, flag);
        break;
    case second_button:
        capture_->on_button3_down(point, flag);
        break;
    case context:
        capture_->on_context_down(point, flag);
        break;
    }
}

void Container::channel_up(Channel channel, const Point& point, bool flag) {
    last_point_ = point;
    if (!capture_) return;
    down_[channel] = false;
    // The handler may remove the child, which clears capture_, so the call goes through a copy of
    // the pointer.
    Control* child = capture_;
    switch (channel) {
    case stylus:
        child->on_button_up(point, flag);
        break;
    case second_button:
        child->on_button3_up(point, flag);
        break;
    case context:
        child->on_context_up(point, flag);
        break;
    }
    // The capture lasts until the last of the three channels is released.
    if (!down_[stylus] && !down_[second_button] && !down_[context]) capture_ = nullptr;
}

void Container::on_button_down(const Point& point, bool double_click) { channel_down(stylus, point, double_click); }
void Container::on_button_up(const Point& point, bool double_click) { channel_up(stylus, point, double_click); }
void Container::on_button3_down(const Point& point, bool flag) { channel_down(second_button, point, flag); }
void Container::on_button3_up(const Point& point, bool flag) { channel_up(second_button, point, flag); }
void Container::on_context_down(const Point& point, bool flag) { channel_down(context, point, flag); }
void Container::on_context_up(const Point& point, bool flag) { channel_up(context, point, flag); }

void Container::on_mouse_move(const Point& point) {
    last_point_ = point;
    if (capture_) {
        capture_->on_mouse_move(point);
        return;
    }
    Control* hit = child_at(point);
    if (!hit || !hit->is_enabled()) {
        set_hover(nullptr);
        return;
    }
    const bool entered = set_hover(hit);
    hit->on_mouse_move(point);
    // The move handler may have removed the child, hence the second look at the list.
    if (entered && is_child(hit)) hit->invalidate();
}

void Container::on_mouse_leave() {
    // A captured child keeps the hover while the pointer is outside.
    if (!capture_) set_hover(nullptr);
}

void Container::on_mouse_wheel(const Point& point, int steps) {
    if (capture_) {
        capture_->on_mouse_wheel(point, steps);
        return;
    }
    if (Control* hit = child_at(point)) hit->on_mouse_wheel(point, steps);
}

// Empty ground between the children does not count as a hit.
bool Container::hit_test(const Point& point) const { return child_at(point) != nullptr; }

bool Container::wants_gestures(const Point& point) const {
    const Control* hit = child_at(point);
    return hit && hit->wants_gestures(point);
}

// Returns true just when the pointer enters another child. The cursor is applied on each call,
// even if the child is the same, and the default one when there is no child.
bool Container::set_hover(Control* child) {
    Control* old = hover_;
    hover_ = child;
    if (child != old) {
        if (old) {
            old->on_mouse_leave();
            old->invalidate();
        }
        if (child) {
            child->on_mouse_enter();
            child->invalidate();
        }
    }
    if (child) {
        child->get_cursor().apply();
    } else {
        Cursor().apply();
    }
    return child && child != old;
}

void Container::paint(Canvas& canvas, const Point& cp, const Point& cs) {
    // A copy: painting must not see the list change under it.
    const std::vector<Control*> children = children_;
    for (Control* child : children) {
        if (!is_child(child) || !child->is_visible()) continue;
        const Point& p = child->get_position();
        const Point& s = child->get_size();
        // A child without area may still lie inside the clip.
        if (s.x <= 0 || s.y <= 0) continue;
        // Strict comparisons: a child that ends at x 10 does not overlap a clip that starts there.
        if (p.x < cp.x + cs.x && p.y < cp.y + cs.y && p.x + s.x > cp.x && p.y + s.y > cp.y) child->paint(canvas, cp, cs);
    }
}

void Container::set_visible(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    const std::vector<Control*> children = children_;
    for (Control* child : children) {
        if (is_child(child)) child->on_container_visible_changed();
    }
}

void Container::set_enabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        set_hover(nullptr);
        if (Control* child = capture_) {
            const Point point = last_point_;
            // The flags are cleared first, then the child gets the release of all three channels
            // at the last known point, whichever were down. It is looked up again between the
            // calls, since each may remove it.
            std::fill(std::begin(down_), std::end(down_), false);
            child->on_button_up(point, false);
            if (is_child(child)) child->on_button3_up(point, false);
            if (is_child(child)) child->on_context_up(point, false);
            capture_ = nullptr;
        }
    }
    const std::vector<Control*> children = children_;
    for (Control* child : children) {
        if (is_child(child)) child->on_container_enabled_changed();
    }
}

// The old controls must go first, because register_control refuses an id that is still in the
// list. The size is read before the new ones are built, since their layout uses it. Children owned
// elsewhere stay and read their properties again.
void Container::reload() {
    delete_owned_controls();
    load_size();
    create_controls();
    const std::vector<Control*> children = children_;
    for (Control* child : children) {
        if (is_child(child)) child->load_properties();
    }
    // register_control finds its place by binary search, which needs the list in ZOrder after the
    // properties were read anew.
    sort_controls();
}

}
