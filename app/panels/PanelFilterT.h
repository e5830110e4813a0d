#pragma once

#include <memory>

#include "PanelFilterButtonsBase.h"
#include "skinner/controls/ControlCheckBox.h"

// "T": the phone keys plus a joystick keypad, on which the navigation keys
// move a cursor over the keys, and a switch between keypad mode, where keys
// type, and list mode, where they walk the search-text line and the rows.
class PanelFilterT : public PanelFilterButtonsBase {
public:
    PanelFilterT(skinner::Form* form, const std::wstring& id, SearchList* result_panel);
    ~PanelFilterT() override;

    // A click on "chkEnter", which the click has already toggled.
    void on_control_event(skinner::Control* sender, const skinner::ClickEvent& event) override;
    bool on_key_down(int key) override;
    bool on_key_up(int key) override;
    void on_result_selected(int row) override;
    std::wstring type_name() const override { return L"T"; }
    bool wants_end_key() const override;
    void on_update(const Hint& hint) override;
    void on_timer(liba::Timer& timer) override;

    // Checked in keypad mode.
    bool in_keypad_mode() const { return enter_check->is_checked(); }
    int get_cursor_dx() const { return cursor_dx; }
    int get_cursor_dy() const { return cursor_dy; }

private:
    bool in_list_mode() const;
    void enter_keypad_mode();
    // Moves the cursor a step when a key lies there.
    void move_cursor(int key);
    // Fires the key under the cursor and returns the cursor to rest.
    void fire_joystick();

    std::unique_ptr<skinner::ControlCheckBox> enter_check;
    int cursor_dx = 0;
    int cursor_dy = 0;
    liba::Timer joystick_timer;
    ControlAutoCheckbox* joystick_button = nullptr;
    int joystick_key = 0;
};
