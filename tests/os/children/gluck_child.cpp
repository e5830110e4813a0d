// Ends in the fatal report, for the test that presses its OK button. With
// the argument "owned" a window of the class "GluckOwner" stands for the
// form whose modal loop runs.
#include <windows.h>

#include <string>

#include "liba/Gluck.h"

namespace {

HWND owner = nullptr;

void* current_form_window() { return owner; }

}

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "owned") {
        WNDCLASSW window_class = {};
        window_class.lpfnWndProc = DefWindowProcW;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"GluckOwner";
        RegisterClassW(&window_class);
        owner = CreateWindowExW(0, L"GluckOwner", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        liba::set_gluck_owner_query(&current_form_window);
    }
    liba::gluck(L"GluckChild::main", L"The skin has no form \"Main\"");
}
