#pragma once

#include <windows.h>

namespace device {

// The phone shell's services around its windows. Where nothing would show on
// the desktop, each writes a line to the device's journal.

// The tap-and-hold recognition record, laid out as the shell takes it.
struct GestureInfo {
    DWORD size = sizeof(GestureInfo);
    HWND window = nullptr;
    POINT point = {};
    DWORD flags = 0;
};
static_assert(sizeof(GestureInfo) == 20);

// Flag of GestureInfo: answer with gesture_context_menu instead of sending
// the window WM_CONTEXTMENU.
const DWORD gesture_return_command = 0x1;
const DWORD gesture_context_menu = 1000;
// How long the stylus must stay down, and how close to its point.
const DWORD gesture_hold_ms = 500;
const int gesture_slack = 4;

// Called as the stylus goes down on the window: waits while it stays down.
// When it is lifted or moved away first, 0 (the release or move stays queued
// for the window); when it is held, journals "tap-and-hold X,Y" and answers
// gesture_context_menu with gesture_return_command, else sends the window
// WM_CONTEXTMENU and answers 0.
DWORD recognize_gesture(const GestureInfo& info);

// The shell's OK button in a Pocket PC form's title bar: shown or hidden for
// the window ("OK button shown" / "OK button hidden" in the journal).
void show_done_button(HWND window, bool show);
// The user taps the OK button: the window gets WM_COMMAND IDOK, when the
// button is shown for it. False when it is not.
bool tap_done_button(HWND window);

// Hands the Back key's WM_HOTKEY to the window with the keyboard focus, as a
// Back key press (key down and character) or release; journals "Back sent to
// the focus window".
void send_back_to_focus_window(UINT message, WPARAM wparam, LPARAM lparam);

// The shell brings the application used before this one to the front;
// journals "back to the previous application".
void navigate_back();

}
