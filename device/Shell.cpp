/*
 * Plays the shell's part around a window: tells a held stylus from a tap, remembers which windows
 * show an OK button, and turns the Back hotkey into key messages. Outcomes reach the window as
 * sent or posted messages, and most calls also leave a line in the journal. The set of windows
 * with a button is the only state kept between calls.
 */
#include "device/Shell.h"

#include <cstdlib>
#include <set>
#include <string>

#include "device/Journal.h"
#include "device/MenuBar.h"

namespace device {

namespace {

std::set<HWND> done_buttons;

bool moved_away(const GestureInfo& info, LPARAM position) {
    // The halves are signed 16-bit values: 0xFFFE is -2, a point just outside the client area.
    const int x = static_cast<short>(LOWORD(position)), y = static_cast<short>(HIWORD(position));
    // With a slack of 4 and a start at 100, 104 still counts as held and 105 as moved away.
    return std::abs(x - info.point.x) > gesture_slack || std::abs(y - info.point.y) > gesture_slack;
}

}

DWORD recognize_gesture(const GestureInfo& info) {
    if (info.size != sizeof(GestureInfo) || !IsWindow(info.window)) return 0;
    const DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        if (PeekMessageW(&message, info.window, WM_LBUTTONUP, WM_LBUTTONUP, PM_NOREMOVE)) return 0;
        // Small moves under the stylus are the shell's; a move away ends the
        // hold. A move without the button down is the desktop's pointer
        // (the system makes one when windows come and go), not the stylus.
        while (PeekMessageW(&message, info.window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_NOREMOVE)) {
            if ((message.wParam & MK_LBUTTON) && moved_away(info, message.lParam)) return 0;
            // Without this removal the peek above would find the same small move for ever.
            PeekMessageW(&message, info.window, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE);
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= gesture_hold_ms) break;
        // Wakes on new input or when the rest of the time is over: after 120 ms it waits at most
        // 380 more.
        MsgWaitForMultipleObjectsEx(0, nullptr, gesture_hold_ms - elapsed, QS_ALLINPUT, 0);
    }
    append_to_journal(L"tap-and-hold " + std::to_wstring(info.point.x) + L"," + std::to_wstring(info.point.y));
    if (info.flags & gesture_return_command) return gesture_context_menu;
    POINT screen = info.point;
    // The hold point is in client coordinates, but WM_CONTEXTMENU carries screen coordinates.
    ClientToScreen(info.window, &screen);
    SendMessageW(info.window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(info.window), MAKELPARAM(screen.x, screen.y));
    return 0;
}

void show_done_button(HWND window, bool show) {
    if (show) {
        done_buttons.insert(window);
    } else {
        done_buttons.erase(window);
    }
    append_to_journal(show ? L"OK button shown" : L"OK button hidden");
}

bool tap_done_button(HWND window) {
    if (!done_buttons.count(window)) return false;
    // Posted, so this returns before the window has handled the tap; a failed post also gives
    // false.
    return PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0) != FALSE;
}

void send_back_to_focus_window(UINT message, WPARAM, LPARAM lparam) {
    HWND focus = GetFocus();
    if (message != WM_HOTKEY || !focus) return;
    if (LOWORD(lparam) & hotkey_key_up) {
        SendMessageW(focus, WM_KEYUP, VK_BACK, 0xC0000001);
        append_to_journal(L"Back key up sent to the focus window");
    } else {
        SendMessageW(focus, WM_KEYDOWN, VK_BACK, 1);
        // A sent key message never passes through TranslateMessage, so the backspace character is
        // sent separately.
        SendMessageW(focus, WM_CHAR, 8, 1);
        append_to_journal(L"Back key down sent to the focus window");
    }
}

void navigate_back() { append_to_journal(L"back to the previous application"); }

}
