/*
 * Chooses the implementation object behind a button or check box, from the platform kind, the
 * button's action and, on a smartphone, its source and wish for focus. Both public functions ask
 * for the platform on each call and return a new object that the caller owns. Most cases end in
 * plain, which differs by two flags alone; captions, and the close button on the other platform,
 * get classes of their own.
 */
#include "skinner/controls/ButtonImplFactory.h"

#include "skinner/controls/ControlButtonBase.h"
#include "skinner/controls/ControlButtonImplPocket.h"
#include "skinner/controls/ControlButtonImplSmartphone.h"
#include "skinner/controls/ControlCheckBox.h"
#include "skinner/platform/Platform.h"

namespace skinner {

namespace {

std::unique_ptr<ControlButtonImpl> plain(ControlButtonBase& button, bool drawn, bool focusable) {
    return std::make_unique<ControlButtonImpl>(button, drawn, focusable);
}

// Relies on the enum's order: the borders and corners are the unbroken run from BORDER_LEFT (2) to
// CORNER_TOP_RIGHT (9). An action inserted in that run would count as a frame part.
bool is_frame_part(ButtonAction action) { return action >= BORDER_LEFT && action <= CORNER_TOP_RIGHT; }

bool is_focusable_form_control(const ControlButtonBase& button) {
    return button.get_source() == SOURCE_FORM && button.get_want_focus_flag();
}

std::unique_ptr<ControlButtonImpl> smartphone_impl(ControlButtonBase& button) {
    switch (button.get_action()) {
    case CAPTION:
        return std::make_unique<ControlButtonImplCaptionSmartphone>(button);
    case BUTTON_CLOSE:
    case BUTTON_OK:
    case BUTTON_CANCEL:
    case BUTTON_YES:
        return plain(button, false, false);
    case BUTTON_MINIMIZE:
    case BUTTON_MAXIMIZE:
        return plain(button, false, false);
    case BUTTON_NO_MENU:
        return plain(button, true, true);
    // Not drawn as a soft key, and it never takes the focus.
    case BUTTON_SYSMENU:
        return plain(button, true, false);
    default:
        // The frame test comes first, so a border that is also a focusable form control is decided
        // here.
        if (is_frame_part(button.get_action())) return plain(button, false, false);
        if (is_focusable_form_control(button)) return plain(button, false, false);
        return plain(button, true, false);
    }
}

std::unique_ptr<ControlButtonImpl> pocket_impl(ControlButtonBase& button) {
    switch (button.get_action()) {
    case CAPTION:
        return std::make_unique<ControlButtonImplCaptionPocket>(button);
    case BUTTON_CLOSE:
        return std::make_unique<ControlButtonImplClosePocket>(button);
    case BUTTON_OK:
        return plain(button, false, false);
    case BUTTON_YES:
        return plain(button, true, true);
    case BUTTON_SYSMENU:
        return plain(button, true, false);
    default:
        if (is_frame_part(button.get_action())) return plain(button, false, false);
        return plain(button, true, true);
    }
}

}

std::unique_ptr<ControlButtonImpl> create_button_impl(ControlButtonBase& button) {
    return static_capability_is_smartphone() ? smartphone_impl(button) : pocket_impl(button);
}

std::unique_ptr<ControlButtonImpl> create_check_box_impl(ControlCheckBox& check_box) {
    // BUTTON_NO_MENU leaves the smartphone branch and gets both flags set, as smartphone_impl
    // gives a button of that action. Other actions make no difference to a check box.
    if (static_capability_is_smartphone() && check_box.get_action() != BUTTON_NO_MENU) {
        if (is_focusable_form_control(check_box)) return plain(check_box, false, false);
        return plain(check_box, true, false);
    }
    return plain(check_box, true, true);
}

}
