#pragma once

#include "device/Profile.h"

namespace device {

// The shell's setting-change code for a moved input panel (WM_SETTINGCHANGE).
const unsigned spi_setsipinfo = 224;

struct InputPanelInfo {
    bool on = false;
    Rect panel;
    // The part of the screen above the panel while it is up, else the screen.
    Rect visible_desktop;
};

// The shell's input-panel information, from the device profile.
InputPanelInfo get_input_panel_info();

// The window's input-panel preference: raises or lowers the panel and, when
// that changes it, tells the top-level windows of the window's thread with
// WM_SETTINGCHANGE and spi_setsipinfo, as the shell does.
void set_input_panel_preference(void* window, bool up);

}
