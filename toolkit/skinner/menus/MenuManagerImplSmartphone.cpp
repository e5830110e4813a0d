/*
 * Drives a bar of two fixed soft keys and the hardware Back key. The bar holds only the two
 * labels: update writes them, and a key press composes the entry again from the form's menu
 * manager, so it acts on the current items even if the labels are behind. A key with children
 * opens a popup and one without acts directly. Back is offered to the form as key events, and
 * going back is decided on the press but carried out on the release.
 */
#include "skinner/menus/MenuManagerImplSmartphone.h"

#include <commctrl.h>

#include "device/Shell.h"
#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/controls/Listener.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/MenuManager.h"
#include "skinner/menus/PopupMenu.h"
#include "skinner/platform/Platform.h"

namespace skinner {

namespace {

void set_soft_key(HWND bar, UINT command, BYTE state, const std::wstring& text) {
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_COMMAND | TBIF_STATE | TBIF_TEXT;
    info.idCommand = static_cast<int>(command);
    info.fsState = state;
    info.pszText = const_cast<wchar_t*>(text.c_str());
    info.cchText = static_cast<int>(text.size());
    SendMessageW(bar, TB_SETBUTTONINFOW, command, reinterpret_cast<LPARAM>(&info));
}

// The buffer holds nine characters and a terminator. Longer class names are cut, but still differ
// from the two names compared, which have at most seven.
bool focus_is_native_edit() {
    HWND focus = GetFocus();
    wchar_t name[10] = {};
    if (!focus || !GetClassNameW(focus, name, 10)) return false;
    // The desktop registers the system's edit class as "Edit".
    return CompareStringOrdinal(name, -1, L"EDIT", -1, TRUE) == CSTR_EQUAL ||
           CompareStringOrdinal(name, -1, L"CAPEDIT", -1, TRUE) == CSTR_EQUAL;
}

}

MenuManagerImplSmartphone::~MenuManagerImplSmartphone() { device::destroy_menu_bar(info_.bar); }

// Needs a visible window, and an existing bar is kept. A try on a hidden window is repeated once
// set_visible marks the bar dirty.
void MenuManagerImplSmartphone::build(Form& form) {
    HWND window = form.get_window();
    if (info_.bar || !IsWindowVisible(window)) return;
    info_ = device::MenuBarInfo();
    info_.parent = window;
    info_.tool_bar_id = device::standard_soft_key_bar;
    // Loaded as data only, for the bar's resources, and released right after the creation attempt
    // whether or not it succeeded.
    HMODULE resources = LoadLibraryExW(L"tapres.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    info_.resources = resources;
    const bool created = device::create_menu_bar(info_);
    if (resources) FreeLibrary(resources);
    if (!created) return;
    set_soft_key(info_.bar, device::standard_left_soft_key, TBSTATE_INDETERMINATE, L"");
    set_soft_key(info_.bar, device::standard_right_soft_key, TBSTATE_INDETERMINATE, L"");
    const UINT flags = device::override_no_default | device::override_notify;
    // The same bits go in both halves, as the mask of flags to change and as their new values, so
    // that Back reaches on_hotkey.
    SendMessageW(info_.bar, device::override_key_message, device::back_key, MAKELPARAM(flags, flags));
}

void MenuManagerImplSmartphone::update(Form& form) {
    if (!dirty_) return;
    dirty_ = false;
    build(form);
    if (!info_.bar) return;
    VBCollection left(L"#FakeIdSoft1#", L""), right(L"#FakeIdSoft2#", L"");
    form.get_menu_manager().get_left_soft_key(left);
    form.get_menu_manager().get_right_soft_key(right);
    set_soft_key(info_.bar, device::standard_left_soft_key, TBSTATE_ENABLED, left.text);
    set_soft_key(info_.bar, device::standard_right_soft_key, TBSTATE_ENABLED, right.text);
}

void MenuManagerImplSmartphone::on_command(Form& form, WPARAM wparam, LPARAM) {
    const bool left = wparam == device::standard_left_soft_key;
    if (!left && wparam != device::standard_right_soft_key) return;
    VBCollection key(L"#FakeId#", L"");
    if (left) {
        form.get_menu_manager().get_left_soft_key(key);
    } else {
        form.get_menu_manager().get_right_soft_key(key);
    }
    // Either the key is empty or it stands for its single entry; a missing owner or a disabled
    // entry makes the press do nothing.
    if (key.children.empty()) {
        if (key.owner && key.enabled) key.owner->on_menu_item_click_broadcast(key.id);
        return;
    }
    // Upward from the soft-key bar, against the key's edge.
    Point origin, size;
    get_work_area(origin, size, true);
    // For a work area 240 wide and 300 high, the left key's popup is placed at 0, 301 and the
    // right key's at 240, 301.
    const Point point(left ? 0 : size.x, size.y + 1);
    Listener* owner = nullptr;
    const std::wstring id = track_popup_menu(form, key, point, left ? 0 : 2, 2, &owner);
    // Nothing is sent unless the popup yields both an owner and an id.
    if (owner && !id.empty()) owner->on_menu_item_click_broadcast(id);
}

void MenuManagerImplSmartphone::on_hotkey(Form& form, WPARAM wparam, LPARAM lparam) {
    if (HIWORD(lparam) != device::back_key) return;
    // A focused native edit gets the message itself, and the form sees neither the press nor the
    // release.
    if (focus_is_native_edit()) {
        device::send_back_to_focus_window(WM_HOTKEY, wparam, lparam);
        return;
    }
    if (LOWORD(lparam) & device::hotkey_key_up) {
        form.on_key_up(key_escape);
        form.on_key_up(key_back);
        if (want_to_go_back) {
            // Reset before navigating, so one unhandled press leads to one step back.
            want_to_go_back = false;
            device::navigate_back();
        }
        return;
    }
    // Both keys are sent even if the form takes the first, matching the two releases above. Only
    // when neither is taken and the form has no parent does the release go back.
    const bool escape_taken = form.on_key_down(key_escape);
    const bool back_taken = form.on_key_down(key_back);
    if (!escape_taken && !back_taken && !form.get_parent()) {
        os::log() << L"want_to_go_back = true\n";
        want_to_go_back = true;
    }
}

void MenuManagerImplSmartphone::set_visible(Form&, bool show) {
    // The labels are rewritten by the next update, which also creates a bar that could not be
    // built while hidden.
    if (show) dirty_ = true;
    if (info_.bar) ShowWindow(info_.bar, show ? SW_SHOWNA : SW_HIDE);
}

}
