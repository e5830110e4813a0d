#include "KeyboardHookSkinner.h"

#include <windows.h>

#include "MainForm.h"
#include "liba/Text.h"
#include "os/Log.h"

namespace {

const unsigned talk_key = VK_F3;
const unsigned end_key = VK_F4;

// The module path of the process that owns the window; empty when it
// cannot be read.
std::wstring process_path(HWND window) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
    if (!process) return std::wstring();
    wchar_t path[MAX_PATH + 1] = {};
    DWORD length = MAX_PATH;
    if (!QueryFullProcessImageNameW(process, 0, path, &length)) length = 0;
    CloseHandle(process);
    // A failed query sets length to 0, so the caller gets an empty path, which is no match for the
    // phone application.
    path[length < MAX_PATH ? length : MAX_PATH] = 0;
    return path;
}

}

bool KeyboardHookSkinner::is_phone_application(const wchar_t* path) {
    const wchar_t* name = path;
    for (const wchar_t* c = path; *c; ++c)
        if (*c == L'\\' || *c == L'/') name = c + 1;
    // name points just past the last separator: "\Windows\CPROG.EXE" matches,
    // "\cprog.exe\other.exe" does not.
    return CompareStringOrdinal(name, -1, L"cprog.exe", -1, TRUE) == CSTR_EQUAL;
}

bool KeyboardHookSkinner::OnKeyboardEvent(unsigned virtual_key, bool key_down) {
    if (!form) return false;
    // Only the keys the finder acts on are logged: what other programs
    // are typed stays out of the log.
    if (virtual_key != talk_key && virtual_key != end_key) return false;
    os::log() << static_cast<int>(GetTickCount()) << L" OnKeyboardEvent " << static_cast<int>(virtual_key) << L" "
              << (key_down ? L"true" : L"false") << L"\n";
    bool& down = virtual_key == talk_key ? talk_down_ : end_down_;
    repeat_ = key_down && down;
    down = key_down;
    return virtual_key == talk_key ? on_talk(key_down) : on_end(key_down);
}

bool KeyboardHookSkinner::on_talk(bool key_down) {
    HWND foreground = GetForegroundWindow();
    // Tested for null first, since a null foreground would equal the handle of a form without a
    // window.
    if (foreground && foreground == form->get_window()) {
        os::log() << L"Our form\n";
        post_key(talk_key, key_down);
        return true;
    }
    if (foreground && is_phone_application(process_path(foreground).c_str())) {
        os::log() << L"cprog.exe\n";
        return false;
    }
    os::log() << L"Popping to foreground...\n";
    form->get_impl().activate();
    return true;
}

bool KeyboardHookSkinner::on_end(bool key_down) {
    if (GetForegroundWindow() != form->get_window()) return false;
    const bool wants = form->wants_end_key;
    os::log() << L"Our form wants=" << (wants ? L"true" : L"false") << L"\n";
    if (!wants) return false;
    post_key(end_key, key_down);
    return true;
}

void KeyboardHookSkinner::post_key(unsigned virtual_key, bool key_down) {
    // The repeat count 1; bit 30 the previous state, bit 31 a release.
    LPARAM flags = 1;
    if (repeat_ || !key_down) flags |= 1 << 30;
    if (!key_down) flags |= 1u << 31;
    PostMessageW(form->get_window(), key_down ? WM_KEYDOWN : WM_KEYUP, virtual_key, flags);
}
