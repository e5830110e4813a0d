// Stands in for a program of the phone that the finder starts (the
// messaging program, the browser): it records in the journal of the device
// it is installed in how it was started, and ends.
#include <windows.h>

#include "device/Journal.h"
#include "os/Path.h"

namespace {

// The command line without the program's own name, as the phone would pass it.
std::wstring arguments(const std::wstring& command_line) {
    std::size_t at = 0;
    if (!command_line.empty() && command_line[0] == L'"') {
        at = command_line.find(L'"', 1);
        at = at == std::wstring::npos ? command_line.size() : at + 1;
    } else {
        at = command_line.find(L' ');
        if (at == std::wstring::npos) at = command_line.size();
    }
    if (at < command_line.size() && command_line[at] == L' ') ++at;
    return command_line.substr(at);
}

}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Installed as "<device>\Windows\<name>".
    const std::wstring self = os::get_module_file_name();
    const std::wstring windows = os::path_remove_trailing_separator(os::path_directory(self));
    const std::wstring device_folder = os::path_remove_trailing_separator(os::path_directory(windows));
    device::append_to_journal(device_folder, L"start \\Windows\\" + os::path_file_name(self) + L" " +
                                                 arguments(GetCommandLineW()));
    return 0;
}
