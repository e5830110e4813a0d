/*
 * Ties two kinds of button to the form's native window: one mirrors its text into the window
 * title, at creation and at each later change, and the other answers a click by asking the window
 * to close.
 */
#include "skinner/controls/ControlButtonImplPocket.h"

#include <windows.h>

#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/controls/ControlButtonBase.h"
#include "skinner/forms/Form.h"

using liba::operator<<;

namespace skinner {

namespace {

HWND form_window(const ControlButtonBase& button) {
    Form* form = button.get_form();
    return form ? form->get_window() : nullptr;
}

}

ControlButtonImplCaptionPocket::ControlButtonImplCaptionPocket(ControlButtonBase& button)
    : ControlButtonImpl(button, false, false) {
    SetWindowTextW(form_window(button), button.get_text().c_str());
}

void ControlButtonImplCaptionPocket::set_text(const std::wstring& text) {
    SetWindowTextW(form_window(get_owner()), text.c_str());
}

void ControlButtonImplClosePocket::on_click(const ClickEvent&) {
    os::log() << L"ControlButtonImplClosePocket WM_CLOSE sent\n";
    // Posted, not sent: the call returns at once, so the button can still pass the click to its
    // listeners before the window handles the close.
    PostMessageW(form_window(get_owner()), WM_CLOSE, 0, 0);
}

}
