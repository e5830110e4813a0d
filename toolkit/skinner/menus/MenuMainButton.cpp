/*
 * Keeps one control listed in its form's menu manager while it is visible and describes it as a
 * menu entry on request. Changes to the caption, enabled state or skin only invalidate the menu,
 * whose bar later calls describe for the current values. The manager holds a bare pointer, so the
 * destructor must take the control out.
 */
#include "skinner/menus/MenuMainButton.h"

#include <algorithm>

#include "skinner/forms/Form.h"

namespace skinner {

MenuMainButton::MenuMainButton(Form* form, const std::wstring& id, const std::wstring& caption, int order,
                               const std::wstring& explicit_id)
    : Control(form, id, SOURCE_NONE), caption_(caption), explicit_id_(explicit_id) {
    // Set before add_item, which sorts by get_order and so by this value.
    set_zorder(order);
    set_want_focus(false);
    translate_caption();
    menu().add_item(this);
}

MenuMainButton::~MenuMainButton() { menu().remove_item(this); }

MenuManager& MenuMainButton::menu() const { return get_form()->get_menu_manager(); }

void MenuMainButton::translate_caption() {
    // The current caption is also the fallback, so a later skin load without a text keeps what is
    // there.
    if (!caption_.empty()) caption_ = translate(Control::get_id(), caption_);
}

void MenuMainButton::set_caption(const std::wstring& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    menu().invalidate();
}

void MenuMainButton::on_visible_changed(bool visible) {
    const std::vector<MenuManager::Item*>& items = menu().get_items();
    const bool listed = std::find(items.begin(), items.end(), this) != items.end();
    // add_item does not look for duplicates, and the constructor has already listed the control;
    // without the check the entry would appear twice.
    if (visible && !listed) menu().add_item(this);
    if (!visible) menu().remove_item(this);
}

void MenuMainButton::on_enabled_changed(bool) { menu().invalidate(); }

void MenuMainButton::load_properties() {
    Control::load_properties();
    translate_caption();
    menu().invalidate();
}

void MenuMainButton::describe(VBCollection& entry) {
    entry = VBCollection(Control::get_id(), caption_);
    entry.enabled = is_enabled();
    entry.owner = this;
}

void MenuMainButton::get_id(std::wstring& id) { id = explicit_id_.empty() ? Control::get_id() : explicit_id_; }

}
