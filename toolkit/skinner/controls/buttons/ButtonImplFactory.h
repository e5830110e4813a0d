#pragma once

#include <memory>

#include "skinner/controls/buttons/ControlButtonImpl.h"

namespace skinner {

class ControlButtonBase;
class ControlCheckBox;

// The implementation of a push button for its "Action", this device and
// whether it is a form control that wants the focus. Never null: an action
// without a device part of its own gets the default.
std::unique_ptr<ControlButtonImpl> create_button_impl(ControlButtonBase& button);

// The implementation of a check box: on a Smartphone a form control that
// wants the focus is an entry of the right soft key's menu, unless its
// action is BUTTON_NO_MENU.
std::unique_ptr<ControlButtonImpl> create_check_box_impl(ControlCheckBox& check_box);

}
