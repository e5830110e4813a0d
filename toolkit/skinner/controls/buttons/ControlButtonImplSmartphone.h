#pragma once

#include <string>

#include "skinner/controls/buttons/ButtonMenuEntry.h"
#include "skinner/controls/buttons/ControlButtonImpl.h"

namespace skinner {

class ControlCheckBox;

// Smartphone: the button's text is the form window's title, and the shell's
// tray is told to show it.
class ControlButtonImplCaptionSmartphone : public ControlButtonImpl {
public:
    explicit ControlButtonImplCaptionSmartphone(ControlButtonBase& button);
    void set_text(const std::wstring& text) override;
};

// Smartphone: a soft-key menu entry instead of a drawn button.
class ControlButtonImplMenuSmartphone : public ButtonMenuEntry {
public:
    ControlButtonImplMenuSmartphone(ControlButtonBase& button, const std::wstring& item_id)
        : ButtonMenuEntry(button, item_id, false, false) {}
};

// Smartphone: a menu entry whose click asks the form to close.
class ControlButtonCloseSmartphone : public ControlButtonImplMenuSmartphone {
public:
    explicit ControlButtonCloseSmartphone(ControlButtonBase& button) : ControlButtonImplMenuSmartphone(button, L"") {}
    void on_click(const ClickEvent& event) override;
};

// Smartphone: a menu entry that shows the check box's state.
class ControlCheckBoxImplMenuSmartphone : public ControlButtonImplMenuSmartphone {
public:
    ControlCheckBoxImplMenuSmartphone(ControlCheckBox& check_box, const std::wstring& item_id);
    void on_checked_changed(bool) override;
    void describe(VBCollection& entry) override;

private:
    ControlCheckBox& check_box_;
};

}
