/*
 * Answers what kind of device this is, which part of its screen is usable and which toolkit key a
 * platform key stands for. The device kind comes from the profile and is kept in two file-level
 * answers until reset_device_tests clears them, whereas screen size and panel state are read on
 * each call. The kind in turn bears on the bar height and decides whether the input panel counts.
 */
#include "skinner/platform/Platform.h"

#include <windows.h>

#include "device/InputPanel.h"
#include "device/MenuBar.h"
#include "device/Profile.h"
#include "liba/Text.h"
#include "os/Log.h"
#include "os/Path.h"

using liba::operator<<;

namespace {

// 0 not yet asked, 1 false, 2 true.
int smartphone_answer = 0;
// Separate from smartphone_answer, since a Pocket PC with OS 5 answers true here and false there.
int soft_key_shell_answer = 0;

bool read_platform_type_is_smartphone() {
    const std::wstring type = device::read_profile().platform_type.substr(0, 199);
    os::log() << L"static_capability_is_smartphone=" << type << L"\n";
    return os::to_lower(type) == L"smartphone";
}

}

bool static_capability_is_smartphone() {
    if (smartphone_answer == 0) smartphone_answer = read_platform_type_is_smartphone() ? 2 : 1;
    return smartphone_answer == 2;
}

namespace skinner {

int translate_key(unsigned virtual_key) {
    static const struct { unsigned virtual_key; Key key; } keys[] = {
        {VK_SHIFT, key_shift},   {VK_CONTROL, key_control}, {VK_MENU, key_alt},       {VK_LEFT, key_left},
        {VK_RIGHT, key_right},   {VK_UP, key_up},           {VK_DOWN, key_down},      {VK_ESCAPE, key_escape},
        {VK_RETURN, key_enter_code}, {VK_SPACE, key_space}, {VK_BACK, key_back},      {VK_DELETE, key_delete},
        {VK_INSERT, key_insert}, {VK_HOME, key_home},       {VK_END, key_end},        {VK_NEXT, key_page_down},
        {VK_PRIOR, key_page_up}, {VK_TAB, key_tab},         {VK_APPS, key_context},   {VK_F3, key_talk},
        {VK_F4, key_phone_end},
    };
    // 'A' is 65 and becomes 20 (key_a), 'Z' is 90 and becomes 45; digits run from 48 - 2 = 46
    // (key_0) to 55, just below key_talk. Renumbering Key means changing these offsets too.
    if (virtual_key >= 'A' && virtual_key <= 'Z') return static_cast<int>(virtual_key) - 45;
    if (virtual_key >= '0' && virtual_key <= '9') return static_cast<int>(virtual_key) - 2;
    for (const auto& entry : keys) {
        if (entry.virtual_key == virtual_key) return entry.key;
    }
    return key_other;
}

int key_enter() { return key_enter_code; }

bool is_modifier_down(int key) {
    int virtual_key = 0;
    switch (key) {
    case key_shift: virtual_key = VK_SHIFT; break;
    case key_control: virtual_key = VK_CONTROL; break;
    case key_alt: virtual_key = VK_MENU; break;
    default: return false;
    }
    // The high bit tells that the key is down at this moment; the other bits are masked out.
    return (GetAsyncKeyState(virtual_key) & 0x8000) != 0;
}

Point get_screen_size() {
    const device::Profile profile = device::read_profile();
    return Point{profile.screen_width, profile.screen_height};
}

void get_work_area(Point& origin, Point& size, bool with_input_panel) {
    const Point screen = get_screen_size();
    const int bar = device::menu_bar_height(static_capability_is_smartphone(), screen.x);
    origin = Point{0, bar};
    // The soft keys or the menu bar at the bottom are as high as the top bar.
    size = Point{screen.x, screen.y - 2 * bar};
    if (with_input_panel && !static_capability_is_smartphone()) {
        const device::InputPanelInfo panel = device::get_input_panel_info();
        // The size counts from origin, so the top bar comes off the bottom edge: a visible desktop
        // ending at 214 under a bar of 26 gives a height of 188.
        if (panel.on) size = Point{panel.visible_desktop.right, panel.visible_desktop.bottom - bar};
    }
}

bool has_soft_key_shell() {
    if (soft_key_shell_answer == 0) {
        // Reads the profile directly, so smartphone_answer stays as it was.
        const bool soft_keys = read_platform_type_is_smartphone() || device::read_profile().os_major >= 5;
        soft_key_shell_answer = soft_keys ? 2 : 1;
    }
    return soft_key_shell_answer == 2;
}

void show_input_panel(void* window, bool up) {
    if (static_capability_is_smartphone()) return;
    device::set_input_panel_preference(window, up);
}

void reset_device_tests() {
    smartphone_answer = 0;
    soft_key_shell_answer = 0;
}

}
