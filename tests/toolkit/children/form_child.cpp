// Forms that end in the fatal report, for the tests of the form layer:
//   form_child SKIN duplicate     two controls of one id in the form "Bare"
//   form_child SKIN modal         a fatal report while "Bare" runs modally
//   form_child SKIN show FORM     runs the form modally until it is closed (for screenshots)
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "liba/Gluck.h"
#include "skinner/controls/Control.h"
#include "skinner/forms/Form.h"
#include "skinner/platform/Platform.h"
#include "skinner/skin/Properties.h"

namespace {

class Plain : public skinner::Control {
public:
    Plain(skinner::Container* parent, const std::wstring& id) : Control(parent, id, skinner::SOURCE_FORM) {}
};

// Once: the report's box serves the thread's timers too.
void CALLBACK report(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    liba::gluck(L"form_child", L"while running");
}

}

int main() {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    skinner::Properties skin;
    if (!skin.load_checked_skin(argv[1], skinner::get_screen_size(), {})) return 2;
    const std::wstring what = argv[2];
    if (what == L"show" && argc > 3) {
        skinner::Form shown(nullptr, &skin, argv[3]);
        shown.do_modal();
        return 0;
    }
    skinner::Form form(nullptr, &skin, L"Bare");
    if (what == L"duplicate") {
        Plain first(&form, L"A");
        Plain second(&form, L"A");
    } else if (what == L"modal") {
        SetTimer(nullptr, 0, 10, &report);
        form.do_modal();
    }
    return 1;
}
