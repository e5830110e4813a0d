/*
 * Shows a button's text as the form window's title, set at construction and replaced by set_text,
 * and turns a click on a close button into a WM_CLOSE for the form.
 */
#include "skinner/controls/buttons/ControlButtonImplPocket.h"

#include <windows.h>

#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/controls/ControlButtonBase.h"

using liba::operator<<;

namespace skinner {

ControlButtonImplCaptionPocket::ControlButtonImplCaptionPocket(ControlButtonBase& button)
    : ControlButtonImpl(button, false, false) {
    SetWindowTextW(get_form_window(), button.get_text().c_str());
}

void ControlButtonImplCaptionPocket::set_text(const std::wstring& text) {
    SetWindowTextW(get_form_window(), text.c_str());
}

void ControlButtonImplClosePocket::on_click(const ClickEvent&) {
    os::log() << L"ControlButtonImplClosePocket WM_CLOSE sent\n";
    // Posted, not sent, so the click handler returns before the form begins to close.
    PostMessageW(get_form_window(), WM_CLOSE, 0, 0);
}

}
