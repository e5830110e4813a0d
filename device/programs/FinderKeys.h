#pragma once

#include <string>
#include <vector>

// The phone's keys pressed on the running finder, as its keypad delivers
// them, from another process.
namespace finder_keys {

// The finder's main window, waited for up to the seconds given; null when
// none appeared.
void* wait_for_finder(double seconds);

// Presses and releases each named key in turn: "0" to "9", "*", "#",
// "left-soft", "right-soft", "talk", "end", "back", "left", "right", "up",
// "down", "enter" (the joystick pressed), or text: "text:WORD" types WORD;
// "tap:N" taps button N (from 0, separators not counted) of the shell's bar
// of the finder's main form, as on a Pocket PC without soft keys;
// "down:KEY" and "up:KEY" press and release a key apart; "hold:KEY:MS"
// holds it for MS milliseconds (1 to 60000), repeating every 33 ms as the
// phone does, and returns after its release.
// Talk and End come as hardware keys, through the finder's keyboard hook
// whatever is in front; the others go to the finder's focused window. 0 when
// all were delivered, 1 without a finder, 2 for a key it does not know.
int press(const std::vector<std::wstring>& keys);

enum TapResult { tapped = 0, no_finder = 1, not_the_finders = 2 };

// The stylus pressed and lifted at that point of the phone's screen (the
// desktop's coordinates), delivered to the finder's window under it; a
// disabled window, such as a form under a dialog, takes nothing, as on the
// phone. not_the_finders when no window of the finder is there.
TapResult tap(int x, int y);

}
