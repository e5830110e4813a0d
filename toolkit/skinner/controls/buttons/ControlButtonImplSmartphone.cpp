/*
 * Stands in for buttons without drawing them. A caption writes its text to the form window's title
 * and then notifies the tray, and a close entry posts WM_CLOSE to the form. A check box's menu
 * entry keeps no state of its own: a change invalidates the menu, and describe reads the check box
 * itself.
 */
#include "skinner/controls/buttons/ControlButtonImplSmartphone.h"

#include <windows.h>

#include <string>

#include "liba/Text.h"
#include "os/Log.h"
#include "skinner/controls/ControlButtonBase.h"
#include "skinner/controls/ControlCheckBox.h"

using liba::operator<<;

namespace skinner {

ControlButtonImplCaptionSmartphone::ControlButtonImplCaptionSmartphone(ControlButtonBase& button)
    : ControlButtonImpl(button, false, false) {
    // Through set_text, so that the tray hears of the first title as well.
    set_text(button.get_text());
}

void ControlButtonImplCaptionSmartphone::set_text(const std::wstring& text) {
    HWND window = get_form_window();
    os::log() << L"Setting gext of hwnd=" << std::to_wstring(reinterpret_cast<UINT_PTR>(window)) << L" to {"
              << text << L"\n";
    SetWindowTextW(window, text.c_str());
    // The tray shows the new title; without one there is nobody to tell, and
    // a post to no window would land in our own queue.
    if (HWND tray = FindWindowW(L"tray", L"tray")) PostMessageW(tray, WM_USER, 4, 0);
}

void ControlButtonCloseSmartphone::on_click(const ClickEvent&) {
    os::log() << L"ControlButtonCloseSmartphone WM_CLOSE sent\n";
    PostMessageW(get_form_window(), WM_CLOSE, 0, 0);
}

ControlCheckBoxImplMenuSmartphone::ControlCheckBoxImplMenuSmartphone(ControlCheckBox& check_box,
                                                                     const std::wstring& item_id)
    : ControlButtonImplMenuSmartphone(check_box, item_id), check_box_(check_box) {}

// The new value is not needed here, because describe asks the check box for it.
void ControlCheckBoxImplMenuSmartphone::on_checked_changed(bool) { menu().invalidate(); }

void ControlCheckBoxImplMenuSmartphone::describe(VBCollection& entry) {
    ControlButtonImplMenuSmartphone::describe(entry);
    entry.checked = check_box_.is_checked();
}

}
