#pragma once

#include <string>

#include "skinner/controls/Control.h"
#include "skinner/menus/MenuManager.h"

namespace skinner {

// A control that stands for one entry of its form's menu: nothing to draw,
// no skin properties. It is in the form's menu while it is visible; each
// change of visibility, enabled state, caption or skin rebuilds the menu.
// Choosing the entry sends its id to the control, which passes it up.
class MenuMainButton : public Control, public MenuManager::Item {
public:
    // The caption is the language's text for the control id, the given
    // caption when the language has none. An explicit id, when not empty,
    // places the entry instead of the control id (see MenuManager::Item).
    MenuMainButton(Form* form, const std::wstring& id, const std::wstring& caption, int order,
                   const std::wstring& explicit_id = std::wstring());
    ~MenuMainButton() override;

    // Not translated.
    void set_caption(const std::wstring& caption);
    const std::wstring& get_caption() const { return caption_; }

    void on_visible_changed(bool visible) override;
    void on_enabled_changed(bool enabled) override;
    void load_properties() override;

    void describe(VBCollection& entry) override;
    bool has_submenu() override { return false; }
    void get_id(std::wstring& id) override;
    int get_order() override { return get_zorder(); }

protected:
    MenuManager& menu() const;

private:
    void translate_caption();

    std::wstring caption_;
    std::wstring explicit_id_;
};

// A menu entry whose children its owner fills (on_menu_create) each time the
// entry is described for a bar or opens.
class MenuMainSubMenu : public MenuMainButton {
public:
    using MenuMainButton::MenuMainButton;
    bool has_submenu() override { return true; }
};

}
