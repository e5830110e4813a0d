#pragma once

#include "Contact.h"

namespace os {

// The phone's contacts store.
class ContactManager {
public:
    // Told of every contact created, changed or deleted in the store. A
    // contact that changed but can no longer be read is reported as deleted,
    // with its id; the id of a reported contact is never 0.
    class Listener {
    public:
        virtual void on_contact_created(ContactManager& manager, const Contact& contact) = 0;
        virtual void on_contact_changed(ContactManager& manager, const Contact& contact) = 0;
        virtual void on_contact_deleted(ContactManager& manager, int id) = 0;
        virtual ~Listener() = default;
    };
};

}
