// A second start of an application: app_child <application name> [<command line>].
// Ends with 10 when a running instance took the command line, 11 when none runs.
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "os/Application.h"

int main() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments || count < 2) return 2;
    const std::wstring name = arguments[1];
    const std::wstring command_line = count > 2 ? arguments[2] : L"";
    os::Application application(GetModuleHandleW(nullptr));
    const bool found = application.start(command_line, name);
    application.end_startup();
    return found ? 10 : 11;
}
