#pragma once

#include <memory>
#include <vector>

#include "Contact.h"
#include "liba/Nocopy.h"

// The phonebook of the SIM card: read whole when it is made, then kept
// current from the card's change reports, which arrive on the SIM Manager's
// thread and are handled on the user-interface thread. While the card does
// not answer (busy, taken out) nothing is taken as deleted: what it did not
// show is asked again from the message loop until it answers, ever less
// often but at least every half minute. A SIM contact's id is its index on
// the card plus sim_id_base; its text is the first name, its number the
// mobile number, with a "+" in front when the card holds it as
// international without one.
class SIM : liba::Nocopy {
public:
    // Told of every entry stored on or deleted from the card.
    class Listener {
    public:
        virtual void on_sim_contact_added(SIM& sim, const Contact& contact) = 0;
        virtual void on_sim_contact_changed(SIM& sim, const Contact& contact) = 0;
        virtual void on_sim_contact_removed(SIM& sim, int id) = 0;
        // The card told its lengths late: it did not answer when the SIM
        // was made.
        virtual void on_sim_lengths_known(SIM&) {}
        virtual ~Listener() = default;
    };

    static const int sim_id_base = 1000000000;

    // Opens the SIM Manager and reads the phonebook before it returns, not
    // waiting for a card that does not answer: its entries reach the
    // listener as added ones once it does. Needs the application object's
    // scheduler. Without a card the phonebook is empty.
    explicit SIM(Listener& listener);
    ~SIM();

    // The card's longest text and number; 0 until the card told them.
    int max_name_length() const;
    int max_number_length() const;
    bool lengths_known() const;
    // How many characters of the card's number length the number takes as
    // change_contact (or, for id -1, add_contact) would write it: a number
    // the card holds as international without its "+" is shown with one
    // that the card does not count.
    int written_number_length(const Contact& contact) const;
    // Writes to the first free place: 0 when written (the new entry comes
    // with the card's report), -1 when the card refused it.
    int add_contact(const Contact& contact);
    // Writes at the contact's own place; false when the card refused. A
    // number as it was read goes back as the card held it (its digits,
    // address type and numbering plan); any other is written as dialled.
    bool change_contact(const Contact& contact);
    bool remove_contact(int id);

    Listener& listener;
    // The entries known on the card, in the order they became known.
    std::vector<Contact> contacts;

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};
