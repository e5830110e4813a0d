#pragma once

#include <windows.h>

#include <string>

#include "os/Path.h"

// A test's child program from the test program's own folder, and the
// message box it shows.
class ChildProcess {
public:
    // Starts name (a program beside the test program) with the arguments.
    explicit ChildProcess(const std::wstring& name, const std::wstring& arguments = std::wstring()) {
        std::wstring path = os::path_directory(os::get_module_file_name()) + name;
        std::wstring command = L"\"" + path + L"\"";
        if (!arguments.empty()) command += L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != FALSE;
    }
    ~ChildProcess() {
        if (!started_) return;
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    DWORD id() const { return process_.dwProcessId; }

    // The exit code, or STILL_ACTIVE when it did not end within the time.
    DWORD wait(DWORD milliseconds = 20000) const {
        if (!started_ || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

    // The message box of this process once it is shown (its texts are set by
    // then), or null when none shows or the process ends first.
    HWND wait_for_message_box(DWORD milliseconds = 20000) const {
        for (DWORD waited = 0; started_ && waited < milliseconds; waited += 50) {
            Search search{id(), nullptr};
            EnumWindows(&find_box, reinterpret_cast<LPARAM>(&search));
            if (search.found) return search.found;
            if (WaitForSingleObject(process_.hProcess, 50) == WAIT_OBJECT_0) return nullptr;
        }
        return nullptr;
    }

    static std::wstring caption(HWND box) { return window_text(box); }
    static std::wstring message(HWND box) { return window_text(GetDlgItem(box, 0xFFFF)); }
    static void press_ok(HWND box) { SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }

private:
    struct Search {
        DWORD process_id;
        HWND found;
    };
    static BOOL CALLBACK find_box(HWND window, LPARAM param) {
        Search* search = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        wchar_t kind[16] = {};
        GetClassNameW(window, kind, 16);
        if (owner != search->process_id || std::wstring(kind) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        search->found = window;
        return FALSE;
    }
    static std::wstring window_text(HWND window) {
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        return text;
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
};
