/*
 * Lets the shell's OK button click a button of the form. Objects join a list shared by all windows
 * when made and leave it when destroyed. That list decides when the shell's button is hidden and
 * which object on a window answers IDOK.
 */
#include "skinner/controls/buttons/ShellOkButton.h"

#include <algorithm>
#include <vector>

#include "device/Shell.h"
#include "skinner/controls/ControlButtonBase.h"
#include "skinner/forms/Form.h"

namespace skinner {

namespace {

// Every live one, in the order they were made.
std::vector<ShellOkButton*>& registry() {
    static std::vector<ShellOkButton*> buttons;
    return buttons;
}

}

ShellOkButton::ShellOkButton(ControlButtonBase& button) : button_(button), window_(button.get_form()->get_window()) {
    device::show_done_button(window_, true);
    registry().push_back(this);
    subclass(window_);
}

ShellOkButton::~ShellOkButton() {
    std::vector<ShellOkButton*>& buttons = registry();
    // This one has to leave the list before the search below, or it would find itself and the
    // shell's button would never be hidden.
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
    const bool others = std::any_of(buttons.begin(), buttons.end(), [this](ShellOkButton* b) { return b->window_ == window_; });
    if (!others) device::show_done_button(window_, false);
    unsubclass();
}

LRESULT ShellOkButton::on_message(UINT message, WPARAM wparam, LPARAM, bool&) {
    if (message != WM_COMMAND || LOWORD(wparam) != IDOK) return 0;
    // Each of them sees the message; the first of the window answers for all.
    const std::vector<ShellOkButton*> buttons = registry();
    const auto first = std::find_if(buttons.begin(), buttons.end(), [this](ShellOkButton* b) { return b->window_ == window_; });
    if (first == buttons.end() || *first != this) return 0;
    // The object that answers need not own the button: if the first made is disabled and the
    // second enabled, the first clicks the second's button.
    const auto enabled = std::find_if(buttons.begin(), buttons.end(), [this](ShellOkButton* b) {
        return b->window_ == window_ && b->button_.is_enabled();
    });
    if (enabled != buttons.end()) (*enabled)->button_.click();
    return 0;
}

}
