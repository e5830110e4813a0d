/*
 * Reads, creates, deletes and displays the contacts of the phone's store, dials numbers, and turns
 * the store's change messages into listener calls. Each store operation opens a Session, which
 * shares the store in impl_->app when a FormConnector has put one there and otherwise logs on for
 * that operation alone. Store objects sit in Held variables declared after the Session, so they
 * are released before the store is. Texts pass in both directions through one table, matched by
 * index to the store's properties. A created or changed contact is read back by its id before the
 * listener hears of it.
 */
#include "ContactManager.h"

#include <iterator>

#include "ContactManagerImpl.h"
#include "device/ContactsStore.h"
#include "device/Folder.h"
#include "device/Phone.h"
#include "os/Library.h"
#include "liba/Text.h"
#include "os/Log.h"

using liba::operator<<;

namespace os {

namespace {

// The contact's texts, in the order of the store's properties they are
// kept in (device::pim_contact_properties), which is the order they are
// read and written. The store's own property texts are passed, so that it
// knows them without comparing.
const struct {
    // A pointer to member lets one loop serve all the texts, for reading and for writing; the name
    // beside it is used only in the log.
    std::wstring Contact::*field;
    const wchar_t* name;
} fields[] = {
    {&Contact::firstname, L"firstname"},
    {&Contact::lastname, L"lastname"},
    {&Contact::company, L"company"},
    {&Contact::mobile_phone, L"mobile_phone"},
    {&Contact::business_phone, L"business_phone"},
    {&Contact::business2_phone, L"business2_phone"},
    {&Contact::home_phone, L"home_phone"},
    {&Contact::home2_phone, L"home2_phone"},
    {&Contact::radio_phone, L"radio_phone"},
    {&Contact::email1, L"email1"},
    {&Contact::email2, L"email2"},
    {&Contact::email3, L"email3"},
    {&Contact::web_page, L"web_page"},
};
// This catches a differing count, not a differing order: a new text must take the same position in
// both tables, or it is stored under another property.
static_assert(std::size(fields) == std::size(device::pim_contact_properties));

// Releases a store object at the end of the scope.
template <class Object>
class Held : liba::Nocopy {
public:
    Held() = default;
    ~Held() {
        if (object) object->release();
    }
    // For the store's calls that hand out an object. Use it once for each holder: filling it again
    // would overwrite the pointer without releasing the first object.
    Object** out() { return &object; }
    // No null check here, so the call that filled the holder must have succeeded before this is
    // used.
    Object* operator->() const { return object; }
    Object* object = nullptr;
};

// Each kind of change has a local and a remote message. Both are handled alike, and the
// FormConnector asks the store for both.
const unsigned pim_created[] = {device::pim_item_created_local, device::pim_item_created_remote};
const unsigned pim_deleted[] = {device::pim_item_deleted_local, device::pim_item_deleted_remote};
const unsigned pim_changed[] = {device::pim_item_changed_local, device::pim_item_changed_remote};

bool one_of(unsigned message, const unsigned (&messages)[2]) { return message == messages[0] || message == messages[1]; }

}

// impl_ is declared before listener_ and so is built first: the implementation may keep the
// reference to the manager, but must not ask it for the listener while being constructed.
ContactManager::ContactManager(Listener& listener) : impl_(std::make_unique<ContactManagerImpl>(*this)), listener_(listener) {}

// Defined here because unique_ptr needs the complete ContactManagerImpl to delete it.
ContactManager::~ContactManager() = default;

// After a FormConnector has ended, app is already null and logoff does nothing.
ContactManagerImpl::~ContactManagerImpl() {
    ContactManager::logoff(app);
    unsubclass();
}

LRESULT ContactManagerImpl::on_message(UINT message, WPARAM wparam, LPARAM, bool&) {
    const int id = static_cast<int>(wparam);
    const bool created = one_of(message, pim_created);
    if (created || one_of(message, pim_changed)) {
        log() << (created ? L"ContactManagerImpl:PIM_ITEM_CREATED_REMOTE " : L"ContactManagerImpl:PIM_ITEM_CHANGED_REMOTE ")
              << id << L"\n";
        // The message brings just the id, so the texts are those the store holds now, which may be
        // newer than the change announced.
        Contact contact = manager.get_contact(id);
        // Gone again before it could be read: for the model it is deleted.
        if (contact.id == 0) manager.listener().on_contact_deleted(manager, id);
        else if (created) manager.listener().on_contact_created(manager, contact);
        else manager.listener().on_contact_changed(manager, contact);
    } else if (one_of(message, pim_deleted)) {
        log() << L"ContactManagerImpl:PIM_ITEM_DELETED_REMOTE " << id << L"\n";
        manager.listener().on_contact_deleted(manager, id);
    }
    return 0;
}

// A shared store gets a reference of its own for the scope and is not logged on again. Without
// one, a failed logon leaves get() null, which callers test first.
ContactManager::Session::Session(HWND window, device::PimApplication* shared) {
    if (shared) {
        shared->add_ref();
        application_ = shared;
        return;
    }
    application_ = logon(window);
    own_ = application_ != nullptr;
}

ContactManager::Session::~Session() {
    // Only a store this session logged on is logged off; a shared one merely loses the reference
    // taken above, as its other holder goes on using it.
    if (own_) logoff(application_);
    else if (application_) application_->release();
}

device::PimApplication* ContactManager::logon(HWND window) {
    device::PimApplication* application = nullptr;
    if (device::create_pim_application(&application) != device::pim_ok || !application) return nullptr;
    log() << L"outlook->Logon()\n";
    application->logon(window);
    return application;
}

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing
// and no stale pointer remains.
void ContactManager::logoff(device::PimApplication*& application) {
    if (!application) return;
    log() << L"outlook->Logoff()\n";
    application->logoff();
    application->release();
    application = nullptr;
}

void ContactManager::load_contacts(std::vector<Contact>& list) {
    list.clear();
    append_all(list, 0);
}

void ContactManager::append_contacts(std::vector<ContactEntry>& entries, std::size_t room_after) {
    append_all(entries, room_after);
}

// Serves both Contact and ContactEntry, since read_contact needs only the Contact part of a row.
template <class Record>
void ContactManager::append_all(std::vector<Record>& list, std::size_t room_after) {
    Session session(nullptr, impl_->app);
    if (!session.get()) return;
    Held<device::PimFolder> folder;
    Held<device::PimItems> items;
    std::int32_t count = 0;
    // The order matters: each call uses the object that the one before it delivered, and || stops
    // at the first failure, leaving the list as it was.
    if (session.get()->get_default_folder(device::pim_folder_contacts, folder.out()) != device::pim_ok ||
        folder->get_items(items.out()) != device::pim_ok || items->get_count(&count) != device::pim_ok)
        return;
    // One allocation covers the whole load: 100 rows present, 50 contacts and room for 20 reserve
    // 171.
    list.reserve(list.size() + static_cast<std::size_t>(count) + 1 + room_after);
    // The collection counts from 1; index 0 is asked too and fails.
    for (std::int32_t i = 0; i <= count; ++i) {
        // Made anew in each round, so one contact is released before the next is fetched.
        Held<device::PimContact> item;
        if (items->item(i, item.out()) != device::pim_ok) continue;
        list.emplace_back();
        // The row is filled in place to spare copying its texts, and taken off again when the item
        // has no object id.
        if (!read_contact(list.back(), *item.object)) list.pop_back();
    }
}

bool ContactManager::read_contact(Contact& contact, device::PimContact& item) {
    std::int32_t oid = 0;
    // Id 0 stands for "no contact" in get_contact and on_message, so an item with that id is
    // refused.
    if (item.get_oid(&oid) != device::pim_ok || oid == 0) return false;
    contact.id = oid;
    for (std::size_t i = 0; i < std::size(fields); ++i)
        item.get_property(device::pim_contact_properties[i], &(contact.*fields[i].field));
    return true;
}

// The item is dereferenced only after the lookup succeeded. Callers recognise failure by id 0.
Contact ContactManager::get_contact(int id) {
    Session session(nullptr, impl_->app);
    Held<device::PimContact> item;
    Contact contact;
    if (!session.get() || session.get()->get_item_from_oid(id, item.out()) != device::pim_ok ||
        !read_contact(contact, *item.object))
        return Contact();
    return contact;
}

int ContactManager::create_contact(const Contact& contact, std::vector<std::wstring>* refused_properties) {
    log() << L"ContactManager::create_contact 0\n";
    Session session(nullptr, impl_->app);
    if (!session.get()) return -1;
    log() << L"ContactManager::create_contact 1\n";
    Held<device::PimContact> item;
    if (session.get()->create_item(device::pim_item_contact, item.out()) != device::pim_ok) return -1;
    log() << L"ContactManager::create_contact 2\n";
    bool whole = true;
    // The loop goes on after a refusal, so that the caller learns of all refused texts at once,
    // not just the first. Names are added to the list without clearing it.
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        if (item->put_property(device::pim_contact_properties[i], (contact.*fields[i].field).c_str()) == device::pim_ok)
            continue;
        log() << L"Set " << fields[i].name << L" failed\n";
        if (refused_properties) refused_properties->push_back(device::pim_contact_properties[i]);
        whole = false;
    }
    // A contact missing some of its texts is not saved: the caller hears of
    // the failure and no partial contact is left in the store.
    if (!whole || item->save() != device::pim_ok) return -1;
    log() << L"ContactManager::create_contact 3\n";
    std::int32_t oid = -1;
    if (item->get_oid(&oid) != device::pim_ok) oid = -1;
    log() << L"ContactManager::create_contact 4 result=" << static_cast<int>(oid) << L"\n";
    return oid;
}

bool ContactManager::erase_contact(int id) {
    log() << L"ContactManager::erase_contact 0 id=" << id << L"\n";
    Session session(nullptr, impl_->app);
    if (!session.get()) return false;
    log() << L"ContactManager::erase_contact 1\n";
    Held<device::PimContact> item;
    // The item must be fetched first, because removal is a method of the item; an unknown id ends
    // here with false.
    if (session.get()->get_item_from_oid(id, item.out()) != device::pim_ok) return false;
    log() << L"ContactManager::erase_contact 2\n";
    return item->remove() == device::pim_ok;
}

bool ContactManager::show_contact(int id) {
    log() << L"ContactManager::show_contact 0 id=" << id << L"\n";
    Session session(nullptr, impl_->app);
    if (!session.get()) return false;
    log() << L"ContactManager::show_contact 1\n";
    Held<device::PimContact> item;
    if (session.get()->get_item_from_oid(id, item.out()) != device::pim_ok) return false;
    log() << L"ContactManager::show_contact 2\n";
    // The chooser runs before the display and its outcome is only logged; the result returned is
    // that of display() alone.
    choose_contact(impl_->get_window(), id);
    log() << L"ContactManager::show_contact 3\n";
    return item->display() == device::pim_ok;
}

bool ContactManager::make_call(const std::wstring& number) {
    // The phone's libraries lie in its "\Windows".
    Library phone(device::program_path(L"phone.dll"));
    // A null pointer here covers both a missing library and a missing function.
    auto make_call = reinterpret_cast<device::PhoneMakeCallFunction>(phone.find("PhoneMakeCall"));
    if (!make_call) return false;
    device::PhoneMakeCallInfo info{};
    // PhoneMakeCall compares size with its own structure and refuses the call when they differ, so
    // it must be set. The number is passed as a pointer and has to stay alive until the call
    // returns.
    info.size = sizeof info;
    info.flags = device::phone_make_call_at_once;
    info.destination = number.c_str();
    return make_call(&info) == device::phone_ok;
}

void ContactManager::choose_contact(HWND window, int id) {
    Library pimstore(device::program_path(L"pimstore.dll"));
    auto choose = reinterpret_cast<device::ChooseContactFunction>(pimstore.find("ChooseContact"));
    if (!choose) return;
    const std::uint32_t required = 0x1804001F;
    device::ChooseContactInfo info{};
    // ChooseContact checks this size too, and returns an error before doing anything if it
    // differs.
    info.size = sizeof info;
    info.owner = window;
    info.flags = 0x84;
    info.required_property_count = 1;
    info.required_properties = &required;
    info.oid = id;
    for (int i = 0; i < 10; ++i)
        if (choose(&info) != 0) log() << L"error ChooseContact executing\n";
}

// The window is subclassed before logon, so the receiver is in place when notifications are
// switched on. If logon fails, app stays null and each operation logs on by itself. Keep one
// connector at a time for a manager, since the destructor logs off whatever app holds then.
ContactManager::FormConnector::FormConnector(HWND window, ContactManager& manager) : manager_(manager) {
    ContactManagerImpl& receiver = *manager.impl_;
    receiver.subclass(window);
    device::PimApplication* application = logon(window);
    // A store left from earlier is let go only after the new logon; at the first connection app is
    // null and nothing happens.
    logoff(receiver.app);
    receiver.app = application;
    log() << L"ContactManager::FormConnector::FormConnector -1\n";
    if (!receiver.app) return;
    log() << L"ContactManager::FormConnector::FormConnector 0\n";
    Held<device::PimFolder> folder;
    if (receiver.app->get_default_folder(device::pim_folder_contacts, folder.out()) != device::pim_ok) return;
    log() << L"ContactManager::FormConnector::FormConnector 1\n";
    const device::PimResult result = folder->set_property(device::pim_folder_notifications,
                                                          device::pim_notify_local | device::pim_notify_remote);
    // A refused notification setting is only logged: the store stays usable for the operations.
    log() << L"ContactManager::FormConnector::FormConnector 2 hr=" << static_cast<int>(result) << L"\n";
}

// Uses the manager's implementation, so the connector must be destroyed before the manager.
// Afterwards app is null, and later operations open sessions of their own.
ContactManager::FormConnector::~FormConnector() {
    ContactManagerImpl& receiver = *manager_.impl_;
    logoff(receiver.app);
    receiver.unsubclass();
}

}
