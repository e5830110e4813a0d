/*
 * Finds the folder that stands for the device and maps device paths into it. folder gives the
 * root, local_path puts a device path below it, and the program and temp paths build on that.
 * Nothing is cached, so a changed environment variable takes effect at the next call.
 */
#include "device/Folder.h"

#include <windows.h>

#include <vector>

namespace device {

const wchar_t folder_variable[] = L"TELVARO_DEVICE";

std::wstring program_file() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return std::wstring();
        // A result as large as the buffer means the path may be cut off, so the buffer is doubled,
        // from 260 to 520 and on, until there is room to spare.
        if (n < name.size()) return std::wstring(name.data(), n);
        name.resize(name.size() * 2);
    }
}

std::wstring parent_folder(const std::wstring& path) {
    const std::size_t at = path.find_last_of(L"\\/");
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at);
}

std::wstring folder() {
    std::vector<wchar_t> value(MAX_PATH);
    for (;;) {
        DWORD n = GetEnvironmentVariableW(folder_variable, value.data(), static_cast<DWORD>(value.size()));
        if (n == 0) return parent_folder(program_file()) + L"\\device";
        if (n < value.size()) {
            std::wstring path(value.data(), n);
            // local_path adds a separator of its own, so one at the end would be doubled.
            if (path.back() == L'\\' || path.back() == L'/') path.pop_back();
            return path;
        }
        // When the buffer is too small, n is the size needed with the terminator. The loop asks
        // again, as the variable may have changed meanwhile.
        value.resize(n);
    }
}

std::wstring local_path(const std::wstring& device_path) {
    std::wstring path = folder();
    // "Temp/a.txt" and "\Temp\a.txt" both end up as "\Temp\a.txt" below the folder.
    if (device_path.empty() || (device_path[0] != L'\\' && device_path[0] != L'/')) path += L'\\';
    for (wchar_t c : device_path) path += c == L'/' ? L'\\' : c;
    return path;
}

std::wstring program_path(const std::wstring& name) {
    if (name.find_first_of(L"\\/") != std::wstring::npos) return local_path(name);
    return local_path(L"\\Windows\\" + name);
}

std::wstring temp_folder() {
    const std::wstring path = local_path(L"\\Temp");
    // The call fails when the folder exists, which is fine; the path is returned either way.
    CreateDirectoryW(path.c_str(), nullptr);
    return path;
}

}
