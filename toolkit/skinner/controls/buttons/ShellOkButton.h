#pragma once

#include <windows.h>

#include "skinner/platform/ControlSubclass.h"

namespace skinner {

class ControlButtonBase;

// The shell's OK button in a Pocket PC form's title bar, for one button of
// the form that stands for it. Several may: the shell's button shows while
// any of them lives, and its IDOK clicks only the first enabled one of them
// on that window, the first made first.
class ShellOkButton : public ControlSubclass {
public:
    // Shows the shell's OK button and attaches to the form window.
    explicit ShellOkButton(ControlButtonBase& button);
    // Hides it when no other one of the window is left, and detaches.
    ~ShellOkButton() override;

    // WM_COMMAND IDOK; never claimed, so the form sees it too.
    LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam, bool& pass_on) override;

private:
    ControlButtonBase& button_;
    HWND window_;
};

}
