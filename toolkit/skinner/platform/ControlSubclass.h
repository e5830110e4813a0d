#pragma once

#include <windows.h>

namespace skinner {

// Sees the messages of a native window without owning it. Any number of
// objects attach to one window; each sees every message, the last attached
// first, and then, unless one of them claims it, the message goes on to the
// procedure that the window had before.
class ControlSubclass {
public:
    ControlSubclass() = default;
    virtual ~ControlSubclass();
    ControlSubclass(const ControlSubclass&) = delete;
    ControlSubclass& operator=(const ControlSubclass&) = delete;

    // Attaches to the window (once more when already attached to it; an
    // object attached to another window leaves that one first).
    void subclass(HWND window);
    // Detaches every attachment; nothing when not attached.
    void unsubclass();
    HWND get_window() const { return window_; }

    // Clearing pass_on claims the message: it does not go on to the previous
    // procedure, and the result counts. Of several claims the earliest
    // attached object's result wins.
    virtual LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam, bool& pass_on);

    // The procedure shared by every subclassed window.
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    HWND window_ = nullptr;
};

}
