#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "device/Folder.h"
#include "device/Journal.h"
#include "device/Profile.h"
#include "os/Path.h"
#include "support/TempFolder.h"

// A simulated device of its own for a test: a fresh folder with the given
// profile, named by the device variable (and so seen by child processes)
// until the object goes.
class SimulatedDevice {
public:
    explicit SimulatedDevice(const device::Profile& profile = device::Profile()) {
        wchar_t previous[MAX_PATH] = {};
        had_previous_ = GetEnvironmentVariableW(device::folder_variable, previous, MAX_PATH) != 0;
        previous_ = previous;
        SetEnvironmentVariableW(device::folder_variable, folder_.path().c_str());
        device::write_profile(profile);
    }
    ~SimulatedDevice() {
        SetEnvironmentVariableW(device::folder_variable, had_previous_ ? previous_.c_str() : nullptr);
    }
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    const std::wstring& path() const { return folder_.path(); }
    // Writes a file of the device's folder as the bytes.
    void write(const std::wstring& name, const std::string& bytes) const { folder_.write(name, bytes); }

    // Copies the stand-ins of the phone's programs and libraries, built
    // beside the tests' folder, into the device's "\Windows"; the phone's
    // own libraries only when asked, so that a device can lack them.
    void install_stand_ins(bool phone_libraries = true) const {
        const std::wstring from = os::path_directory(os::get_module_file_name()) + L"..\\stand-ins\\";
        CreateDirectoryW(device::local_path(L"\\Windows").c_str(), nullptr);
        for (const wchar_t* name : {L"Tmail.exe", L"pmail.exe", L"iexplore.exe", L"cprog.exe", L"phone.dll", L"pimstore.dll"}) {
            if (!phone_libraries && os::path_extension(name) == L"dll") continue;
            CopyFileW((from + name).c_str(), device::local_path(std::wstring(L"\\Windows\\") + name).c_str(), FALSE);
        }
    }

    // The journal once it holds at least count lines, or as it stands after
    // the time-out.
    static std::vector<std::wstring> wait_for_journal(std::size_t count, DWORD timeout_ms = 10000) {
        const DWORD start = GetTickCount();
        std::vector<std::wstring> lines = device::read_journal();
        while (lines.size() < count && GetTickCount() - start < timeout_ms) {
            Sleep(20);
            lines = device::read_journal();
        }
        return lines;
    }

private:
    TempFolder folder_;
    std::wstring previous_;
    bool had_previous_ = false;
};
