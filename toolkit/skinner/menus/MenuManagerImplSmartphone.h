#pragma once

#include "device/MenuBar.h"
#include "skinner/menus/MenuManagerImpl.h"

namespace skinner {

// A Smartphone's menu bar: the shell's two soft keys, each acting on its
// entry or opening a popup menu of its entries, and the Back key taken over
// from the shell.
class MenuManagerImplSmartphone : public MenuManagerImpl {
public:
    MenuManagerImplSmartphone() = default;
    ~MenuManagerImplSmartphone() override;

    void on_command(Form& form, WPARAM wparam, LPARAM lparam) override;
    void on_init_menu_popup(Form&, WPARAM, LPARAM) override {}
    void on_hotkey(Form& form, WPARAM wparam, LPARAM lparam) override;
    void invalidate(Form&) override { dirty_ = true; }
    void update(Form& form) override;
    void set_visible(Form& form, bool show) override;

private:
    void build(Form& form);

    device::MenuBarInfo info_;
    bool dirty_ = false;
    // The Back key went down on the main form and nothing took it: its
    // release goes back to the previous application.
    bool want_to_go_back = false;
};

}
