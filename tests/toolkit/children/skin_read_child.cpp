// Loads one skin with its images, for the tests of files that are no disk
// files:
//   skin_read_child PATH     exit code 1 when the skin is valid, 0 when not
#include <windows.h>

#include <shellapi.h>

#include "os/ComInit.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/PropertiesImpl.h"

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) return 2;
    os::ComInit com;
    skinner::PropertiesImpl skin(argv[1], skinner::get_screen_size());
    return skin.valid() ? 1 : 0;
}
