#pragma once

#include "skinner/drawing/Point.h"

// The questions the program puts to the device. Platform type, OS version,
// screen and input panel come from the device profile; the key state from
// the desktop.

// True on a Smartphone; asked once per process (see reset_device_tests).
bool static_capability_is_smartphone();

namespace skinner {

// The toolkit's key codes; every key handler compares these, never
// platform virtual keys.
enum Key {
    key_other = 0,
    key_shift = 1,
    key_control = 2,
    key_alt = 3,
    key_left = 4,
    key_right = 5,
    key_up = 6,
    key_down = 7,
    key_escape = 8,
    key_enter_code = 9,
    key_space = 10,
    key_back = 11,
    key_delete = 12,
    key_insert = 13,
    key_home = 14,
    key_end = 15,
    key_page_down = 16,
    key_page_up = 17,
    key_tab = 18,
    key_context = 19,
    key_a = 20,  // to key_a + 25 for Z
    key_0 = 46,  // to key_0 + 9 for 9
    key_talk = 56,
    key_phone_end = 57,
};

int translate_key(unsigned virtual_key);
int key_enter();

// For key_shift, key_control and key_alt: whether it is held now; false for any other code.
bool is_modifier_down(int key);

// Asked fresh each time: the screen may rotate.
Point get_screen_size();
// The part of the screen a form may cover; with the input panel, on a
// Pocket PC, it ends where a raised panel begins.
void get_work_area(Point& origin, Point& size, bool with_input_panel);

// True on a Smartphone and on a Pocket PC with OS 5 or later, whose shell
// draws two soft keys. Asked once per process.
bool has_soft_key_shell();

// Raises or lowers a Pocket PC's input panel for the window; nothing on a Smartphone.
void show_input_panel(void* window, bool up);

// Forgets the device tests' answers, so that the next ask reads the profile
// again: for tests that switch between device kinds.
void reset_device_tests();

}
