#pragma once

#include <string>

#include "skinner/controls/ControlButtonBase.h"

namespace skinner {

// The push button; its implementation follows its "Action", the device and
// whether it wants the focus, and is made anew whenever one of them may
// have changed.
class ControlButton : public ControlButtonBase {
public:
    ControlButton(Container* parent, const std::wstring& id, PropertySource source);

    void set_want_focus(bool want) override;
    void load_properties() override;
};

}
