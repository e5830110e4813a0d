// Breaks a rule of the menu model, for the tests of its fatal reports:
//   menu_child child POSITION     asks an entry of two children for the one at POSITION
//   menu_child second SKIN        gives the form "Main" of SKIN a second main menu
//   menu_child mismatch SKIN      unregisters a control that is not the form's main menu
//   menu_child bars SKIN          shows six forms of "Main" with main menus at once
#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>
#include <vector>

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
    if (!skin.load_checked_skin(argv[2], skinner::get_screen_size(), {})) return 2;
    if (what == L"bars") {
        std::vector<std::unique_ptr<skinner::Form>> forms;
        std::vector<std::unique_ptr<skinner::ControlMenuMain>> menus;
        for (int i = 0; i < 6; ++i) {
            forms.push_back(std::make_unique<skinner::Form>(nullptr, &skin, L"Main"));
            menus.push_back(std::make_unique<skinner::ControlMenuMain>(forms.back().get(), L"MenuMain"));
            // Each bar is built after its form's next message.
            SendMessageW(forms.back()->get_window(), WM_NULL, 0, 0);
        }
        return 0;
    }
    skinner::Form form(nullptr, &skin, L"Main");
    skinner::ControlMenuMain main(&form, L"MenuMain");
    if (what == L"second") {
        skinner::ControlMenuMain second(&form, L"MenuMain2");
    } else if (what == L"mismatch") {
        form.unregister_menu_main(nullptr);
    }
    return 0;
}
