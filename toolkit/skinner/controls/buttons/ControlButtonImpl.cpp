/*
 * Finds the native window through the button's form, and gives null while there is no form.
 */
#include "skinner/controls/buttons/ControlButtonImpl.h"

#include "skinner/controls/ControlButtonBase.h"
#include "skinner/forms/Form.h"

namespace skinner {

HWND ControlButtonImpl::get_form_window() const {
    Form* form = owner_.get_form();
    return form ? form->get_window() : nullptr;
}

}
