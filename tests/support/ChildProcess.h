#pragma once

#include <windows.h>

#include <string>

#include "os/Path.h"

// A child program of the test (built beside it from a children/ folder),
// started at once and ended at the latest with the object.
class ChildProcess {
public:
    ChildProcess(const std::wstring& name, const std::wstring& arguments) {
        const std::wstring path = os::path_directory(os::get_module_file_name()) + name + L".exe";
        std::wstring command_line = L"\"" + path + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != 0;
    }
    ~ChildProcess() {
        if (!started_) return;
        if (running()) TerminateProcess(process_.hProcess, 99);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return started_; }
    bool running() const { return started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // Serves this thread's messages for the time.
    static void serve_messages(DWORD ms) {
        const DWORD start = GetTickCount();
        for (DWORD elapsed = 0; elapsed < ms; elapsed = GetTickCount() - start) {
            MsgWaitForMultipleObjectsEx(0, nullptr, ms - elapsed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            dispatch_all();
        }
    }

    // Waits for the end, serving this thread's messages meanwhile and
    // answering the child's fatal report with OK, whose caption and text it
    // keeps. False on time-out.
    bool finish(DWORD timeout_ms = 20000) {
        if (!started_) return false;
        const DWORD start = GetTickCount();
        for (;;) {
            answer_report();
            DWORD wait = MsgWaitForMultipleObjectsEx(1, &process_.hProcess, 50, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            if (wait == WAIT_OBJECT_0) break;
            dispatch_all();
            if (GetTickCount() - start > timeout_ms) return false;
        }
        GetExitCodeProcess(process_.hProcess, &exit_code);
        return true;
    }

    DWORD exit_code = 0;
    bool reported = false;
    std::wstring report_caption;
    std::wstring report_text;

private:
    static void dispatch_all() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    static std::wstring text_of(HWND window) {
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        return text;
    }

    struct FindBox {
        DWORD process;
        HWND box;
    };

    static BOOL CALLBACK find_box(HWND window, LPARAM parameter) {
        FindBox& find = *reinterpret_cast<FindBox*>(parameter);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        wchar_t name[16] = {};
        GetClassNameW(window, name, 16);
        if (process != find.process || std::wstring(name) != L"#32770") return TRUE;
        find.box = window;
        return FALSE;
    }

    static BOOL CALLBACK find_text(HWND child, LPARAM parameter) {
        wchar_t name[16] = {};
        GetClassNameW(child, name, 16);
        std::wstring text = text_of(child);
        if (_wcsicmp(name, L"Static") != 0 || text.empty()) return TRUE;
        *reinterpret_cast<std::wstring*>(parameter) = text;
        return FALSE;
    }

    void answer_report() {
        FindBox find{process_.dwProcessId, nullptr};
        EnumWindows(find_box, reinterpret_cast<LPARAM>(&find));
        // A box still being built is taken at a later look.
        if (!find.box || !IsWindowVisible(find.box)) return;
        std::wstring text;
        EnumChildWindows(find.box, find_text, reinterpret_cast<LPARAM>(&text));
        if (text.empty()) return;
        reported = true;
        report_caption = text_of(find.box);
        report_text = text;
        PostMessageW(find.box, WM_COMMAND, IDOK, 0);
    }

    bool started_ = false;
    PROCESS_INFORMATION process_ = {};
};
