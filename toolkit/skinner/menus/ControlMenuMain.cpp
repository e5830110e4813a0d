/*
 * Registers with its form on construction and unregisters on destruction, so the form must still
 * be usable when the control goes.
 */
#include "skinner/menus/ControlMenuMain.h"

#include "skinner/forms/Form.h"

namespace skinner {

ControlMenuMain::ControlMenuMain(Form* form, const std::wstring& id, PropertySource source)
    : Control(form, id, source) {
    set_want_focus(false);
    get_form()->register_menu_main(this);
}

ControlMenuMain::~ControlMenuMain() { get_form()->unregister_menu_main(this); }

}
