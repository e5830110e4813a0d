#pragma once

#include <string>

#include "ContactEntry.h"
#include "skinner/controls/ControlPanel.h"

namespace skinner {
class Form;
}

// The panel laid over the list for one entry: what can be done with it.
// For now it only keeps the entry and tells its one phone number; its rows
// and their actions come with the actions list.
class PanelActions : public skinner::ControlPanel {
public:
    explicit PanelActions(skinner::Form* form);
    ~PanelActions() override;

    // The entry's phone number when exactly one of its six phone fields is
    // set, else empty.
    std::wstring show_contact(const ContactEntry& entry);
    // Carries out the selected row.
    void execute_action() {}

    const ContactEntry& get_contact() const { return contact_; }

private:
    ContactEntry contact_;
};
