#include "FinderKeys.h"

#include <windows.h>

#include <cwchar>

#include "device/MenuBar.h"

namespace finder_keys {

namespace {

// The class of the finder's forms; the main form is the one without an owner.
const wchar_t finder_class[] = L"SkinnerClass_Telvaro";

BOOL CALLBACK find_main(HWND window, LPARAM found) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpW(name, finder_class) != 0 || GetWindow(window, GW_OWNER) || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

HWND find_finder() {
    HWND found = nullptr;
    EnumWindows(find_main, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Where the keypad's keys go: the focus of the finder's thread, else its
// active window, else the main form.
HWND key_target(HWND finder) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(finder, nullptr), &info)) {
        if (info.hwndFocus) return info.hwndFocus;
        if (info.hwndActive) return info.hwndActive;
    }
    return finder;
}

// A repeat is a press of a key already down: bit 30, as a release has it.
LPARAM key_lparam(UINT virtual_key, bool down, bool repeat = false) {
    const UINT scan = MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC);
    LPARAM lparam = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (repeat || !down) lparam |= 1u << 30;
    if (!down) lparam |= 1u << 31;
    return lparam;
}

// The press of a keypad key and the character it types (0 for none, which
// the message loop's translation then gives).
void post_key_down(HWND finder, UINT virtual_key, wchar_t character, bool repeat = false) {
    HWND target = key_target(finder);
    PostMessageW(target, WM_KEYDOWN, virtual_key, key_lparam(virtual_key, true, repeat));
    if (character) PostMessageW(target, WM_CHAR, character, key_lparam(virtual_key, true, repeat));
}

void post_key_up(HWND finder, UINT virtual_key) {
    PostMessageW(key_target(finder), WM_KEYUP, virtual_key, key_lparam(virtual_key, false));
}

// The phone's Talk and End keys; 0 for any other name.
UINT hardware_key(const std::wstring& name) {
    if (name == L"talk") return VK_F3;
    if (name == L"end") return VK_F4;
    return 0;
}

// A press or release of a hardware key through the system's input, as the
// phone's Talk and End keys reach every low-level hook.
void send_hardware_key(UINT virtual_key, bool down) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtual_key);
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
    if (!down) input.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(INPUT));
}

// The phone's auto-repeat of a held key.
const DWORD repeat_ms = 33;

// A key held for that long: its press, a repeat every repeat_ms, its
// release. Talk and End through the system's input, the others posted to
// the finder's focused window, each repeat with its character.
void hold_key(HWND finder, UINT virtual_key, wchar_t character, bool hardware, DWORD hold_ms) {
    const ULONGLONG start = GetTickCount64();
    for (DWORD at = 0; at < hold_ms; at += repeat_ms) {
        const ULONGLONG due = start + at;
        const ULONGLONG now = GetTickCount64();
        if (due > now) Sleep(static_cast<DWORD>(due - now));
        if (hardware) send_hardware_key(virtual_key, true);
        else post_key_down(finder, virtual_key, character, at > 0);
    }
    const ULONGLONG end = start + hold_ms;
    const ULONGLONG now = GetTickCount64();
    if (end > now) Sleep(static_cast<DWORD>(end - now));
    if (hardware) send_hardware_key(virtual_key, false);
    else post_key_up(finder, virtual_key);
}

// The shell's bar of the finder's main form: a top-level window it owns.
struct BarSearch {
    HWND owner;
    HWND bar;
};

BOOL CALLBACK find_bar(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<BarSearch*>(param);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpW(name, device::menu_bar_class) != 0 || GetWindow(window, GW_OWNER) != search->owner) return TRUE;
    search->bar = window;
    return FALSE;
}

// The stylus on the bar's button of that number, 0 the first; false
// without a bar or a number.
bool tap_bar_button(HWND finder, const std::wstring& number) {
    if (number.empty() || number.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
    BarSearch search{finder, nullptr};
    EnumWindows(find_bar, reinterpret_cast<LPARAM>(&search));
    if (!search.bar) return false;
    PostMessageW(search.bar, device::tap_button_message, std::wcstoul(number.c_str(), nullptr, 10), 0);
    return true;
}

struct Key {
    const wchar_t* name;
    UINT virtual_key;
    // Typed by the key when the loop's translation does not give it.
    wchar_t character;
};

// The phone's star and pound keys are F8 and F9, typing "*" and "#".
const Key keys[] = {
    {L"*", VK_F8, L'*'},          {L"#", VK_F9, L'#'},        {L"left-soft", VK_F1, 0},
    {L"right-soft", VK_F2, 0},    {L"back", VK_ESCAPE, 0},    {L"left", VK_LEFT, 0},
    {L"right", VK_RIGHT, 0},      {L"up", VK_UP, 0},          {L"down", VK_DOWN, 0},
    {L"enter", VK_RETURN, 0},
};

// The key of a name other than Talk, End and text: its virtual key and the
// character it types; false when there is none.
bool find_key(const std::wstring& name, UINT& virtual_key, wchar_t& character) {
    if (name.size() == 1 && name[0] >= L'0' && name[0] <= L'9') {
        virtual_key = name[0];
        character = 0;
        return true;
    }
    for (const Key& key : keys) {
        if (name != key.name) continue;
        virtual_key = key.virtual_key;
        character = key.character;
        return true;
    }
    return false;
}

// "KEY:MS", MS from 1 to a minute.
bool parse_hold(const std::wstring& text, std::wstring& key, DWORD& hold_ms) {
    const std::size_t colon = text.rfind(L':');
    if (colon == std::wstring::npos || colon == 0) return false;
    const std::wstring digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    hold_ms = std::wcstoul(digits.c_str(), nullptr, 10);
    key = text.substr(0, colon);
    return hold_ms >= 1 && hold_ms <= 60000;
}

}

void* wait_for_finder(double seconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000);
    for (;;) {
        if (HWND finder = find_finder()) return finder;
        if (GetTickCount64() >= end) return nullptr;
        // Windows of other processes give no event to wait for.
        Sleep(50);
    }
}

TapResult tap(int x, int y) {
    HWND finder = find_finder();
    if (!finder) return no_finder;
    POINT point{x, y};
    HWND target = WindowFromPoint(point);
    DWORD finder_process = 0, target_process = 0;
    GetWindowThreadProcessId(finder, &finder_process);
    if (target) GetWindowThreadProcessId(target, &target_process);
    if (!target || target_process != finder_process) return not_the_finders;
    if (!IsWindowEnabled(target)) return tapped;
    // The stylus reaches a program as the button messages in the queue of
    // the window under the point, so they are posted there. Real input
    // (SendInput) would go wherever the desktop's shared pointer and its
    // capture say, move that pointer under every other program, and, from
    // the input queue, be overtaken by keys that press posts after it.
    ScreenToClient(target, &point);
    const LPARAM at = MAKELPARAM(point.x, point.y);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(target, WM_LBUTTONUP, 0, at);
    return tapped;
}

int press(const std::vector<std::wstring>& names) {
    HWND finder = find_finder();
    if (!finder) return 1;
    for (const std::wstring& name : names) {
        UINT virtual_key = 0;
        wchar_t character = 0;
        if (const UINT hardware = hardware_key(name)) {
            send_hardware_key(hardware, true);
            send_hardware_key(hardware, false);
        } else if (name.rfind(L"hold:", 0) == 0) {
            std::wstring key;
            DWORD hold_ms = 0;
            if (!parse_hold(name.substr(5), key, hold_ms)) return 2;
            if (const UINT held = hardware_key(key)) hold_key(finder, held, 0, true, hold_ms);
            else if (find_key(key, virtual_key, character)) hold_key(finder, virtual_key, character, false, hold_ms);
            else return 2;
        } else if (name.rfind(L"text:", 0) == 0) {
            HWND target = key_target(finder);
            for (wchar_t c : name.substr(5)) PostMessageW(target, WM_CHAR, c, 1);
        } else if (name.rfind(L"down:", 0) == 0 && find_key(name.substr(5), virtual_key, character)) {
            // A key held: its release comes with "up:".
            post_key_down(finder, virtual_key, character);
        } else if (name.rfind(L"up:", 0) == 0 && find_key(name.substr(3), virtual_key, character)) {
            post_key_up(finder, virtual_key);
        } else if (name.rfind(L"tap:", 0) == 0) {
            if (!tap_bar_button(finder, name.substr(4))) return 2;
        } else if (find_key(name, virtual_key, character)) {
            post_key_down(finder, virtual_key, character);
            post_key_up(finder, virtual_key);
        } else {
            return 2;
        }
    }
    return 0;
}

}
