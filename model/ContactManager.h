#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "Contact.h"
#include "ContactEntry.h"
#include "liba/Nocopy.h"

namespace device {
class PimApplication;
class PimContact;
}

namespace os {

class ContactManagerImpl;

// The phone's contacts store: reads its contacts, creates, deletes and shows
// them, and places calls through the phone API. The store tells of changes
// by messages to the window that the FormConnector attached the manager to.
class ContactManager : liba::Nocopy {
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

    // Attaches the manager to a form's window for the store's change
    // messages and keeps one logged-on store for every operation meanwhile.
    class FormConnector : liba::Nocopy {
    public:
        FormConnector(HWND window, ContactManager& manager);
        ~FormConnector();

    private:
        ContactManager& manager_;
    };

    // The store for one operation: the connector's, or one of its own,
    // logged on for the scope.
    class Session : liba::Nocopy {
    public:
        Session(HWND window, device::PimApplication* shared);
        ~Session();
        // Null without a store.
        device::PimApplication* get() const { return application_; }

    private:
        device::PimApplication* application_ = nullptr;
        bool own_ = false;
    };

    explicit ContactManager(Listener& listener);
    ~ContactManager();

    // Every contact of the Contacts folder, in the store's order; none when
    // the store cannot be read.
    void load_contacts(std::vector<Contact>& list);
    // The same contacts appended to the entries, whose contact part alone is
    // filled; the list is reserved once for them and for room_after more.
    void append_contacts(std::vector<ContactEntry>& entries, std::size_t room_after);
    // The contact of that object id; an empty one (id 0) when it cannot be read.
    Contact get_contact(int id);
    // False when the item has no object id; then nothing else is read.
    static bool read_contact(Contact& contact, device::PimContact& item);
    // The new contact's object id; -1 when the store cannot create it whole
    // (a text it does not take leaves no contact behind). The names of the
    // store's properties it refused (device::pim_contact_properties) are
    // appended to refused_properties when given, so the user can be told.
    int create_contact(const Contact& contact, std::vector<std::wstring>* refused_properties = nullptr);
    bool erase_contact(int id);
    // Opens the store's own display of the contact.
    bool show_contact(int id);
    // Dials through the phone API's "phone.dll"; false when it is missing
    // or refuses.
    bool make_call(const std::wstring& number);
    // A logged-on store, or null when there is none.
    static device::PimApplication* logon(HWND window);
    static void logoff(device::PimApplication*& application);
    // Runs the store's contact chooser for the contact.
    void choose_contact(HWND window, int id);

    Listener& listener() { return listener_; }

private:
    friend class ContactManagerImpl;
    template <class Record>
    void append_all(std::vector<Record>& list, std::size_t room_after);

    std::unique_ptr<ContactManagerImpl> impl_;
    Listener& listener_;
};

}
