// Breaks one rule of the active-object protocol, named by the argument, and
// so ends in a fatal report.
#include <windows.h>

#include <string>

#include "liba/ActiveScheduler.h"
#include "os/Application.h"

namespace {

class Idle : public CActive {
    void RunL() override {}
    void DoCancel() override {}
};

LRESULT CALLBACK refuse_creation(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) return FALSE;
    return DefWindowProcW(window, message, wparam, lparam);
}

}

int main(int argc, char** argv) {
    const std::string rule = argc > 1 ? argv[1] : "";
    if (rule == "no_window") {
        // The scheduler's class is taken by one whose windows cannot be made.
        WNDCLASSW window_class = {};
        window_class.lpfnWndProc = refuse_creation;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"CActiveSchedulerClass";
        RegisterClassW(&window_class);
    }
    if (rule == "no_application") {
        Idle orphan;
        orphan.set_active();
    }
    auto* application = new os::Application(GetModuleHandleW(nullptr));
    auto* object = new Idle;
    if (rule == "set_active_twice") {
        object->set_active();
        object->set_active();
    } else if (rule == "destroy_active") {
        object->set_active();
        delete object;
    } else if (rule == "notify_idle") {
        object->notify();
    } else if (rule == "end_with_active") {
        object->set_active();
        delete application;
    } else if (rule == "second_application") {
        new os::Application(GetModuleHandleW(nullptr));
    }
    return 0;
}
