/*
 * Adapts the shared keypad to a phone with a joystick: Left and End act as the erase key, Up and
 * Down walk the list, and other keys go to the base class. Its two layouts come from the settings.
 */
#include "PanelFilterSmartphone.h"

#include "skinner/platform/Platform.h"

PanelFilterSmartphone::PanelFilterSmartphone(skinner::Form* form, const std::wstring& id, SearchList* result_panel)
    : PanelFilterButtonsBase(form, id, result_panel) {}

bool PanelFilterSmartphone::on_key_down(int key) {
    switch (key) {
    case skinner::key_left:
    case skinner::key_phone_end:
        // Nothing to erase: End goes back to the system.
        if (!wants_end_key()) return false;
        // Going through the base press gives these keys its timing: a short press erases one
        // character, a held one clears the text.
        return PanelFilterButtonsBase::on_key_down(key_code_back);
    case skinner::key_down:
        select_next();
        return true;
    case skinner::key_up:
        select_previous();
        return true;
    default:
        return PanelFilterButtonsBase::on_key_down(key);
    }
}

bool PanelFilterSmartphone::on_key_up(int key) {
    // The release needs the same translation as the press; with its own code it would not match
    // held_key, and the short press would not fire on release.
    if (key == skinner::key_left || key == skinner::key_phone_end) key = key_code_back;
    return PanelFilterButtonsBase::on_key_up(key);
}

bool PanelFilterSmartphone::wants_end_key() const {
    return wants_end_at_status_line();
}

void PanelFilterSmartphone::on_update(const Hint& hint) {
    if (hint.panels_changed) {
        // The layouts are replaced before the base update, which reads them for the captions and
        // the match rule.
        keyboard_top = document().find_keyboard(document().settings.smartphone_0_panel_type);
        keyboard_bottom = document().find_keyboard(document().settings.smartphone_1_panel_type);
    }
    PanelFilterButtonsBase::on_update(hint);
    if (is_reset(hint)) back_to_top(true);
}
