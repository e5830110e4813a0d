#pragma once

#include <windows.h>

#include <string>

#include "Settings.h"
#include "device/Phone.h"
#include "device/Profile.h"
#include "os/Application.h"
#include "skinner/platform/Platform.h"
#include "support/ChildProcess.h"
#include "support/PlantedFiles.h"
#include "support/SimulatedDevice.h"
#include "support/SkinSources.h"

// The program's side of the device tests: the application object, a
// simulated device of its own with the phone's stand-ins, and the program
// installed beside the test (a main skin, a language without translations,
// settings naming it), so that a Document starts as the program's does.
class ProgramHost {
public:
    explicit ProgramHost(const device::Profile& profile = device::Profile::smartphone(), bool phone_libraries = true)
        : application_(GetModuleHandleW(nullptr)), device_(profile) {
        skinner::reset_device_tests();
        device_.install_stand_ins(phone_libraries);
        planted_.write(L"%app_path%/skins/default/Default.skin",
                       skin_sources::as_string(skin_sources::compile(
                           "kind Telvaro_2.0\nscreen 240 320\nform Main\ncontrol Grid Grid\nend\nend\n")),
                       L"%app_path%/skins");
        planted_.write(L"%app_path%/Telvaro-host.lng", "AppTitle Telvaro\n");
        planted_.write(L"%app_path%/settings.ini",
                       "<?xml version=\"1.0\"?>\n<DATA language=\"%app_path%/Telvaro-host.lng\"/>\n");
        Settings::main_skin_needs() = {{L"Main", L"Grid"}};
    }
    ~ProgramHost() {
        close_call_program();
        // Put back for the tests that follow, which may check the program's own list.
        Settings::main_skin_needs() = program_needs_;
        skinner::reset_device_tests();
    }
    ProgramHost(const ProgramHost&) = delete;
    ProgramHost& operator=(const ProgramHost&) = delete;

    const SimulatedDevice& device() const { return device_; }

    // Runs the device tool on this device as a process of its own and waits
    // for it, serving this thread's messages meanwhile; its exit code.
    static DWORD tool(const std::wstring& arguments) {
        ChildProcess tool(L"..\\tools\\telvaro-device.exe", arguments);
        return tool.wait();
    }

    // Ends the phone application of this device, when one runs.
    static void close_call_program() {
        HWND program = FindWindowW(device::call_program_class().c_str(), nullptr);
        if (!program) return;
        DWORD id = 0;
        GetWindowThreadProcessId(program, &id);
        HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
        PostMessageW(program, WM_CLOSE, 0, 0);
        if (!process) return;
        WaitForSingleObject(process, 10000);
        CloseHandle(process);
    }

private:
    // The program's own list, as the host found it.
    const std::vector<skinner::SkinSection> program_needs_ = Settings::main_skin_needs();
    os::Application application_;
    SimulatedDevice device_;
    PlantedFiles planted_;
};

// A window of the test's thread that the store's messages are posted to.
class HostWindow {
public:
    HostWindow() : window_(CreateWindowExW(0, L"STATIC", L"host", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr)) {}
    ~HostWindow() { DestroyWindow(window_); }
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;
    HWND get() const { return window_; }

private:
    HWND window_;
};
