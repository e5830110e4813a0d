#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "os/Path.h"

// A test's child program, built beside the test program from a children/
// folder, started at once and ended at the latest with the object. While
// the test waits for it, the test thread's messages are served, so a child
// may send messages to the test's windows.
class ChildProcess {
public:
    explicit ChildProcess(const std::wstring& name, const std::wstring& arguments = std::wstring()) {
        std::wstring path = os::path_directory(os::get_module_file_name()) + name;
        if (os::path_extension(path).empty()) path += L".exe";
        std::wstring command = L"\"" + path + L"\"";
        if (!arguments.empty()) command += L" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        started_ = CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != FALSE;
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
    DWORD id() const { return process_.dwProcessId; }
    bool running() const { return started_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }

    // The exit code, or STILL_ACTIVE when it did not end within the time.
    DWORD wait(DWORD milliseconds = 20000) const {
        if (!started_ || !serve_until_end(milliseconds)) return STILL_ACTIVE;
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

    // The message box of this process once it is shown (its texts are set by
    // then), or null when none shows or the process ends first.
    HWND wait_for_message_box(DWORD milliseconds = 20000) const {
        const DWORD start = GetTickCount();
        while (started_ && GetTickCount() - start < milliseconds) {
            if (HWND box = shown_box()) return box;
            if (serve_until_end(50)) return nullptr;
        }
        return nullptr;
    }

    // Waits for the end, answering a fatal report's box with OK and keeping
    // its caption and text. False on time-out.
    bool finish(DWORD milliseconds = 20000) {
        const DWORD start = GetTickCount();
        while (started_ && GetTickCount() - start < milliseconds) {
            if (HWND box = shown_box()) {
                reported = true;
                report_caption = caption(box);
                report_text = message(box);
                press_ok(box);
            }
            if (serve_until_end(50)) {
                GetExitCodeProcess(process_.hProcess, &exit_code);
                return true;
            }
        }
        return false;
    }

    DWORD exit_code = STILL_ACTIVE;
    bool reported = false;
    std::wstring report_caption;
    std::wstring report_text;

    static std::wstring caption(HWND box) { return window_text(box); }
    static std::wstring message(HWND box) { return window_text(GetDlgItem(box, 0xFFFF)); }
    static void press_ok(HWND box) { SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }

    // Serves this thread's messages for the time.
    static void serve_messages(DWORD milliseconds) {
        const DWORD start = GetTickCount();
        for (DWORD elapsed = 0; elapsed < milliseconds; elapsed = GetTickCount() - start) {
            MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds - elapsed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            dispatch_all();
        }
    }

private:
    // True when the process ended within the time.
    bool serve_until_end(DWORD milliseconds) const {
        const DWORD start = GetTickCount();
        for (DWORD elapsed = 0; elapsed <= milliseconds; elapsed = GetTickCount() - start) {
            DWORD wait = MsgWaitForMultipleObjectsEx(1, &process_.hProcess, milliseconds - elapsed, QS_ALLINPUT,
                                                     MWMO_INPUTAVAILABLE);
            if (wait == WAIT_OBJECT_0) return true;
            if (wait == WAIT_TIMEOUT || wait == WAIT_FAILED) return false;
            dispatch_all();
        }
        return false;
    }

    static void dispatch_all() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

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
    HWND shown_box() const {
        Search search{id(), nullptr};
        EnumWindows(&find_box, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    static std::wstring window_text(HWND window) {
        wchar_t text[512] = {};
        GetWindowTextW(window, text, 512);
        return text;
    }

    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

// The exit codes of one child per argument text, all started at once and
// each waited for at most the time, so that children that hang cost that
// time once; STILL_ACTIVE for one that did not end.
inline std::vector<DWORD> exit_codes_of(const std::wstring& name, const std::vector<std::wstring>& arguments,
                                        DWORD milliseconds = 20000) {
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (const std::wstring& text : arguments) children.push_back(std::make_unique<ChildProcess>(name, text));
    const DWORD start = GetTickCount();
    std::vector<DWORD> codes;
    for (const auto& child : children) {
        const DWORD elapsed = GetTickCount() - start;
        codes.push_back(child->wait(elapsed < milliseconds ? milliseconds - elapsed : 0));
    }
    return codes;
}

// A path as one argument of a command line.
inline std::wstring quoted(const std::wstring& path) { return L"\"" + path + L"\""; }
