/*
 * Chooses the object that gives a button its behaviour on the device, from the kind of device, the
 * button's action and, in some cases, its source and focus flag. Push buttons go to one function
 * for Smartphones or one for other devices, where frame parts are settled first and a switch sorts
 * the rest; check boxes have a shorter path. The button is read only during the call, so a later
 * change of its action needs a new object.
 */
#include "skinner/controls/buttons/ButtonImplFactory.h"

#include "skinner/controls/ControlButtonBase.h"
#include "skinner/controls/buttons/ControlButtonImplPocket.h"
#include "skinner/controls/buttons/ControlButtonImplSmartphone.h"
#include "skinner/controls/ControlCheckBox.h"
#include "skinner/platform/Platform.h"

namespace skinner {

namespace {

std::unique_ptr<ControlButtonImpl> plain(ControlButtonBase& button, bool drawn, bool focusable) {
    return std::make_unique<ControlButtonImpl>(button, drawn, focusable);
}

// Relies on the order of the enumeration: a value added between these two counts as a frame part.
bool is_frame_part(ButtonAction action) { return action >= BORDER_LEFT && action <= CORNER_TOP_RIGHT; }

// Both are needed: a control from another source gets no menu entry even when it wants the focus.
bool is_focusable_form_control(const ControlButtonBase& button) {
    return button.get_source() == SOURCE_FORM && button.get_want_focus_flag();
}

const wchar_t ok_item[] = L"#smartphone_ok#";
const wchar_t menu_item[] = L"#smartphone_menu#";

std::unique_ptr<ControlButtonImpl> smartphone_impl(ControlButtonBase& button) {
    const ButtonAction action = button.get_action();
    if (is_frame_part(action)) return plain(button, false, false);
    switch (action) {
    case CAPTION:
        return std::make_unique<ControlButtonImplCaptionSmartphone>(button);
    case BUTTON_CLOSE:
        return std::make_unique<ControlButtonCloseSmartphone>(button);
    // Neither painted nor focusable here, while pocket_impl has no case for them and lets its
    // default draw them.
    case BUTTON_MINIMIZE:
    case BUTTON_MAXIMIZE:
        return plain(button, false, false);
    // No device part of its own: drawn as it is, never a soft key, no focus.
    case BUTTON_SYSMENU:
        return plain(button, true, false);
    case BUTTON_OK:
    case BUTTON_YES:
        // Agreement goes to the left soft key, and BUTTON_CANCEL below into the right one's menu.
        return std::make_unique<ControlButtonImplMenuSmartphone>(button, ok_item);
    case BUTTON_CANCEL:
        return std::make_unique<ControlButtonImplMenuSmartphone>(button, menu_item);
    // The way for a form button to stay out of the menu: it is drawn in the form and can take the
    // focus there.
    case BUTTON_NO_MENU:
        return plain(button, true, true);
    default:
        // The empty id makes the button an entry of its own in the right soft key's menu.
        if (is_focusable_form_control(button)) return std::make_unique<ControlButtonImplMenuSmartphone>(button, L"");
        return plain(button, true, false);
    }
}

std::unique_ptr<ControlButtonImpl> pocket_impl(ControlButtonBase& button) {
    // Only OK, YES and CANCEL depend on this; the other actions get the same object with either
    // shell.
    const bool soft_keys = has_soft_key_shell();
    const ButtonAction action = button.get_action();
    if (is_frame_part(action)) return plain(button, false, false);
    switch (action) {
    case CAPTION:
        return std::make_unique<ControlButtonImplCaptionPocket>(button);
    case BUTTON_CLOSE:
        return std::make_unique<ControlButtonImplClosePocket>(button);
    case BUTTON_SYSMENU:
        return plain(button, true, false);
    case BUTTON_OK:
        if (soft_keys) return std::make_unique<ControlButtonImplMenu5PocketOK>(button, false);
        return std::make_unique<ControlButtonImplOKPocket>(button, false);
    case BUTTON_YES:
        // The flag is what tells YES from OK, in both shells.
        if (soft_keys) return std::make_unique<ControlButtonImplMenu5PocketOK>(button, true);
        return std::make_unique<ControlButtonImplOKPocket>(button, true);
    case BUTTON_CANCEL:
        if (soft_keys) return std::make_unique<ControlButtonImplMenu5Pocket>(button, menu_item, true, true);
        return plain(button, true, true);
    default:
        // Focusable, unlike the Smartphone default, where a button outside the menu takes no
        // focus.
        return plain(button, true, true);
    }
}

}

std::unique_ptr<ControlButtonImpl> create_button_impl(ControlButtonBase& button) {
    // Whatever does not report itself as a Smartphone takes the Pocket path.
    return static_capability_is_smartphone() ? smartphone_impl(button) : pocket_impl(button);
}

std::unique_ptr<ControlButtonImpl> create_check_box_impl(ControlCheckBox& check_box) {
    // BUTTON_NO_MENU is ruled out here so that such a check box reaches the last return and stays
    // focusable, as a push button with that action does.
    if (static_capability_is_smartphone() && check_box.get_action() != BUTTON_NO_MENU) {
        if (is_focusable_form_control(check_box)) return std::make_unique<ControlCheckBoxImplMenuSmartphone>(check_box, L"");
        return plain(check_box, true, false);
    }
    return plain(check_box, true, true);
}

}
