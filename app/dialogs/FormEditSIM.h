#pragma once

#include <string>

#include "Contact.h"
#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlEdit.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/ControlMenuMain.h"

// Creates or changes one entry of the SIM phonebook: its name and number,
// each with a counter against the card's limits. Save is possible only
// while both fit; a write the card refuses keeps the form open with what
// was typed.
class FormEditSIM : public skinner::Form {
public:
    // The entry's id is -1 for a new entry, else its SIM id. Owned by the
    // parent's window, so that bringing the parent to the front, and a
    // second start's command line, find the parent with the form over it.
    FormEditSIM(skinner::Form* parent, skinner::Properties* skin, const Contact& entry);
    ~FormEditSIM() override;

    void update_counters();

    void on_control_event(skinner::Control* sender, const skinner::ClickEvent& event) override;
    void on_text_changed(skinner::Control* sender) override;

private:
    // Writes the entry; false when the card refused it.
    bool store();

    skinner::ControlMenuMain menu_main_;
    skinner::ControlButton yes_;
    skinner::ControlButton no_;
    skinner::ControlEdit name_;
    skinner::ControlEdit phone_;
    skinner::ControlFrame name_left_;
    skinner::ControlFrame phone_left_;
    Contact entry_;
};
