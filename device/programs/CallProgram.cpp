// "cprog.exe" of the simulated device, the phone application: shows the
// number it dials as its window's text; a further call hands it the next
// number (WM_COPYDATA). The Talk key that reaches it is journalled, so that
// tests see it kept its own key.
#include <windows.h>

#include <string>

#include "device/Journal.h"
#include "device/Phone.h"

namespace {

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
        if (!data || data->dwData != 1 || (data->cbData && !data->lpData)) return FALSE;
        const std::wstring number(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
        SetWindowTextW(window, number.c_str());
        return TRUE;
    }
    case WM_KEYDOWN:
        if (wparam == VK_F3) device::append_to_journal(L"talk in the phone program");
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// The command line behind the program's own name.
std::wstring number_of(const wchar_t* command_line) {
    std::wstring line = command_line;
    std::size_t at = line[0] == L'"' ? line.find(L'"', 1) : line.find(L' ');
    if (at == std::wstring::npos) return std::wstring();
    at = line.find_first_not_of(L' ', at + 1);
    return at == std::wstring::npos ? std::wstring() : line.substr(at);
}

}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const std::wstring class_name = device::call_program_class();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    window_class.lpszClassName = class_name.c_str();
    if (!RegisterClassW(&window_class)) return 1;
    HWND window = CreateWindowW(class_name.c_str(), number_of(GetCommandLineW()).c_str(), WS_OVERLAPPEDWINDOW, 0, 0,
                                240, 320, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
