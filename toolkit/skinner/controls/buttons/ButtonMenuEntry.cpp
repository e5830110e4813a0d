/*
 * Keeps a button's entry in the menu of its form in step with the button. The entry is listed
 * while the button is visible, and describe builds it from the button's current state, so a new
 * text or enabled state only has to invalidate the menu. The button needs its form from
 * construction to destruction, because the menu is reached through it each time.
 */
#include "skinner/controls/buttons/ButtonMenuEntry.h"

#include "skinner/controls/ControlButtonBase.h"
#include "skinner/forms/Form.h"

namespace skinner {

namespace {

const int order_behind_menu_buttons = 1000000;

}

ButtonMenuEntry::ButtonMenuEntry(ControlButtonBase& button, const std::wstring& item_id, bool drawn, bool focusable)
    : ControlButtonImpl(button, drawn, focusable), item_id_(item_id) {
    // The initial state has to be handled here, as on_visible_changed hears only of later changes.
    if (button.is_visible()) menu().add_item(this);
}

// Also when hidden: the menu keeps no pointer to an entry that is gone.
ButtonMenuEntry::~ButtonMenuEntry() { menu().remove_item(this); }

MenuManager& ButtonMenuEntry::menu() const { return get_owner().get_form()->get_menu_manager(); }

void ButtonMenuEntry::set_text(const std::wstring&) { menu().invalidate(); }

void ButtonMenuEntry::on_enabled_changed(bool) { menu().invalidate(); }

void ButtonMenuEntry::on_visible_changed(bool visible) {
    // Never twice in the list.
    menu().remove_item(this);
    if (visible) menu().add_item(this);
}

void ButtonMenuEntry::describe(VBCollection& entry) {
    const ControlButtonBase& button = get_owner();
    entry = VBCollection(button.get_id(), button.get_text());
    entry.enabled = button.is_enabled();
    entry.owner = &get_owner();
}

// A ZOrder of 3 gives 1000003, behind any menu button with an order below a million.
int ButtonMenuEntry::get_order() { return get_owner().get_zorder() + order_behind_menu_buttons; }

}
