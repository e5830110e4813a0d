/*
 * Keeps a contacts store in a text file and serves it through reference-counted objects. Reads
 * share an immutable parsed snapshot, which current_store replaces once the file's generation has
 * changed; an object made from a snapshot holds on to it and goes on showing that state. Changes
 * to contacts and windows go through change_store, which loads the file anew under the state lock,
 * lets a callback alter that copy, saves it and then posts the notifications. A contact collects
 * its edits in memory, and they reach the file with save.
 */
#include "device/ContactsStore.h"

#include <windows.h>

#include <cwchar>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#include "device/Folder.h"
#include "device/Journal.h"
#include "device/State.h"

namespace device {

// The position of a name is also the index into a contact's values, and import_made_up_contacts
// fills positions 0, 1, 3 and 9 by number. The file holds names instead of positions, so a new
// order would leave old files readable but would need those numbers changed.
const wchar_t* const pim_contact_properties[13] = {
    L"FirstName", L"LastName", L"CompanyName", L"MobileTelephoneNumber", L"BusinessTelephoneNumber",
    L"Business2TelephoneNumber", L"HomeTelephoneNumber", L"Home2TelephoneNumber", L"RadioTelephoneNumber",
    L"Email1Address", L"Email2Address", L"Email3Address", L"WebPage"};

namespace {

const wchar_t store_file[] = L"contacts.txt";
const std::size_t property_count = 13;

bool same_name(std::wstring_view a, const wchar_t* b) {
    for (wchar_t c : a)
        if (c != *b++) return false;
    // All of a matched, so b must end here too; otherwise "Email1" would pass for "Email1Address".
    return *b == 0;
}

// Readers ask for the properties in order: the guess, the one after the
// last found, is tried first.
int property_index(std::wstring_view name, int guess = 0) {
    for (std::size_t n = 0; n < property_count; ++n) {
        // The search wraps around, so a guess of 13, left after the last property was found,
        // starts again at 0, and every name is tried once whatever the guess.
        const std::size_t i = (static_cast<std::size_t>(guess) + n) % property_count;
        if (same_name(name, pim_contact_properties[i])) return static_cast<int>(i);
    }
    return -1;
}

// A reader that passes the store's own property texts is known at once.
int property_index(const wchar_t* name, int guess = 0) {
    if (!name) return -1;
    // Compares addresses, not texts. A guess of 13 is outside the array and must not index it, so
    // it goes to the text search, as does an equal name stored elsewhere.
    if (static_cast<std::size_t>(guess) < property_count && name == pim_contact_properties[guess]) return guess;
    return property_index(std::wstring_view(name), guess);
}

// The whole file in memory. Whoever changes it loads, alters and saves a copy of their own; the
// shared ones are const.
struct StoreData {
    struct Contact {
        std::int32_t oid = 0;
        std::wstring values[property_count];
    };
    struct Window {
        HWND window;
        std::int32_t flags;
    };

    bool present = true;
    std::int32_t next_oid = 1;
    std::vector<std::wstring> refused;
    std::vector<Window> windows;
    std::vector<Contact> contacts;

    // Starts from the defaults and lets each record overwrite or add to them, so a file without
    // records means a present, empty store whose first id is 1. Records of another kind are
    // ignored.
    static StoreData load() {
        StoreData data;
        read_records(store_file, [&](const Fields& r) {
            const std::wstring_view kind = r[0];
            // Only the exact word "absent" takes the store away; any other text counts as present.
            if (kind == L"Store") data.present = field(r, 1) != L"absent";
            else if (kind == L"NextOid") data.next_oid = field_int(r, 1, 1);
            else if (kind == L"Refuse") data.refused.emplace_back(field(r, 1));
            else if (kind == L"Window")
                data.windows.push_back(Window{reinterpret_cast<HWND>(static_cast<std::uintptr_t>(
                                                  std::wcstoul(std::wstring(field(r, 1)).c_str(), nullptr, 10))),
                                              field_int(r, 2, 0)});
            else if (kind == L"Contact") {
                Contact& contact = data.contacts.emplace_back();
                contact.oid = field_int(r, 1, 0);
                // Id 0 marks a contact that was never saved, so a record without a positive id
                // cannot be kept. It was already appended and has to be taken off again.
                if (contact.oid <= 0) {
                    data.contacts.pop_back();
                    return;
                }
                int next = 0;
                // Names and texts alternate from field 2 on. With five fields, i = 2 takes fields
                // 2 and 3, and at i = 4 the test 5 < 5 fails, so a last name without a text is
                // dropped.
                for (std::size_t i = 2; i + 1 < r.size(); i += 2) {
                    const int at = property_index(r[i], next);
                    // An unknown name is skipped together with its text. As save writes only what
                    // was loaded, the next change leaves it out of the file.
                    if (at < 0) continue;
                    contact.values[at] = r[i + 1];
                    next = at + 1;
                }
                // Keeps the next id above every id in use: a contact 9 under NextOid 5 makes it
                // 10. This relies on NextOid standing before the contacts, as save writes it,
                // because a later NextOid record would overwrite the result.
                if (contact.oid >= data.next_oid) data.next_oid = contact.oid + 1;
            }
        });
        return data;
    }

    // Writes the complete store, so anything missing from this object is gone from the file
    // afterwards. Call it with the StateLock that was already held for the load.
    bool save() const {
        std::vector<Record> records = {{L"# The contacts store of the simulated device"},
                                       {L"Store", present ? L"present" : L"absent"},
                                       {L"NextOid", std::to_wstring(next_oid)}};
        for (const std::wstring& name : refused) records.push_back({L"Refuse", name});
        for (const Window& w : windows)
            records.push_back({L"Window", std::to_wstring(reinterpret_cast<std::uintptr_t>(w.window)),
                               std::to_wstring(w.flags)});
        for (const Contact& contact : contacts) {
            Record record = {L"Contact", std::to_wstring(contact.oid)};
            for (std::size_t i = 0; i < property_count; ++i) {
                // An empty text is not written and loads as empty again, so the file does not tell
                // a cleared property from one never set.
                if (contact.values[i].empty()) continue;
                record.push_back(pim_contact_properties[i]);
                record.push_back(contact.values[i]);
            }
            records.push_back(std::move(record));
        }
        return write_records(store_file, records);
    }

    // The pointer leads into the vector and holds only until contacts are added or erased; null
    // when no contact has the id.
    Contact* find(std::int32_t oid) {
        for (Contact& contact : contacts)
            if (contact.oid == oid) return &contact;
        return nullptr;
    }
    const Contact* find(std::int32_t oid) const { return const_cast<StoreData*>(this)->find(oid); }
    // The property must be a valid index, as property_index returns it when it is not negative.
    bool refuses(int property) const {
        for (const std::wstring& name : refused)
            if (name == pim_contact_properties[property]) return true;
        return false;
    }
};

using Snapshot = std::shared_ptr<const StoreData>;

// The store as the file holds it, parsed once a change, for each device
// this process used.
Snapshot current_store() {
    struct Parsed {
        unsigned generation = 0;
        Snapshot snapshot;
    };
    // The mutex guards the map and is held during parsing, so threads that come at the same time
    // wait for one parse. It is taken before StateLock; a change_store callback must therefore not
    // call current_store, since the opposite order could deadlock two threads.
    static std::mutex mutex;
    static std::map<std::wstring, Parsed> parsed;
    std::lock_guard<std::mutex> hold(mutex);
    // The folder is asked for at each call because its variable can change while the process runs;
    // a first use adds an entry without a snapshot.
    Parsed& known = parsed[folder()];
    if (known.snapshot && state_generation(store_file) == known.generation) return known.snapshot;
    StateLock lock;
    // Generation and content are read under the same lock, so no change made under it can come
    // between them and leave old content under a new number.
    known.generation = state_generation(store_file);
    // A new object replaces the old snapshot instead of altering it; holders of the old one keep
    // it alive and their pointers into it stay valid.
    known.snapshot = std::make_shared<const StoreData>(StoreData::load());
    return known.snapshot;
}

// One change of the store under the device's lock; when it succeeds with
// an object id, the notification goes to every window that asked, after
// the store was saved.
template <class Change>
PimResult change_store(unsigned local_message, unsigned remote_message, Change change) {
    // Collected under the lock but posted after it is released, so a window that reacts by opening
    // the store does not meet a lock still held here.
    std::vector<std::pair<HWND, unsigned>> posts;
    std::int32_t oid = 0;
    {
        // Load, change and save share one hold of the lock; otherwise two processes could load the
        // same state and the later save would undo the earlier change.
        StateLock lock;
        StoreData data = StoreData::load();
        if (!data.present) return pim_failed;
        // The callback works on a private copy, so any result but pim_ok discards the change,
        // including ids it took. It sets oid to have the change reported and leaves it 0 for a
        // silent one.
        PimResult result = change(data, oid);
        if (result != pim_ok) return result;
        // Windows closed without a logoff are dropped here, so the file does not gather them.
        std::erase_if(data.windows, [](const StoreData::Window& w) { return !IsWindow(w.window); });
        if (!data.save()) return pim_failed;
        for (const StoreData::Window& w : data.windows) {
            DWORD process = 0;
            GetWindowThreadProcessId(w.window, &process);
            const bool local = process == GetCurrentProcessId();
            // A local_message of 0 silences both kinds. A window with flags 1 gets the local
            // message for a change by its own process (1 & 1), but nothing for one by another
            // process (1 & 2 is 0).
            if (oid && local_message && (w.flags & (local ? pim_notify_local : pim_notify_remote)))
                posts.emplace_back(w.window, local ? local_message : remote_message);
        }
    }
    for (const auto& [window, message] : posts) PostMessageW(window, message, static_cast<WPARAM>(oid), 0);
    return pim_ok;
}

// The count starts at 1, the creator's own reference, so a new object is handed out without
// add_ref. It is a plain number with no protection against use by several threads at once.
template <class Base>
class Counted : public Base {
public:
    unsigned long add_ref() override { return ++count_; }
    unsigned long release() override {
        // Kept in a local because count_ no longer exists after the delete.
        unsigned long left = --count_;
        if (left == 0) delete this;
        return left;
    }

private:
    unsigned long count_ = 1;
};

// Contacts and items refer to each other; the contact members that call into the items are defined
// after this class is complete.
class ItemsObject;

// A contact of the store as the program holds it: one of a snapshot, or a
// new one. Only what it changes before it is saved is its own.
class ContactObject : public PimContact {
public:
    // A contact of the snapshot, or a new one (no snapshot).
    ContactObject(Snapshot snapshot, const StoreData::Contact* contact)
        : snapshot_(std::move(snapshot)), contact_(contact), oid_(contact ? contact->oid : 0) {}
    // One of the folder's items, whose snapshot keeps the contact.
    ContactObject(ItemsObject& items, const StoreData::Contact& contact);

    unsigned long add_ref() override { return ++count_; }
    unsigned long release() override;

    PimResult get_oid(std::int32_t* oid) override {
        if (!oid) return pim_bad_parameter;
        *oid = oid_;
        return pim_ok;
    }
    // Answers from the object's own edits, then from its snapshot, and with empty text for a new
    // contact. It does not look at the file, so later changes by others stay unseen.
    PimResult get_property(const wchar_t* name, std::wstring* text) override {
        int at = property_index(name, next_guess_);
        if (at < 0 || !text) return pim_bad_parameter;
        next_guess_ = at + 1;
        if (edits_ && edits_->changed[at]) *text = edits_->values[at];
        else if (contact_) *text = contact_->values[at];
        else text->clear();
        return pim_ok;
    }
    // Refusal is checked against the current store, not the contact's snapshot, so a newly refused
    // property fails here even for an older object. save does not check again.
    PimResult put_property(const wchar_t* name, const wchar_t* text) override {
        int at = property_index(name);
        if (at < 0 || !text) return pim_bad_parameter;
        if (current_store()->refuses(at)) return pim_refused;
        if (!edits_) edits_ = std::make_unique<Edits>();
        edits_->values[at] = text;
        // A flag of its own is needed because an empty text is a valid edit: it must hide the
        // snapshot's text and clear the stored one.
        edits_->changed[at] = true;
        return pim_ok;
    }
    // Lays only the edited properties over the contact as the file now has it. If one object edits
    // FirstName and another WebPage, both edits survive whichever is saved last. The edits stay in
    // the object, so its getters go on showing them over the older snapshot.
    PimResult save() override {
        const bool fresh = oid_ == 0;
        std::int32_t saved = oid_;
        PimResult result = change_store(fresh ? pim_item_created_local : pim_item_changed_local,
                                        fresh ? pim_item_created_remote : pim_item_changed_remote,
                                        [&](StoreData& data, std::int32_t& oid) {
                                            StoreData::Contact* contact = nullptr;
                                            if (fresh) {
                                                data.contacts.emplace_back();
                                                contact = &data.contacts.back();
                                                // The raised number is stored by the same save as
                                                // the contact; if that fails, neither is kept and
                                                // the number is free again.
                                                contact->oid = data.next_oid++;
                                            } else if (!(contact = data.find(saved))) {
                                                // The contact was removed since this object was
                                                // made; it is not created anew.
                                                return pim_not_found;
                                            }
                                            // Without edits the loop does not run: a new contact
                                            // is stored empty, and an existing one is saved
                                            // unchanged but still reported.
                                            for (std::size_t i = 0; edits_ && i < property_count; ++i)
                                                if (edits_->changed[i]) contact->values[i] = edits_->values[i];
                                            oid = saved = contact->oid;
                                            return pim_ok;
                                        });
        // Taken over only on success, so after a failed first save the object still counts as new
        // and can be saved again.
        if (result == pim_ok) oid_ = saved;
        return result;
    }
    // The object itself keeps its id and texts. A second remove, or a save, finds nothing in the
    // file and returns pim_not_found.
    PimResult remove() override {
        if (oid_ == 0) return pim_not_found;
        const std::int32_t removed = oid_;
        return change_store(pim_item_deleted_local, pim_item_deleted_remote, [&](StoreData& data, std::int32_t& oid) {
            auto before = data.contacts.size();
            std::erase_if(data.contacts, [&](const StoreData::Contact& c) { return c.oid == removed; });
            if (data.contacts.size() == before) return pim_not_found;
            oid = removed;
            return pim_ok;
        });
    }
    PimResult display() override {
        if (oid_ == 0) return pim_not_found;
        append_to_journal(L"display contact " + std::to_wstring(oid_));
        return pim_ok;
    }

private:
    struct Edits {
        std::wstring values[property_count];
        bool changed[property_count] = {};
    };

    // Counted apart from Counted because the last release may hand the object back to its items
    // instead of deleting it.
    unsigned long count_ = 1;
    Snapshot snapshot_;
    // Set only for contacts that ItemsObject::item made. Such a contact has no snapshot of its own
    // and holds a reference on the items, which keep theirs.
    ItemsObject* items_ = nullptr;
    // Points into the snapshot, and is null for a new contact even after it was saved.
    const StoreData::Contact* contact_;
    std::int32_t oid_;
    std::unique_ptr<Edits> edits_;
    int next_guess_ = 0;
};

// The folder's items of one snapshot. Readers walk them one object at a
// time: the object released last is kept and handed out again.
class ItemsObject : public Counted<PimItems> {
public:
    explicit ItemsObject(Snapshot snapshot) : snapshot_(std::move(snapshot)) {}
    // The spare has no references left and its hold on the items has ended, so it is deleted
    // directly; release would send it back here.
    ~ItemsObject() override { delete spare_; }
    PimResult get_count(std::int32_t* count) override {
        if (!count) return pim_bad_parameter;
        *count = static_cast<std::int32_t>(snapshot_->contacts.size());
        return pim_ok;
    }
    PimResult item(std::int32_t index, PimContact** contact) override {
        if (!contact) return pim_bad_parameter;
        *contact = nullptr;
        if (index < 1 || static_cast<std::size_t>(index) > snapshot_->contacts.size()) return pim_bad_parameter;
        const StoreData::Contact& data = snapshot_->contacts[static_cast<std::size_t>(index - 1)];
        // The slot is emptied first, so a second contact asked for while this one is in use gets
        // memory of its own. Destroying and rebuilding the spare in place saves an allocation and
        // clears its edits, guess and count.
        ContactObject* spare = std::exchange(spare_, nullptr);
        if (spare) spare->~ContactObject();
        *contact = spare ? new (spare) ContactObject(*this, data) : new ContactObject(*this, data);
        return pim_ok;
    }
    // A released item; the items lose its hold on them.
    void take_back(ContactObject* contact) {
        // There is one slot: when two contacts are out, the first released becomes the spare and
        // the second is deleted.
        if (spare_) delete contact;
        else spare_ = contact;
        // Must come last, as it may delete these items together with the spare just stored. It
        // ends the hold taken in the contact's constructor; destroying a contact does not do so.
        release();
    }

private:
    Snapshot snapshot_;
    ContactObject* spare_ = nullptr;
};

ContactObject::ContactObject(ItemsObject& items, const StoreData::Contact& contact)
    : items_(&items), contact_(&contact), oid_(contact.oid) {
    // Lets a reader release the items and go on using a contact from them.
    items.add_ref();
}

unsigned long ContactObject::release() {
    // take_back may destroy this object, so the result is read from the local afterwards.
    const unsigned long left = --count_;
    if (left == 0) {
        if (items_) items_->take_back(this);
        else delete this;
    }
    return left;
}

// Keeps the window that was logged on when the folder was made; a later logon does not reach it.
class FolderObject : public Counted<PimFolder> {
public:
    explicit FolderObject(HWND window) : window_(window) {}
    PimResult get_items(PimItems** items) override {
        if (!items) return pim_bad_parameter;
        Snapshot snapshot = current_store();
        *items = snapshot->present ? new ItemsObject(snapshot) : nullptr;
        return *items ? pim_ok : pim_failed;
    }
    // Registers the logon window with value as its flags, or takes it off when value is 0. A
    // folder made without a window has nowhere to send notifications and gets pim_bad_parameter.
    PimResult set_property(std::uint32_t property, std::int32_t value) override {
        if (property != pim_folder_notifications || !window_) return pim_bad_parameter;
        const HWND window = window_;
        return change_store(0, 0, [&](StoreData& data, std::int32_t&) {
            // Removing the old entry first leaves one per window; with two, each change would be
            // posted twice.
            std::erase_if(data.windows, [&](const StoreData::Window& w) { return w.window == window; });
            if (value) data.windows.push_back(StoreData::Window{window, value});
            return pim_ok;
        });
    }

private:
    HWND window_;
};

class ApplicationObject : public Counted<PimApplication> {
public:
    // Takes the window out of the store even when the caller never logged off; without a logon
    // this does nothing.
    ~ApplicationObject() override { logoff(); }
    PimResult logon(HWND window) override {
        logged_on_ = true;
        window_ = window;
        return pim_ok;
    }
    PimResult logoff() override {
        if (!logged_on_) return pim_not_logged_on;
        logged_on_ = false;
        // Its window no longer hears of changes.
        if (window_) {
            const HWND window = window_;
            // The result is not passed on: logoff ends the session even when the store cannot be
            // changed.
            change_store(0, 0, [&](StoreData& data, std::int32_t&) {
                std::erase_if(data.windows, [&](const StoreData::Window& w) { return w.window == window; });
                return pim_ok;
            });
        }
        window_ = nullptr;
        return pim_ok;
    }
    PimResult get_default_folder(int folder, PimFolder** out) override {
        if (!out) return pim_bad_parameter;
        *out = nullptr;
        if (!logged_on_) return pim_not_logged_on;
        if (folder != pim_folder_contacts) return pim_bad_parameter;
        *out = new FolderObject(window_);
        return pim_ok;
    }
    // Nothing is written here; the contact gets its id and its place in the file with the first
    // save.
    PimResult create_item(int kind, PimContact** out) override {
        if (!out) return pim_bad_parameter;
        *out = nullptr;
        if (!logged_on_) return pim_not_logged_on;
        if (kind != pim_item_contact) return pim_bad_parameter;
        *out = new ContactObject(nullptr, nullptr);
        return pim_ok;
    }
    PimResult get_item_from_oid(std::int32_t oid, PimContact** out) override {
        if (!out) return pim_bad_parameter;
        *out = nullptr;
        if (!logged_on_) return pim_not_logged_on;
        Snapshot snapshot = current_store();
        // The pointer leads into the snapshot, so both are handed to the contact together.
        const StoreData::Contact* contact = oid > 0 ? snapshot->find(oid) : nullptr;
        if (!snapshot->present || !contact) return pim_not_found;
        *out = new ContactObject(snapshot, contact);
        return pim_ok;
    }

private:
    bool logged_on_ = false;
    HWND window_ = nullptr;
};

}

PimResult create_pim_application(PimApplication** application) {
    if (!application) return pim_bad_parameter;
    *application = current_store()->present ? new ApplicationObject : nullptr;
    return *application ? pim_ok : pim_failed;
}

}

namespace device {

bool set_store_present(bool present) {
    StateLock lock;
    // Works without change_store, which fails on an absent store and so could never bring it back.
    // The contacts stay in the file while the store is absent.
    StoreData data = StoreData::load();
    data.present = present;
    return data.save();
}

bool set_store_refuses(const std::wstring& property, bool refuse) {
    if (property_index(property.c_str()) < 0) return false;
    StateLock lock;
    StoreData data = StoreData::load();
    // Removing the name first keeps it in the list at most once, so refusing twice is undone by
    // allowing once.
    std::erase(data.refused, property);
    if (refuse) data.refused.push_back(property);
    return data.save();
}

std::int32_t import_made_up_contacts(int count) {
    static const wchar_t* const first_names[] = {L"Anna", L"Bruno", L"Clara", L"David", L"Elena", L"Felix",
                                                 L"Greta", L"Hugo", L"Ines", L"Jonas", L"Karin", L"Lukas",
                                                 L"Marta", L"Nils", L"Olga", L"Paul"};
    static const wchar_t* const last_names[] = {L"Berg", L"Novak", L"Ferreira", L"Lindqvist", L"Moreau",
                                                L"Kowalski", L"Ivanova", L"Schmidt", L"Rossi", L"Jansen",
                                                L"Horvat", L"Olsen", L"Petrov", L"Weber", L"Costa"};
    std::int32_t first = 0;
    // change_store can report a single id, so it is called silently and the posts for the whole
    // range are made below. The lock held around the callback keeps the ids consecutive.
    PimResult result = change_store(0, 0, [&](StoreData& data, std::int32_t&) {
        first = data.next_oid;
        for (int i = 0; i < count; ++i) {
            StoreData::Contact contact;
            contact.oid = data.next_oid++;
            // The product wraps at 32 bits, so the same id always gives the same names. Id 1 gives
            // n = 2654435761: n % 16 is 1, "Bruno", and (n >> 8) % 15 is 4, "Moreau", stored as
            // "Moreau 1".
            const unsigned n = static_cast<unsigned>(contact.oid) * 2654435761u;
            contact.values[0] = first_names[n % 16];
            contact.values[1] = std::wstring(last_names[(n >> 8) % 15]) + L" " + std::to_wstring(contact.oid);
            contact.values[3] = L"+49151" + std::to_wstring(1000000 + contact.oid);
            contact.values[9] = contact.values[0] + L"." + std::to_wstring(contact.oid) + L"@example.org";
            data.contacts.push_back(std::move(contact));
        }
        return pim_ok;
    });
    if (result != pim_ok) return 0;
    // One report a new contact, as the store gives them.
    std::vector<std::pair<HWND, unsigned>> windows;
    {
        // Reads the windows back after the save, which has dropped the closed ones; the lock is
        // released again before posting.
        StateLock lock;
        for (const StoreData::Window& w : StoreData::load().windows) {
            DWORD process = 0;
            GetWindowThreadProcessId(w.window, &process);
            const bool local = process == GetCurrentProcessId();
            if (w.flags & (local ? pim_notify_local : pim_notify_remote))
                windows.emplace_back(w.window, local ? pim_item_created_local : pim_item_created_remote);
        }
    }
    for (int i = 0; i < count; ++i)
        for (const auto& [window, message] : windows) PostMessageW(window, message, static_cast<WPARAM>(first + i), 0);
    return first;
}

}
