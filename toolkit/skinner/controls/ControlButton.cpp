/*
 * Swaps in a new button implementation each time the focus wish is set, and sends construction and
 * property loading through that same step.
 */
#include "skinner/controls/ControlButton.h"

#include "skinner/controls/buttons/ButtonImplFactory.h"

namespace skinner {

ControlButton::ControlButton(Container* parent, const std::wstring& id, PropertySource source)
    : ControlButtonBase(parent, id, source) {
    // Makes the implementation, once.
    set_want_focus(get_want_focus_flag());
}

void ControlButton::set_want_focus(bool want) {
    // The base call comes first so that create_button_impl works from the updated control.
    ControlButtonBase::set_want_focus(want);
    replace_impl([this] { return create_button_impl(*this); });
}

void ControlButton::load_properties() {
    ControlButtonBase::load_properties();
    // A new implementation for what was read, once.
    set_want_focus(get_want_focus_flag());
}

}
