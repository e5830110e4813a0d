#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "liba/Nocopy.h"
#include "liba/Stream.h"
#include "skinner/drawing/Point.h"
#include "skinner/platform/ControlSubclass.h"

namespace skinner {

class Form;
class MenuManagerImpl;

// The private messages of form windows.
// A Pocket PC key press with its character (0 below 32), from the modal loop.
const UINT wm_pocket_key = WM_USER + 2;
// Handled like WM_SETTINGCHANGE.
const UINT wm_setting_change = WM_USER + 4;
// Posted by a form to its own window as it closes; dispatching it ends that
// form's modal run.
const UINT wm_modal_end = WM_USER + 33;
// Work that must not run inside a handler of the tree: a reload of the
// form, message boxes of a control under construction.
const UINT wm_deferred = WM_USER + 34;

// The native window of one form: turns its messages into calls on the
// form's control tree and menu bar, paints the form through a back buffer,
// tracks the pointer buttons and the capture, hides the window on close,
// and runs the modal message loop that serves every window of the thread.
class FormImpl : public ControlSubclass {
public:
    // The other forms' windows, disabled for the length of one modal run.
    class ModalDisabler : liba::Nocopy {
    public:
        // Disables every other live form whose window is enabled.
        explicit ModalDisabler(Form& form);
        // Enables them again, those still alive, and brings the run form's
        // parent to the front with its keyboard focus when its window is
        // visible.
        ~ModalDisabler();

    private:
        std::vector<Form*> disabled_;
        Form& form_;
    };

    // The window, visible but not yet placed, owned by the parent's window.
    FormImpl(Form* parent, Form* owner);
    ~FormImpl() override;

    LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam, bool& pass_on) override;

    // The window to the front; while a dialog disables it, the first enabled
    // and shown top-level window it owns that takes activation (its menu
    // bar does not).
    void activate();
    void set_focus_if_activated();
    // The keyboard focus where the form had it: the native window of its
    // focused edit box, with the selection it had, else the form's window.
    // Nothing while the window is disabled.
    void restore_keyboard_focus();
    // Index 0 the stylus, 1 a second button, 2 tap-and-hold.
    void on_button_down(const Point& point, int index, bool double_click);
    void on_button_up(const Point& point, int index);

    // Until the close message of the form's own window is dispatched or
    // WM_QUIT arrives; a nested run that takes WM_QUIT posts it again for the
    // runs around it. The close message ends the run whichever loop
    // dispatches it (an inner run, a message box's, a popup menu's), once
    // this run is the innermost again; one for any other window ends nothing.
    static void run_modal(Form& form);
    // Translates and dispatches one message.
    static void pump_message(const MSG& message);

    void clear_owner() { owner_ = nullptr; }
    // The key press being handled is the auto-repeat of a key held down:
    // the previous-state bit of its key message.
    bool is_key_repeat() const { return key_repeat_; }
    MenuManagerImpl& get_menu_bar() { return *menu_bar_; }

    void invalidate(const Point& position, const Point& size);
    void invalidate_all();
    const Point& get_dirty_origin() const { return dirty_origin_; }
    const Point& get_dirty_size() const { return dirty_size_; }
    // Null until the first paint and after each invalidate_all.
    HBITMAP get_back_buffer() const { return back_buffer_; }
    bool is_flicker() const { return flicker_; }
    // What the window shows, painted first: its client area as a 32-bit
    // top-down BMP file into out, for tests that drive the program from
    // outside. False when it cannot be read or written whole.
    bool save_picture(liba::StreamWriter& out) const;

    // The tap-and-hold recognition for a press at the point: true when it
    // reports the context gesture. Null: the shell's.
    using GestureRecognizer = bool (*)(HWND window, const Point& point);
    static void set_gesture_recognizer(GestureRecognizer recognizer);

    // The value "Flicker" under HKEY_CURRENT_USER\Software\QORN.
    static bool read_flicker();

private:
    static void register_class();
    static LRESULT CALLBACK class_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static BOOL CALLBACK activate_owned(HWND window, LPARAM self);
    void paint();
    void close();
    void on_capture_changed();
    void on_ime_composition(LPARAM lparam);
    void delete_back_buffer();

    std::unique_ptr<MenuManagerImpl> menu_bar_;
    bool held_[3] = {false, false, false};
    bool double_click_[3] = {false, false, false};
    Point last_point_;
    bool flicker_ = false;
    // Set from a key message until its key press has been handled.
    bool key_repeat_ = false;
    Point dirty_origin_;
    Point dirty_size_;
    HBITMAP back_buffer_ = nullptr;
    Form* owner_;
};

// The base of a form that owns its window: made before the rest of the
// form, so the window exists before the skin is read; gone after it.
class FormImplHolder : liba::Nocopy {
public:
    FormImpl& get_impl() const { return *impl_; }

protected:
    FormImplHolder(Form* parent, Form* owner) : impl_(new FormImpl(parent, owner)) {}
    ~FormImplHolder() {
        impl_->clear_owner();
        delete impl_;
    }

private:
    FormImpl* impl_;
};

}
