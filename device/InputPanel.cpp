/*
 * Keeps the input panel's state in the device profile: readers derive the free part of the screen
 * from it, and a change is stored there before windows are told.
 */
#include "device/InputPanel.h"

#include <windows.h>

namespace device {

InputPanelInfo get_input_panel_info() {
    const Profile profile = read_profile();
    InputPanelInfo info;
    info.on = profile.input_panel_up;
    info.panel = profile.input_panel;
    info.visible_desktop = Rect{0, 0, profile.screen_width, info.on ? profile.input_panel.top : profile.screen_height};
    return info;
}

namespace {

BOOL CALLBACK tell_window(HWND window, LPARAM) {
    // Waits for each window to handle the message; a handler that asks for the panel's state
    // already finds the new one.
    SendMessageW(window, WM_SETTINGCHANGE, spi_setsipinfo, 0);
    return TRUE;
}

}

void set_input_panel_preference(void* window, bool up) {
    Profile profile = read_profile();
    if (profile.input_panel_up == up) return;
    profile.input_panel_up = up;
    write_profile(profile);
    // Without a window, the calling thread's own windows are told.
    DWORD thread = window ? GetWindowThreadProcessId(static_cast<HWND>(window), nullptr) : GetCurrentThreadId();
    EnumThreadWindows(thread, tell_window, 0);
}

}
