#include "Document.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "os/Path.h"

namespace {

// The text the language gives a key it lacks: the key itself.
const wchar_t* const unnamed_key = L"ContactUnnamed";

}

bool entry_less(const ContactEntry& a, const ContactEntry& b) {
    if (a.group != b.group) return a.group < b.group;
    return a.sort_key < b.sort_key;
}

Document::Document() : contact_manager(*this), call_log(*this), sim(*this) {
    set_naming(&settings);
    resort();
    // The start-up read in one batch, sorted once.
    std::vector<Contact> store;
    contact_manager.load_contacts(store);
    append_in_order(store, sim.contacts);
    notify_contacts_changed();
    keyboards = find_keyboards();
}

Document::~Document() = default;

std::wstring Document::get_item(int, int row, std::vector<std::pair<int, int>>& ranges) {
    const FilterResult& result = results[row];
    ranges = result.spans;
    return entries[result.index].display_name;
}

int Document::get_count() { return static_cast<int>(results.size()); }

void Document::add_entry(ContactEntry& entry) {
    name_contact(entry);
    insert_in_order(entry);
}

void Document::update_entry(const ContactEntry& entry) {
    auto same = find_contact(entry.kind, entry.id);
    if (same != entries.end()) *same = entry;
    resort();
}

void Document::remove_entry(const std::wstring& kind, int id) {
    auto same = find_contact(kind, id);
    if (same != entries.end()) entries.erase(same);
    notify_contacts_changed();
}

void Document::resort() {
    for (ContactEntry& entry : entries)
        if (entry.group == ContactEntry::contact) name_contact(entry);
    std::sort(entries.begin(), entries.end(), entry_less);
    notify_contacts_changed();
}

void Document::reload_outlook_contacts() {
    std::erase_if(entries, [](const ContactEntry& e) { return e.group == ContactEntry::contact && e.kind == kind_outlook; });
    std::vector<Contact> store;
    contact_manager.load_contacts(store);
    if (store.empty()) {
        notify_contacts_changed();
        return;
    }
    for (const Contact& contact : store) on_contact_created(contact_manager, contact);
}

std::wstring Document::display_name(const Contact& contact) const {
    std::wstring name = contact.format_name(naming_ ? naming_->first_last() : true, true);
    if (name.empty()) name = naming_ ? naming_->unnamed_text() : unnamed_key;
    return name;
}

const Keyboard* Document::find_keyboard(const std::wstring& name) const {
    for (const Keyboard& keyboard : keyboards)
        if (keyboard.name() == name) return &keyboard;
    return nullptr;
}

void Document::append_filter(const std::wstring& text) {
    filter_ += text;
    notify_filter_changed(false);
}

void Document::set_filter(const std::wstring& text) {
    filter_ = text;
    notify_filter_changed(false);
}

void Document::erase_filter_char() {
    if (filter_.empty()) {
        notify_filter_changed(true);
        return;
    }
    filter_.pop_back();
    notify_filter_changed(false);
}

void Document::clear_filter(bool reset) {
    bool was_empty = filter_.empty();
    filter_.clear();
    notify_filter_changed(reset || was_empty);
}

void Document::on_contact_created(os::ContactManager&, const Contact& contact) {
    contact_reported(contact, kind_outlook, false);
}

void Document::on_contact_changed(os::ContactManager&, const Contact& contact) {
    contact_reported(contact, kind_outlook, true);
}

void Document::on_contact_deleted(os::ContactManager&, int id) { remove_entry(kind_outlook, id); }

void Document::on_sim_contact_added(SIM&, const Contact& contact) { contact_reported(contact, kind_sim, false); }

void Document::on_sim_contact_changed(SIM&, const Contact& contact) { contact_reported(contact, kind_sim, true); }

void Document::on_sim_contact_removed(SIM&, int id) { remove_entry(kind_sim, id); }

void Document::on_call(CallLog&, const CallRecord& record) {
    ContactEntry entry;
    entry.firstname = record.name;
    entry.mobile_phone = record.number;
    entry.group = ContactEntry::call;
    entry.kind = record.status;
    entry.sort_key = std::to_wstring(--call_counter_);
    entry.date_time = os::format_date(record.time) + L" " + os::format_time(record.time);
    entry.display_name = display_name(entry);
    insert_in_order(entry);

    // Calls come first, so a call at position max_calls is the oldest kept.
    while (entries.size() > static_cast<std::size_t>(max_calls) && entries[max_calls].group == ContactEntry::call)
        entries.erase(entries.begin() + max_calls);
    notify_contacts_changed();
}

// A report without an id is of a contact that could not be read: nothing
// tells which entry it stands for, and taking it would overwrite a call or
// another source's entry, so it is dropped.
void Document::contact_reported(const Contact& contact, const wchar_t* kind, bool changed) {
    if (contact.id == 0) return;
    ContactEntry entry(contact);
    entry.group = ContactEntry::contact;
    entry.kind = kind;
    if (changed) {
        update_entry(entry);
        return;
    }
    add_entry(entry);
    notify_contacts_changed();
}

// At start-up only calls stand in the list, and contacts sort behind every
// call. Inserting the store's contacts and then the card's one at a time
// would put a later one before earlier equal ones: they are named, sorted
// by key and then by the later one first, and only then made entries, each
// in its place at once.
void Document::append_in_order(std::vector<Contact>& store, const std::vector<Contact>& card) {
    struct Named {
        Contact* owned;
        const Contact* shared;
        const wchar_t* kind;
        std::wstring display_name;
        std::wstring sort_key;
    };
    std::vector<Named> named;
    named.reserve(store.size() + card.size());
    for (Contact& contact : store)
        if (contact.id != 0) named.push_back({&contact, nullptr, kind_outlook, display_name(contact), {}});
    for (const Contact& contact : card)
        if (contact.id != 0) named.push_back({nullptr, &contact, kind_sim, display_name(contact), {}});

    // Compared through a compact table: the first four code units packed
    // into one number decide most comparisons.
    struct Key {
        std::uint64_t head;
        std::wstring_view text;
        std::size_t at;
    };
    std::vector<Key> keys(named.size());
    for (std::size_t i = 0; i < named.size(); ++i) {
        std::wstring& key = named[i].sort_key;
        key = os::to_upper(named[i].display_name);
        std::uint64_t head = 0;
        for (std::size_t c = 0; c < 4; ++c) head = head << 16 | (c < key.size() ? static_cast<std::uint16_t>(key[c]) : 0u);
        keys[i] = {head, key, i};
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.head != b.head) return a.head < b.head;
        const int order = a.text.compare(b.text);
        if (order != 0) return order < 0;
        return a.at > b.at;
    });

    entries.reserve(entries.size() + named.size());
    for (const Key& key : keys) {
        Named& from = named[key.at];
        ContactEntry& entry = entries.emplace_back();
        if (from.owned) static_cast<Contact&>(entry) = std::move(*from.owned);
        else static_cast<Contact&>(entry) = *from.shared;
        entry.group = ContactEntry::contact;
        entry.kind = from.kind;
        entry.display_name = std::move(from.display_name);
        entry.sort_key = std::move(from.sort_key);
    }
    store.clear();
    store.shrink_to_fit();
}

void Document::name_contact(ContactEntry& entry) const {
    entry.display_name = display_name(entry);
    entry.sort_key = os::to_upper(entry.display_name);
}

// Before the entries that compare equal, so that the newer one comes first.
void Document::insert_in_order(const ContactEntry& entry) {
    entries.insert(std::lower_bound(entries.begin(), entries.end(), entry, entry_less), entry);
}

std::vector<ContactEntry>::iterator Document::find_contact(const std::wstring& kind, int id) {
    return std::find_if(entries.begin(), entries.end(), [&](const ContactEntry& e) {
        return e.group == ContactEntry::contact && e.kind == kind && e.id == id;
    });
}

void Document::notify_contacts_changed() {
    Hint hint;
    hint.contacts_changed = true;
    notify(hint);
}

void Document::notify_filter_changed(bool reset) {
    Hint hint;
    hint.filter_changed = true;
    hint.reset = reset;
    notify(hint);
}
