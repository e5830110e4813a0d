#pragma once

#include <windows.h>

namespace skinner {

class Form;

// The form's native menu bar as the window layer sees it. This base is a
// form without a bar; the menu code derives the device's bars from it and
// chooses one in FormImpl's constructor.
class MenuManagerImpl {
public:
    virtual ~MenuManagerImpl() = default;

    // The bar is rebuilt at the next update.
    virtual void invalidate() {}
    // Rebuilds the bar when it was invalidated.
    virtual void update(Form&) {}
    virtual void set_visible(Form&, bool) {}
    virtual void on_command(Form&, WPARAM, LPARAM) {}
    virtual void on_init_menu_popup(Form&, WPARAM, LPARAM) {}
    virtual void on_hotkey(Form&, WPARAM, LPARAM) {}
};

}
