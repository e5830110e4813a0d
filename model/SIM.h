#pragma once

#include "Contact.h"

// The phonebook of the SIM card.
class SIM {
public:
    // Told of every entry stored on or deleted from the card. An entry that
    // can no longer be read is reported as removed.
    class Listener {
    public:
        virtual void on_sim_contact_added(SIM& sim, const Contact& contact) = 0;
        virtual void on_sim_contact_changed(SIM& sim, const Contact& contact) = 0;
        virtual void on_sim_contact_removed(SIM& sim, int id) = 0;
        virtual ~Listener() = default;
    };
};
