#pragma once

#include <windows.h>

namespace skinner {

class Form;

// A form window's native menu bar, fed by the window's menu messages and
// rebuilt lazily from the form's MenuManager.
class MenuManagerImpl {
public:
    virtual ~MenuManagerImpl() = default;
    virtual void on_command(Form& form, WPARAM wparam, LPARAM lparam) = 0;
    virtual void on_init_menu_popup(Form& form, WPARAM wparam, LPARAM lparam) = 0;
    virtual void on_hotkey(Form& form, WPARAM wparam, LPARAM lparam) = 0;
    // The bar must be rebuilt from the items.
    virtual void invalidate(Form& form) = 0;
    // Rebuilds an invalidated bar; runs after every message of a form with
    // a main-menu control.
    virtual void update(Form& form) = 0;
    // The form was activated or deactivated.
    virtual void set_visible(Form& form, bool show) = 0;
};

}
