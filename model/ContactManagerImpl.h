#pragma once

#include "ContactManager.h"
#include "skinner/platform/ControlSubclass.h"

namespace os {

// Receives the store's change messages on the window it is attached to and
// reports them to the manager's listener; holds the connector's store.
class ContactManagerImpl : public skinner::ControlSubclass {
public:
    explicit ContactManagerImpl(ContactManager& manager) : manager(manager) {}
    ~ContactManagerImpl() override;

    // Never claims a message: the window's own procedure sees it too.
    LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam, bool& pass_on) override;

    ContactManager& manager;
    device::PimApplication* app = nullptr;
};

}
