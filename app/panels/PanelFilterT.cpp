/*
 * Turns phone keys into typing or list walking, depending on whether the search-text line or a row
 * is selected. In keypad mode a navigation key steps a cursor from its rest at (0, 0) to a button
 * and starts a timer; the timer or a key release then fires that button through on_button_action.
 * The check box mirrors the mode, but on_key_down asks the result list itself.
 */
#include "PanelFilterT.h"

#include <cstdlib>

#include "skinner/platform/Platform.h"

namespace {

// Seconds the cursor stays on a button before the timer fires it.
const double joystick_seconds = 0.4;

bool is_navigation_key(int key) {
    return key == skinner::key_left || key == skinner::key_right || key == skinner::key_up || key == skinner::key_down;
}

}

PanelFilterT::PanelFilterT(skinner::Form* form, const std::wstring& id, SearchList* result_panel)
    : PanelFilterButtonsBase(form, id, result_panel),
      enter_check(std::make_unique<skinner::ControlCheckBox>(&get_inner(), L"chkEnter", skinner::SOURCE_FORM)),
      joystick_timer(this) {
    // Keypad mode until the first reset says so again.
    enter_check->set_checked(true);
}

PanelFilterT::~PanelFilterT() = default;

bool PanelFilterT::in_list_mode() const {
    return result_panel->has_selection() || result_panel->is_status_selected();
}

void PanelFilterT::enter_keypad_mode() {
    back_to_top(false);
    enter_check->set_checked(true);
}

bool PanelFilterT::on_key_down(int key) {
    if (key == skinner::key_phone_end) {
        // With an empty filter in keypad mode there is nothing to erase, so End goes back to the
        // caller unhandled.
        if (!wants_end_key()) return false;
        key = key_code_back;
    }
    if (in_list_mode()) {
        switch (key) {
        case skinner::key_left:
        case key_code_back:
            enter_keypad_mode();
            break;
        case skinner::key_down:
            select_next();
            break;
        case skinner::key_up:
            select_previous();
            break;
        default:
            break;
        }
        // Keys without a meaning in the list are swallowed too, so nothing types while a row or
        // the search-text line is selected.
        return true;
    }
    if (key == skinner::key_enter_code || key == skinner::key_talk) {
        back_to_top(true);
        enter_check->set_checked(false);
        return true;
    }
    // Repeats of the navigation key that moved the cursor move it no further.
    if (key != joystick_key && is_navigation_key(key)) move_cursor(key);
    return PanelFilterButtonsBase::on_key_down(key);
}

void PanelFilterT::move_cursor(int key) {
    int dx = cursor_dx;
    int dy = cursor_dy;
    if (key == skinner::key_left) --dx;
    if (key == skinner::key_right) ++dx;
    if (key == skinner::key_up) --dy;
    if (key == skinner::key_down) ++dy;
    // From rest, Up looks for the button at (0, -1) and a following Right for the one at (1, -1).
    // Where no button has the new offset, cursor, highlight and timer stay as they are.
    for (ControlAutoCheckbox* target : buttons) {
        if (target->dx != dx || target->dy != dy) continue;
        if (joystick_button) joystick_button->set_checked(false);
        joystick_button = target;
        target->set_checked(true);
        joystick_key = key;
        cursor_dx = dx;
        cursor_dy = dy;
        joystick_timer.start(joystick_seconds);
        return;
    }
}

void PanelFilterT::fire_joystick() {
    ControlAutoCheckbox* key = joystick_button;
    // Cleared before the action runs, because on_timer and on_key_up take a non-null
    // joystick_button as a press still to be fired.
    joystick_button = nullptr;
    cursor_dx = 0;
    cursor_dy = 0;
    // Long while the navigation key that moved the cursor there is still held.
    on_button_action(key, joystick_key != 0);
    key->set_checked(false);
}

bool PanelFilterT::on_key_up(int key) {
    if (key == skinner::key_phone_end) key = key_code_back;
    if (PanelFilterButtonsBase::on_key_up(key)) return true;
    // Must precede the firing below: fire_joystick reads a non-zero joystick_key as a key still
    // held and passes a long press.
    if (key == joystick_key) joystick_key = 0;
    // A key two steps away fires at the next release; one step away, by its timer.
    if (joystick_button && std::abs(joystick_button->dx) + std::abs(joystick_button->dy) == 2) {
        joystick_timer.stop();
        fire_joystick();
    }
    return true;
}

void PanelFilterT::on_timer(liba::Timer& fired) {
    PanelFilterButtonsBase::on_timer(fired);
    if (&fired == &joystick_timer && joystick_button) fire_joystick();
}

void PanelFilterT::on_control_event(skinner::Control* sender, const skinner::ClickEvent& event) {
    if (sender != enter_check.get()) {
        PanelFilterButtonsBase::on_control_event(sender, event);
        return;
    }
    result_panel->select_row(-1);
    result_panel->scroll_to_row(0);
    // Unchecked means list mode, which begins on the search-text line. Checked leaves neither line
    // nor row selected, so in_list_mode() turns false.
    result_panel->set_status_selected(!enter_check->is_checked());
}

void PanelFilterT::on_result_selected(int) {
    enter_check->set_checked(false);
}

bool PanelFilterT::wants_end_key() const {
    return !(filter_empty() && enter_check->is_checked());
}

void PanelFilterT::on_update(const Hint& hint) {
    // The keyboards are fetched first, so the base class already finds the new ones when it
    // handles the same hint.
    if (hint.panels_changed) {
        keyboard_top = document().find_keyboard(document().settings.t_0_panel_type);
        keyboard_bottom = document().find_keyboard(document().settings.t_1_panel_type);
    }
    PanelFilterButtonsBase::on_update(hint);
    if (is_reset(hint)) enter_keypad_mode();
}
