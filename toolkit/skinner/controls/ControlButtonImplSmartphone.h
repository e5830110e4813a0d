#pragma once

#include <string>

#include "skinner/controls/ControlButtonImpl.h"

namespace skinner {

// Smartphone: the button's text is the form window's title, and the shell's
// tray is told to show it.
class ControlButtonImplCaptionSmartphone : public ControlButtonImpl {
public:
    explicit ControlButtonImplCaptionSmartphone(ControlButtonBase& button);
    void set_text(const std::wstring& text) override;
};

}
