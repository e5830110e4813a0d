// Breaks a rule of the menu model, for the tests of its fatal reports:
//   menu_child child POSITION     asks an entry of two children for the one at POSITION
//   menu_child second SKIN        gives the form "Main" of SKIN a second main menu
//   menu_child mismatch SKIN      unregisters a control that is not the form's main menu
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "skinner/forms/Form.h"
#include "skinner/menus/ControlMenuMain.h"
#include "skinner/menus/VBCollection.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    const std::wstring what = argv[1];
    if (what == L"child") {
        VBCollection entry(L"root", L"");
        entry.children.emplace_back(L"a", L"");
        entry.children.emplace_back(L"b", L"");
        return entry[std::stoi(argv[2])].id == L"a" ? 0 : 1;
    }
    skinner::Properties skin;
    skin.load_checked_skin(argv[2], skinner::get_screen_size(), {});
    skinner::Form form(nullptr, &skin, L"Main");
    skinner::ControlMenuMain main(&form, L"MenuMain");
    if (what == L"second") {
        skinner::ControlMenuMain second(&form, L"MenuMain2");
    } else if (what == L"mismatch") {
        form.unregister_menu_main(nullptr);
    }
    return 0;
}
