/*
 * Runs the life of a form window: loading its skin properties, placing it, its modal loop, main
 * menu, timers and message boxes. Live forms are kept in one shared list, and a pointer held
 * across a nested message loop is checked against it before use. Reloads and delayed message boxes
 * are not run where they are asked for: the request is recorded, wm_deferred is posted to the
 * form's window, and run_deferred does the work.
 */
#include "skinner/forms/Form.h"

#include <algorithm>

#include "liba/Gluck.h"
#include "liba/Stopwatch.h"
#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/menus/MenuManagerImpl.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"

using liba::operator<<;

namespace skinner {

namespace {

std::vector<Form*>& registry() {
    static std::vector<Form*> forms;
    return forms;
}

Form* current_form = nullptr;

struct WaitingBox {
    Form* form;
    std::wstring caption;
    std::wstring text;
};

std::vector<WaitingBox>& waiting_boxes() {
    static std::vector<WaitingBox> boxes;
    return boxes;
}

bool is_live(const Form* form) {
    // Only addresses are compared, so a pointer to a destroyed form may be passed, and null gives
    // false.
    return std::find(registry().begin(), registry().end(), form) != registry().end();
}

void* current_window() { return current_form ? current_form->get_window() : nullptr; }

// A changed skin or language rebuilds the live forms that use it.
void reload_forms_of(Properties& skin) {
    // request_reload only sets a flag and posts, so the list does not change during this walk.
    for (Form* form : registry()) {
        if (form->get_properties() == &skin) form->request_reload();
    }
}

}

Form::Form(Form* parent, Properties* properties, const std::wstring& name, Listener* owner)
    : FormImplHolder(parent, this), Container(this, properties, name, SOURCE_FORM, owner), parent_(parent) {
    // The fatal report is owned by the current form; skins reload their forms.
    liba::set_gluck_owner_query(&current_window);
    Properties::set_form_reloader(&reload_forms_of);
    registry().push_back(this);
    load_properties();
    create_controls();
}

Form::~Form() {
    registry().erase(std::remove(registry().begin(), registry().end(), this), registry().end());
    for (WaitingBox& box : waiting_boxes()) {
        // The box stays in the list and is later shown without an owner.
        if (box.form == this) box.form = nullptr;
    }
    if (current_form == this) current_form = nullptr;
    menu_manager_.clear_items();
    // The controls go with the container part, then the window.
    delete_owned_controls();
}

const std::vector<Form*>& Form::forms() { return registry(); }

Form* Form::current() { return current_form; }

void Form::load_properties() {
    background_ = get_picture_property(L"Background", Picture());
    // This value is the default for both axes, and each axis may override it.
    start_position_ = get_int_property(L"StartPosition", 0);
    start_position_x_ = get_int_property(L"StartPositionX", start_position_);
    start_position_y_ = get_int_property(L"StartPositionY", start_position_);
    update_position();
    invalidate_all();
    // Rebuilt with the texts of the current language.
    menu_manager_.invalidate();
}

void Form::reload() {
    Container::reload();
    load_properties();
    relayout();
}

void Form::request_reload() {
    // Several requests made before the message arrives lead to a single reload.
    reload_pending_ = true;
    PostMessageW(get_window(), wm_deferred, 0, 0);
}

void Form::run_deferred() {
    if (reload_pending_) {
        // Cleared before the reload, so that a request made during it is not lost.
        reload_pending_ = false;
        reload();
    }
    // Each box runs a loop of its own, in which more may be asked for.
    std::vector<WaitingBox> boxes;
    // The swap leaves the shared list empty, so a nested run does not show these boxes again and
    // new ones do not disturb the loop below.
    boxes.swap(waiting_boxes());
    // The destructor clears pointers in the shared list only, so this copy is checked just before
    // each box opens.
    for (const WaitingBox& box : boxes) message_box(is_live(box.form) ? box.form : nullptr, box.caption, box.text);
}

void Form::do_modal() {
    Form* previous = current_form;
    current_form = this;
    os::log() << liba::app_time() << L" Form::do_modal: 1\n";
    os::log() << liba::app_time() << L" Form::do_modal: 2\n";
    set_focus(true);
    os::log() << liba::app_time() << L" Form::do_modal: 3\n";
    FormImpl::run_modal(*this);
    set_focus(false);
    // The earlier form may have been destroyed while this loop ran.
    current_form = is_live(previous) ? previous : nullptr;
    if (current_form) current_form->invalidate_menu();
}

namespace {

// One axis of the placement: mode, minimum size, skin position, work area
// and reference area; size and pos hold the current values on entry.
void place_axis(int mode, int min, int skin_position, int work_origin, int work_size, int reference_origin,
                int reference_size, int& size, int& pos) {
    // For a work area from 0 of length 240 and a minimum of 100, mode 1 gives position 70, mode 4
    // gives 0 and mode 5 gives 140, all with size 100; mode 3 gives position 0 and size 240.
    switch (mode) {
    case 0:
        size = min;
        pos = skin_position;
        break;
    case 1:
        size = min;
        pos = work_origin + (work_size - size) / 2;
        break;
    case 2:
        size = min;
        // For a reference area from 50 of length 200 and a minimum of 100, the position is 50 + 50
        // = 100.
        pos = reference_origin + (reference_size - size) / 2;
        break;
    case 3:
        // A minimum larger than the work area wins, and the form then runs past its end.
        size = std::max(min, work_size);
        pos = work_origin;
        break;
    case 4:
        size = min;
        pos = work_origin;
        break;
    case 5:
        size = min;
        pos = work_origin + work_size - size;
        break;
    // Other modes keep the current position, and the size the caller has already raised to the
    // minimum.
    default:
        break;
    }
}

}

void Form::update_position() {
    const Point minimum = get_min_size();
    Point pos = get_position();
    const Point skin_position = get_point_property(L"Position", Point());
    Point size = max(get_size(), minimum);
    // A 6 on one axis is enough to leave both as they are.
    if (start_position_x_ == 6 || start_position_y_ == 6) return;
    if (get_size() == Point(0, 0)) return;
    Point work_origin, work_size;
    get_work_area(work_origin, work_size, true);
    // Without a parent the reference is the work area, so modes 1 and 2 give the same place.
    Point reference_origin = work_origin, reference_size = work_size;
    if (parent_) {
        reference_origin = parent_->get_position();
        reference_size = parent_->get_size();
    }
    place_axis(start_position_x_, minimum.x, skin_position.x, work_origin.x, work_size.x, reference_origin.x,
               reference_size.x, size.x, pos.x);
    place_axis(start_position_y_, minimum.y, skin_position.y, work_origin.y, work_size.y, reference_origin.y,
               reference_size.y, size.y, pos.y);
    move(pos, size);
}

void Form::on_command_line(const std::wstring&) { get_impl().activate(); }

void Form::invalidate(const Point& position, const Point& size) { get_impl().invalidate(position, size); }

void Form::invalidate_all() { get_impl().invalidate_all(); }

void Form::invalidate_menu() {
    if (!menu_main_) return;
    get_impl().get_menu_bar().invalidate(*this);
    menu_main_->invalidate();
}

void Form::register_menu_main(Control* control) {
    // A form has one main menu at a time; the old one must be unregistered before another comes.
    if (menu_main_) liba::gluck(L"Form::register_menu_main", L"Menu main is already exists");
    menu_main_ = control;
    menu_manager_.invalidate();
}

void Form::unregister_menu_main(Control* control) {
    if (control != menu_main_) liba::gluck(L"Form::unregister_menu_main", L"Menus do not match");
    menu_main_ = nullptr;
    menu_manager_.invalidate();
}

void Form::move(const Point& position, const Point& size) {
    MoveWindow(get_window(), position.x, position.y, size.x, size.y, TRUE);
}

Point Form::get_position() const {
    // Zeroed, so that a failed call gives (0, 0).
    RECT rect{};
    GetWindowRect(get_window(), &rect);
    return Point(rect.left, rect.top);
}

namespace {
// Shared by all forms. Counting starts at 1 because kill_timer takes 0 to mean no timer.
int next_timer_id = 1;
}

int Form::set_timer(double seconds) {
    const int id = next_timer_id++;
    // Seconds become whole milliseconds, the rest cut off: 0.25 gives 250.
    SetTimer(get_window(), static_cast<UINT_PTR>(id), static_cast<UINT>(seconds * 1000), nullptr);
    return id;
}

void Form::kill_timer(int id) {
    if (id != 0) KillTimer(get_window(), static_cast<UINT_PTR>(id));
}

void Form::close() {
    os::log() << L"Form WM_CLOSE sent\n";
    // Sent, not posted: the window handles it before this call returns, so the form may be gone by
    // then.
    SendMessageW(get_window(), WM_CLOSE, 0, 0);
}

void Form::message_box(Form* form, const std::wstring& caption, const std::wstring& text) {
    MessageBoxW(form ? form->get_window() : nullptr, text.c_str(), caption.c_str(), MB_OK);
}

void Form::message_box_later(Form* form, const std::wstring& caption, const std::wstring& text) {
    // With no window to post to, the box opens at once and the caller waits for it.
    if (!form) {
        message_box(nullptr, caption, text);
        return;
    }
    waiting_boxes().push_back(WaitingBox{form, caption, text});
    PostMessageW(form->get_window(), wm_deferred, 0, 0);
}

}
