#pragma once

#include <string>

#include "Contact.h"
#include "Document.h"
#include "skinner/controls/ControlButton.h"
#include "skinner/controls/ControlEdit.h"
#include "skinner/controls/ControlFrame.h"
#include "skinner/forms/Form.h"
#include "skinner/menus/ControlMenuMain.h"

// Creates or changes one entry of the SIM phonebook: its name and number,
// each with a counter against the card's limits. Save is possible only
// while both fit; until the card has told its limits Save says so, and the
// counters follow them once it does. A write the card refuses keeps the
// form open with what was typed.
class FormEditSIM : public skinner::Form, public Document::View {
public:
    // The entry's id is -1 for a new entry, else its SIM id. Owned by the
    // parent's window, so that bringing the parent to the front, and a
    // second start's command line, find the parent with the form over it.
    FormEditSIM(skinner::Form* parent, skinner::Properties* skin, const Contact& entry);
    ~FormEditSIM() override;

    void update_counters();

    void on_control_event(skinner::Control* sender, const skinner::ClickEvent& event) override;
    void on_text_changed(skinner::Control* sender) override;
    void on_update(const Hint& hint) override;

private:
    // Writes the entry; false when the card refused it.
    bool store();
    // Over this form, with the language's text of that key.
    void show_sim_notice(const wchar_t* text_key);

    skinner::ControlMenuMain menu_main_;
    skinner::ControlButton yes_;
    skinner::ControlButton no_;
    skinner::ControlEdit name_;
    skinner::ControlEdit phone_;
    skinner::ControlFrame name_left_;
    skinner::ControlFrame phone_left_;
    Contact entry_;
};
