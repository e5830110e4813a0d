#pragma once

#include <windows.h>

#include <string>

#include "liba/Nocopy.h"
#include "skinner/controls/Listener.h"
#include "skinner/drawing/Point.h"

namespace skinner {

class ControlButtonBase;

// What a button does on this device beyond being a skinned control: whether
// it paints and hit-tests itself, whether it may take the focus, and how it
// shows outside the form's area (a soft key, the shell's OK button, the
// window title). This base does nothing and is the default implementation.
// The button owns it and tells it of every change; replacing it undoes what
// it did on the device.
class ControlButtonImpl : liba::Nocopy {
public:
    ControlButtonImpl(ControlButtonBase& owner, bool drawn, bool focusable)
        : owner_(owner), drawn_(drawn), focusable_(focusable) {}
    virtual ~ControlButtonImpl() = default;

    virtual void set_text(const std::wstring&) {}
    virtual void on_visible_changed(bool) {}
    virtual void on_enabled_changed(bool) {}
    virtual void on_checked_changed(bool) {}
    // Before the click is reported.
    virtual void on_click(const ClickEvent&) {}
    virtual void on_button_down(const Point&, bool) {}
    virtual void on_mouse_move(const Point&) {}
    virtual void on_button_up(const Point&, bool) {}

    ControlButtonBase& get_owner() const { return owner_; }
    bool is_drawn() const { return drawn_; }
    bool is_focusable() const { return focusable_; }
    // The native window of the button's form.
    HWND get_form_window() const;

private:
    ControlButtonBase& owner_;
    bool drawn_;
    bool focusable_;
};

}
