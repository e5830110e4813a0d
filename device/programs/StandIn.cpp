// Stands in for a program of the phone that the finder starts (the
// messaging program, the browser): it records in the journal of the device
// it is installed in how it was started, and ends.
#include <windows.h>

#include "device/Folder.h"
#include "device/Journal.h"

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
    const std::wstring self = device::program_file();
    const std::wstring name = self.substr(self.find_last_of(L"\\/") + 1);
    device::append_to_journal(device::parent_folder(device::parent_folder(self)),
                              L"start \\Windows\\" + name + L" " + arguments(GetCommandLineW()));
    return 0;
}
