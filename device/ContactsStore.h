#pragma once

#include <cstdint>
#include <string>

#include <windef.h>

namespace device {

// The phone's contacts store, shaped like the object model the phone offers
// through COM: reference-counted objects whose operations return a result
// code. Our own classes over the simulated device's "contacts.txt":
//   Store     present | absent     without a store no application object is made
//   NextOid   <n>                  object ids are never reused
//   Refuse    <property>           writes of that property fail
//   Window    <window> <flags>     a logon window that asked for notifications
//   Contact   <oid> <property> <text> <property> <text> ...
// After every change the store posts its notification to each window that
// asked: the local message to windows of the process that made the change,
// the remote one to the others'.

using PimResult = std::int32_t;
const PimResult pim_ok = 0;
const PimResult pim_failed = static_cast<PimResult>(0x80004005u);
const PimResult pim_bad_parameter = static_cast<PimResult>(0x80070057u);
const PimResult pim_not_found = static_cast<PimResult>(0x80070490u);
const PimResult pim_not_logged_on = static_cast<PimResult>(0x8007000Eu);
const PimResult pim_refused = static_cast<PimResult>(0x80070005u);

const int pim_folder_contacts = 10;
const int pim_item_contact = 2;
// A folder's notifications: pim_notify_local | pim_notify_remote.
const std::uint32_t pim_folder_notifications = 0x10010013;
const std::int32_t pim_notify_local = 1, pim_notify_remote = 2;

// The notifications; wParam is the item's object id.
const unsigned pim_item_created_local = 0x8100;
const unsigned pim_item_deleted_local = 0x8101;
const unsigned pim_item_changed_local = 0x8102;
const unsigned pim_item_created_remote = 0x8105;
const unsigned pim_item_deleted_remote = 0x8106;
const unsigned pim_item_changed_remote = 0x8107;

// The property names a contact holds.
extern const wchar_t* const pim_contact_properties[13];

class PimObject {
public:
    virtual unsigned long add_ref() = 0;
    virtual unsigned long release() = 0;

protected:
    virtual ~PimObject() = default;
};

class PimContact : public PimObject {
public:
    // 0 until the contact is saved for the first time.
    virtual PimResult get_oid(std::int32_t* oid) = 0;
    virtual PimResult get_property(const wchar_t* name, std::wstring* text) = 0;
    virtual PimResult put_property(const wchar_t* name, const wchar_t* text) = 0;
    virtual PimResult save() = 0;
    virtual PimResult remove() = 0;
    // The store's own display of the contact.
    virtual PimResult display() = 0;
};

class PimItems : public PimObject {
public:
    virtual PimResult get_count(std::int32_t* count) = 0;
    // Counted from 1.
    virtual PimResult item(std::int32_t index, PimContact** contact) = 0;
};

class PimFolder : public PimObject {
public:
    virtual PimResult get_items(PimItems** items) = 0;
    // The folder's own properties; pim_folder_notifications asks for the
    // notifications to go to the logon window.
    virtual PimResult set_property(std::uint32_t property, std::int32_t value) = 0;
};

class PimApplication : public PimObject {
public:
    virtual PimResult logon(HWND window) = 0;
    virtual PimResult logoff() = 0;
    virtual PimResult get_default_folder(int folder, PimFolder** out) = 0;
    virtual PimResult create_item(int kind, PimContact** out) = 0;
    virtual PimResult get_item_from_oid(std::int32_t oid, PimContact** out) = 0;
};

// pim_failed and no object when the device has no store.
PimResult create_pim_application(PimApplication** application);

// CHOOSECONTACT-shaped record of the contact chooser "ChooseContact" in
// "pimstore.dll", which the program loads at run time.
struct ChooseContactInfo {
    // 52
    std::uint32_t size;
    HWND owner;
    std::uint32_t flags;
    const wchar_t* title;
    const wchar_t* filter;
    std::uint32_t required_property_count;
    const std::uint32_t* required_properties;
    std::int32_t oid;
    std::uint32_t chosen_property;
    std::uint32_t chosen_index;
    wchar_t* chosen_name;
    wchar_t* chosen_text;
    std::uint32_t reserved;
};
static_assert(sizeof(ChooseContactInfo) == 52);
using ChooseContactFunction = std::int32_t(__stdcall*)(ChooseContactInfo* info);

}

namespace device {

// The store's state beside its object model, for the device tool and tests.
bool set_store_present(bool present);
// Writes of the property fail while it is refused.
bool set_store_refuses(const std::wstring& property, bool refuse);
// Adds made-up contacts (names, numbers, e-mail addresses) in one change,
// each reported to the windows that asked; the first new object id, or 0.
std::int32_t import_made_up_contacts(int count);

}
