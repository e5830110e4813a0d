#include "Document.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "os/Path.h"

namespace {

// The text the language gives a key it lacks: the key itself.
const wchar_t* const unnamed_key = L"ContactUnnamed";

// The decimal digits of the value, zeros in front up to the width.
void append_digits(std::wstring& text, std::uint64_t value, std::size_t width) {
    const std::size_t first = text.size();
    text.resize(first + width, L'0');
    for (std::size_t at = first + width; value != 0 && at > first; value /= 10)
        text[--at] = static_cast<wchar_t>(L'0' + value % 10);
}

}

bool entry_less(const ContactEntry& a, const ContactEntry& b) {
    if (a.group != b.group) return a.group < b.group;
    return a.sort_key < b.sort_key;
}

std::wstring call_sort_key(std::uint64_t start, int counter) {
    // Fixed widths, so that the texts compare as the numbers do.
    std::wstring key;
    append_digits(key, UINT64_MAX - start, 20);
    append_digits(key, static_cast<std::uint64_t>(counter), 7);
    return key;
}

Document::Document() : contact_manager(*this), call_log(*this, max_calls), sim(*this) {
    set_naming(&settings);
    resort();
    // The start-up read in one batch, sorted once.
    const std::size_t calls = entries.size();
    contact_manager.append_contacts(entries, sim.contacts.size());
    const std::size_t store_end = entries.size();
    entries.reserve(store_end + sim.contacts.size());
    for (const Contact& contact : sim.contacts) entries.emplace_back(contact);
    sort_read_contacts(calls, store_end);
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

void Document::on_sim_lengths_known(SIM&) {
    Hint hint;
    hint.sim_lengths_known = true;
    notify(hint);
}

void Document::on_call(CallLog&, const CallRecord& record) {
    ContactEntry entry;
    entry.firstname = record.name;
    entry.mobile_phone = record.number;
    entry.group = ContactEntry::call;
    entry.kind = record.status;
    entry.sort_key = call_sort_key(record.start, --call_counter_);
    entry.date_time = os::format_date(record.time) + L" " + os::format_time(record.time);
    entry.display_name = display_name(entry);
    insert_in_order(entry);

    // Calls come first, newest first, so a call at position max_calls is
    // the oldest kept; a call older than all kept goes at once.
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
// would put a later one before earlier equal ones: the read ones are named,
// sorted by key and then by the later one first, and moved to their places.
void Document::sort_read_contacts(std::size_t first, std::size_t store_end) {
    // Compared through a compact table: the first eight code units packed
    // into two numbers decide most comparisons.
    struct Key {
        std::uint64_t head[2];
        std::wstring_view rest;
        std::size_t at;
    };
    const std::size_t count = entries.size() - first;
    std::vector<Key> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        ContactEntry& entry = entries[first + i];
        entry.group = ContactEntry::contact;
        entry.kind = first + i < store_end ? kind_outlook : kind_sim;
        name_contact(entry);
        const std::wstring& key = entry.sort_key;
        Key& packed = keys[i];
        for (std::size_t c = 0; c < 8; ++c) {
            std::uint64_t& head = packed.head[c / 4];
            head = head << 16 | (c < key.size() ? static_cast<std::uint16_t>(key[c]) : 0u);
        }
        packed.rest = key.size() > 8 ? std::wstring_view(key).substr(8) : std::wstring_view();
        packed.at = i;
    }
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
        if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
        const int order = a.rest.compare(b.rest);
        if (order != 0) return order < 0;
        return a.at > b.at;
    });

    // Each entry is moved once, along the cycles of the permutation.
    std::vector<std::size_t> from(count);
    for (std::size_t i = 0; i < count; ++i) from[i] = keys[i].at;
    keys = {};
    ContactEntry* const base = entries.data() + first;
    for (std::size_t start = 0; start < count; ++start) {
        if (from[start] == start) continue;
        ContactEntry held = std::move(base[start]);
        std::size_t to = start;
        while (from[to] != start) {
            const std::size_t next = from[to];
            base[to] = std::move(base[next]);
            from[to] = to;
            to = next;
        }
        base[to] = std::move(held);
        from[to] = to;
    }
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
