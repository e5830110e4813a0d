// Asks a skin for a section that it lacks, for the tests of the fatal reports:
//   skin_report_child SKIN FORM CONTROL     a control's section (FORM "-" for a style)
//   skin_report_child SKIN FORM             a form's chosen variant
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "skinner/platform/Platform.h"
#include "skinner/skin/PropertiesImpl.h"

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    skinner::PropertiesImpl skin(argv[1], skinner::get_screen_size());
    std::wstring form = argv[2] == std::wstring(L"-") ? L"" : argv[2];
    if (argc > 3) skin.find_node(form, argv[3]);
    else skin.find_form_node(form);
    return 0;
}
