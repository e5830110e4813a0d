#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace device {

// The shell's menu bar: a top-level window owned by a form, along the bottom
// of the device's screen. It answers the common tool-bar messages (set and
// get button info, count, insert, delete, get button, add bitmap) and
// override_key_message. On a shell with soft keys it draws its first two
// buttons as the left and right soft-key labels, which a tap or F1 and F2
// press; otherwise it is a tool bar of images, separators and drop-down
// arrows. A pressed button sends its form WM_COMMAND with the button's
// command; a drop-down button (TBSTYLE_DROPDOWN, or a popup of the bar's
// menu) sends WM_INITMENUPOPUP with the popup and the command in lParam's
// low word, then opens the popup, whose entries arrive as WM_COMMAND. Only
// the bar of the active form is shown.

// The window class of the bars.
inline constexpr wchar_t menu_bar_class[] = L"TelvaroShellMenuBar";
// Posted to a bar by the device tool, which cannot see its buttons: the
// stylus taps button wParam, counted without the separators.
const UINT tap_button_message = WM_USER + 501;

// The creation record, laid out as the phone's shell takes it.
struct MenuBarInfo {
    DWORD size = sizeof(MenuBarInfo);
    HWND parent = nullptr;
    DWORD flags = 0;
    // A bar record (RT_RCDATA) of the resource module, or standard_soft_key_bar.
    UINT tool_bar_id = 0;
    HINSTANCE resources = nullptr;
    int bitmap_id = 0;
    int bitmap_images = 0;
    // The bar the shell made; none when it refused.
    HWND bar = nullptr;
    COLORREF background = 0;
};
static_assert(sizeof(MenuBarInfo) == 36);

// The shell's own bar of two soft keys; it needs no resources of the program.
const UINT standard_soft_key_bar = 18100;
const UINT standard_left_soft_key = 18201;
const UINT standard_right_soft_key = 18200;

// Takes over a hardware key of the bar's form: wParam the key, lParam the
// mask (low word) and the value (high word) of override_* flags. With
// override_notify set in both, the key no longer reaches the form as a key
// but as WM_HOTKEY (wParam the key, lParam's low word the modifiers, with
// hotkey_key_up on release, and its high word the key).
const UINT override_key_message = WM_USER + 403;
const UINT override_no_default = 0x1;
const UINT override_notify = 0x2;
const UINT hotkey_key_up = 0x1000;
// The phone's Back key; Escape on the PC keyboard.
const UINT back_key = VK_ESCAPE;

// Creates the bar described by the record for its parent and stores it in
// info.bar. False, with info.bar none, when the shell refuses: no parent
// window, a missing or broken bar record, or a refusal asked for by
// refuse_menu_bars.
bool create_menu_bar(MenuBarInfo& info);

// Destroys a bar made by create_menu_bar; nothing for any other handle, so
// destroying a bar twice is harmless.
void destroy_menu_bar(HWND bar);

// Adds the bitmap resource as a strip of images to a bar; the index of its
// first image, or -1 when the bitmap cannot be loaded.
int command_bar_add_bitmap(HWND bar, HINSTANCE module, int bitmap_id, int image_count, int image_width,
                           int image_height);

// The bar whose form is the window; none when it has no bar.
HWND find_menu_bar(HWND form);
// The record a bar was made from (its tool_bar_id); 0 for no bar.
UINT menu_bar_record(HWND bar);

// The texts of the bar's buttons, separators left out, in their order: on a
// shell with soft keys the first two are the labels of the left and right
// soft keys. None for a handle that is no bar.
std::vector<std::wstring> menu_bar_texts(HWND bar);

// The height of the bar (and of the top bar) on a screen of that width.
int menu_bar_height(bool smartphone, int screen_width);

// For tests: the next count bars are refused.
void refuse_menu_bars(int count);

}
