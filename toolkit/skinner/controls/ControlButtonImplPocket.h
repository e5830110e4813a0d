#pragma once

#include <string>

#include "skinner/controls/ControlButtonImpl.h"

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

}
