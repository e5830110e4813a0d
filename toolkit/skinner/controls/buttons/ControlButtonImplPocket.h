#pragma once

#include <string>

#include "skinner/controls/buttons/ButtonMenuEntry.h"
#include "skinner/controls/buttons/ControlButtonImpl.h"
#include "skinner/controls/buttons/ShellOkButton.h"

namespace skinner {

// Pocket PC: the button's text is the form window's title.
class ControlButtonImplCaptionPocket : public ControlButtonImpl {
public:
    explicit ControlButtonImplCaptionPocket(ControlButtonBase& button);
    void set_text(const std::wstring& text) override;
};

// Pocket PC: a drawn button whose click asks the form to close.
class ControlButtonImplClosePocket : public ControlButtonImpl {
public:
    explicit ControlButtonImplClosePocket(ControlButtonBase& button) : ControlButtonImpl(button, true, true) {}
    void on_click(const ClickEvent& event) override;
};

// Pocket PC without soft keys: the shell's OK button clicks the button.
class ControlButtonImplOKPocket : public ControlButtonImpl, public ShellOkButton {
public:
    ControlButtonImplOKPocket(ControlButtonBase& button, bool drawn)
        : ControlButtonImpl(button, drawn, drawn), ShellOkButton(button) {}
};

// Pocket PC with soft keys: a soft-key menu entry standing for the button.
class ControlButtonImplMenu5Pocket : public ButtonMenuEntry {
public:
    ControlButtonImplMenu5Pocket(ControlButtonBase& button, const std::wstring& item_id, bool drawn, bool focusable)
        : ButtonMenuEntry(button, item_id, drawn, focusable) {}
};

// Pocket PC with soft keys: the left soft key, and the shell's OK button
// clicks the button too.
class ControlButtonImplMenu5PocketOK : public ControlButtonImplMenu5Pocket, public ShellOkButton {
public:
    ControlButtonImplMenu5PocketOK(ControlButtonBase& button, bool drawn)
        : ControlButtonImplMenu5Pocket(button, L"#smartphone_ok#", drawn, drawn), ShellOkButton(button) {}
};

}
