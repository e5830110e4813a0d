/*
 * Keeps the single process-wide instance and lets a second start hand its command line to the
 * first one's window. The constructor sets up COM, then the instance pointer, then the scheduler;
 * the destructor takes them down in reverse. start serialises starting processes with a named
 * mutex, which stays held until end_startup, so the next one searches for a window only after this
 * one has finished starting.
 */
#include "os/Application.h"

#include <windows.h>

#include "liba/ActiveScheduler.h"
#include "liba/Gluck.h"
#include "liba/Text.h"
#include "os/ComInit.h"
#include "os/Log.h"

using liba::operator<<;

namespace os {

namespace {

Application* the_instance = nullptr;

const std::size_t longest_class_name = 38;

void log_step(int step) {
    log() << static_cast<int>(GetTickCount()) << L" Application::~Application " << step << L"\n";
}

}

Application::Application(void* module_handle) : com_(std::make_unique<ComInit>()), module_handle_(module_handle) {
    if (the_instance) liba::gluck(L"Application::Application", L"instance != 0");
    the_instance = this;
    // The scheduler registers its window class with this object's module.
    scheduler_ = std::make_unique<CActiveScheduler>(module_handle_);
}

Application::~Application() {
    log_step(1);
    scheduler_.reset();
    log_step(2);
    end_startup();
    log_step(3);
    com_.reset();
    log_step(4);
    // Cleared last, so that code run by the steps above can still reach this object through
    // instance.
    the_instance = nullptr;
}

Application* Application::instance() { return the_instance; }

namespace {

struct Search {
    const std::wstring* class_name;
    HWND found;
};

BOOL CALLBACK find_main_window(HWND window, LPARAM parameter) {
    Search& search = *reinterpret_cast<Search*>(parameter);
    // Zeroed, so a window whose class name cannot be read compares as an empty name and is passed
    // over.
    wchar_t name[longest_class_name + 1] = {};
    GetClassNameW(window, name, static_cast<int>(longest_class_name + 1));
    // A window of the class with a parent or owner is a dialog, not the main form.
    if (*search.class_name != name || GetParent(window)) return TRUE;
    search.found = window;
    return FALSE;
}

}

bool Application::start(const std::wstring& command_line, const std::wstring& application_name) {
    class_name_ = L"SkinnerClass_" + application_name;
    // The prefix takes 13 of the 38 characters, so an application name of 25 still fits and one of
    // 26 is refused.
    if (class_name_.size() > longest_class_name) {
        liba::gluck(L"Application::Application", L"Application name is too long. Sorry.");
    }
    // Opens the mutex if another instance has already created it. It is not owned yet in either
    // case; ownership comes from the wait below.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, class_name_.c_str());
    // Without the mutex the program runs as the only instance.
    if (!mutex) return false;
    startup_mutex_ = mutex;
    // An instance that is still starting holds it until end_startup.
    WaitForSingleObject(mutex, INFINITE);

    command_line_ = command_line;
    found_ = false;
    Search search{&class_name_, nullptr};
    EnumWindows(find_main_window, reinterpret_cast<LPARAM>(&search));
    if (search.found) {
        found_ = true;
        COPYDATASTRUCT data = {};
        data.dwData = 0;
        data.cbData = static_cast<DWORD>(command_line_.size() * sizeof(wchar_t));
        data.lpData = const_cast<wchar_t*>(command_line_.data());
        // Returns only when the receiver has handled the record, so the pointer into command_line_
        // stays good for as long as it is used.
        SendMessageW(search.found, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    }
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return found_;
}

void Application::end_startup() {
    SetCursor(nullptr);
    // The destructor calls this again after an explicit call; the null handle keeps the mutex from
    // being released twice.
    if (startup_mutex_) {
        ReleaseMutex(startup_mutex_);
        CloseHandle(startup_mutex_);
        startup_mutex_ = nullptr;
    }
}

bool Application::read_command_line(const void* copy_data, std::wstring& command_line) {
    const COPYDATASTRUCT* data = static_cast<const COPYDATASTRUCT*>(copy_data);
    if (!data || data->dwData != 0 || data->cbData < sizeof(wchar_t) || !data->lpData) return false;
    const wchar_t* text = static_cast<const wchar_t*>(data->lpData);
    // The length comes from the byte count, as no terminator is sent; an odd last byte is dropped,
    // so 7 bytes give 3 characters.
    command_line.assign(text, data->cbData / sizeof(wchar_t));
    return true;
}

}
