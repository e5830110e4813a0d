#pragma once

#include <windef.h>

#include "liba/Nocopy.h"

// A process-wide low-level keyboard hook whose key presses and releases,
// in whatever application is in front, reach OnKeyboardEvent. Only the first
// object of the process installs it; one made while another is active stays
// inactive.
class KeyboardHook : liba::Nocopy {
public:
    KeyboardHook();
    virtual ~KeyboardHook();

    // True swallows the key: no application sees it. Runs for every key of
    // every application, so it must be short and must not block.
    virtual bool OnKeyboardEvent(unsigned virtual_key, bool key_down);

private:
    // Called by the system for every key press and release.
    static LRESULT CALLBACK hook_proc(int code, WPARAM message, LPARAM event);

    bool active_ = false;
    // The window system's library and its hook functions, looked up by
    // name; any may be missing, and then no hook is installed.
    void* module_ = nullptr;
    void* set_hook_ = nullptr;
    void* unhook_ = nullptr;
    void* call_next_hook_ = nullptr;
};
