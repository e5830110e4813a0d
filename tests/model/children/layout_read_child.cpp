// Loads one keyboard layout, for the tests of files that are no disk files:
//   layout_read_child PATH     exit code 1 when it has keys, 0 when not
#include <windows.h>

#include <shellapi.h>

#include "Keyboard.h"
#include "os/ComInit.h"

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) return 2;
    os::ComInit com;
    return Keyboard(argv[1]).mappings().empty() ? 0 : 1;
}
