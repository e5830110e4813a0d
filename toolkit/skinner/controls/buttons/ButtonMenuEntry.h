#pragma once

#include <string>

#include "skinner/controls/buttons/ControlButtonImpl.h"
#include "skinner/menus/MenuManager.h"

namespace skinner {

// A button that stands for an entry of its form's soft-key menu while it is
// shown: the entry has the button's id, text and enabled state, and
// choosing it clicks the button. The item id places the entry:
// "#smartphone_ok#" on the left soft key, "#smartphone_menu#" flattened into
// the right one's menu, empty an entry of its own there.
class ButtonMenuEntry : public ControlButtonImpl, public MenuManager::Item {
public:
    ButtonMenuEntry(ControlButtonBase& button, const std::wstring& item_id, bool drawn, bool focusable);
    ~ButtonMenuEntry() override;

    void set_text(const std::wstring&) override;
    void on_enabled_changed(bool) override;
    void on_visible_changed(bool visible) override;

    void describe(VBCollection& entry) override;
    bool has_submenu() override { return false; }
    void get_id(std::wstring& id) override { id = item_id_; }
    // Behind the menu buttons, in the buttons' ZOrder.
    int get_order() override;

protected:
    MenuManager& menu() const;

private:
    std::wstring item_id_;
};

}
