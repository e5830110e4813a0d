// "phone.dll" of the simulated device: PhoneMakeCall dials through the
// phone application "cprog.exe", starting it or bringing it to the front
// with the number, and journals the call.
#include <windows.h>

#include <string>

#include "device/Folder.h"
#include "device/Journal.h"
#include "device/Phone.h"
#include "device/State.h"

namespace {

bool show_in_running_program(const std::wstring& number) {
    HWND program = FindWindowW(device::call_program_class().c_str(), nullptr);
    if (!program) return false;
    COPYDATASTRUCT data{1, static_cast<DWORD>(number.size() * sizeof(wchar_t)), const_cast<wchar_t*>(number.data())};
    SendMessageW(program, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    SetForegroundWindow(program);
    return true;
}

bool start_program(const std::wstring& number) {
    const std::wstring path = device::program_path(L"cprog.exe");
    std::wstring command = L"\"" + path + L"\" " + number;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    // Until its window takes numbers, so that the next call finds it.
    WaitForInputIdle(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

}

extern "C" __declspec(dllexport) device::PhoneResult __stdcall PhoneMakeCall(device::PhoneMakeCallInfo* info) {
    if (!info || info->size != sizeof(device::PhoneMakeCallInfo)) return device::phone_failed;
    {
        device::StateLock lock;
        if (!device::PhoneState::load().present) return device::phone_failed;
    }
    const std::wstring number = info->destination ? info->destination : L"";
    if (!show_in_running_program(number) && !start_program(number)) return device::phone_failed;
    device::append_to_journal(L"call " + number);
    return device::phone_ok;
}
