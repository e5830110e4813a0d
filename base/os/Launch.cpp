#include "os/Launch.h"

#include <windows.h>
#include <shellapi.h>

#include "device/Folder.h"
#include "device/Profile.h"

namespace os {

namespace {

void start(const std::wstring& device_path, const std::wstring& arguments) {
    const std::wstring path = device::program_path(device_path);
    std::wstring command_line = L"\"" + path + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(path.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::wstring messaging_program() {
    return device::read_profile().os_major > 2 ? L"\\Windows\\Tmail.exe" : L"\\Windows\\pmail.exe";
}

bool is_dialable(wchar_t c) {
    return (c >= L'0' && c <= L'9') || std::wstring(L"+*#pw -()").find(c) != std::wstring::npos;
}

bool is_control(wchar_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}

void launch_mail(const std::wstring& command_line) { start(messaging_program(), command_line); }

void launch_sms(const std::wstring& number) {
    // The number comes from contact data: a quotation mark in it would add arguments.
    std::wstring dialable;
    for (wchar_t c : number) {
        if (is_dialable(c)) dialable += c;
    }
    start(messaging_program(), L"-service \"SMS\" -to \"" + dialable + L"\"");
}

void open_url(const std::wstring& address) {
    // The address comes from contact data: it stays one parameter.
    std::wstring parameter = L"\"";
    for (wchar_t c : address) {
        if (c != L'"' && !is_control(c)) parameter += c;
    }
    // Backslashes before a quotation mark escape it when the command line is
    // split: those before the closing one are doubled to stay themselves.
    const std::size_t last = parameter.find_last_not_of(L'\\');
    parameter.append(parameter.size() - last - 1, L'\\');
    parameter += L'"';
    // The device's shell finds the browser in its "\Windows".
    const std::wstring browser = device::program_path(L"iexplore.exe");
    SHELLEXECUTEINFOW execute = {};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = L"open";
    execute.lpFile = browser.c_str();
    execute.lpParameters = parameter.c_str();
    execute.nShow = SW_SHOWNORMAL;
    ShellExecuteExW(&execute);
}

bool is_os_version_5_or_later() { return device::read_profile().os_major > 4; }

}
