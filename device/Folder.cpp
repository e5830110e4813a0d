#include "device/Folder.h"

#include <windows.h>

#include <vector>

#include "os/Path.h"

namespace device {

const wchar_t folder_variable[] = L"TELVARO_DEVICE";

std::wstring folder() {
    std::vector<wchar_t> value(MAX_PATH);
    for (;;) {
        DWORD n = GetEnvironmentVariableW(folder_variable, value.data(), static_cast<DWORD>(value.size()));
        if (n == 0) return os::expand_path(L"%app_path%\\device");
        if (n < value.size()) return os::path_remove_trailing_separator(std::wstring(value.data(), n));
        value.resize(n);
    }
}

std::wstring local_path(const std::wstring& device_path) {
    std::wstring path = folder();
    if (device_path.empty() || (device_path[0] != L'\\' && device_path[0] != L'/')) path += L'\\';
    for (wchar_t c : device_path) path += c == L'/' ? L'\\' : c;
    return path;
}

std::wstring program_path(const std::wstring& name) {
    if (name.find_first_of(L"\\/") != std::wstring::npos) return local_path(name);
    return local_path(L"\\Windows\\" + name);
}

}
