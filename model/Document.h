#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "CallLog.h"
#include "Contact.h"
#include "ContactEntry.h"
#include "ContactManager.h"
#include "ContactNaming.h"
#include "FilterResult.h"
#include "Hint.h"
#include "Keyboard.h"
#include "SIM.h"
#include "Settings.h"
#include "liba/Document.h"
#include "skinner/grids/ControlGridFilter.h"

// The program's one model: the merged, sorted entry list of the contacts
// store, the SIM and the call log, the search text and its results, and the
// keyboard layouts. The sources report their changes to it through their
// listeners; every change reaches the views as a Hint.
class Document : public liba::Document<Document, Hint>,
                 public skinner::ControlGridFilter::Filter,
                 public SIM::Listener,
                 public CallLog::Listener,
                 public os::ContactManager::Listener {
public:
    // The newest calls kept ahead of the contacts.
    static const int max_calls = 50;

    // The program's start-up: the settings with both skins and the
    // language, the call log, the whole SIM phonebook, every contact of the
    // store and the keyboard layouts of "%app_path%/keyboards". Needs the
    // application object.
    Document();
    ~Document() override;

    // The result grid's rows: the display names of the listed entries.
    std::wstring get_item(int column, int row, std::vector<std::pair<int, int>>& ranges) override;
    int get_count() override;

    // Names the entry and inserts a copy in entry order, before entries that
    // compare equal. Tells no view: its callers do.
    virtual void add_entry(ContactEntry& entry);
    // Replaces the entry of the same source kind and id, then resorts.
    virtual void update_entry(const ContactEntry& entry);
    // Erases the entry of that source kind and id.
    virtual void remove_entry(const std::wstring& kind, int id);
    // Names every contact anew and sorts the whole list.
    void resort();
    // Reads the contacts store again in place of the store's entries.
    void reload_outlook_contacts();
    std::wstring display_name(const Contact& contact) const;
    const Keyboard* find_keyboard(const std::wstring& name) const;

    const std::wstring& filter_text() const { return filter_; }
    void append_filter(const std::wstring& text);
    void set_filter(const std::wstring& text);
    void erase_filter_char();
    void clear_filter(bool reset);

    // The name order and the unnamed text; null for first name first and the
    // untranslated text.
    void set_naming(const ContactNaming* naming) { naming_ = naming; }

    void on_contact_created(os::ContactManager& manager, const Contact& contact) override;
    void on_contact_changed(os::ContactManager& manager, const Contact& contact) override;
    void on_contact_deleted(os::ContactManager& manager, int id) override;
    void on_sim_contact_added(SIM& sim, const Contact& contact) override;
    void on_sim_contact_changed(SIM& sim, const Contact& contact) override;
    void on_sim_contact_removed(SIM& sim, int id) override;
    void on_sim_lengths_known(SIM& sim) override;
    void on_call(CallLog& call_log, const CallRecord& record) override;

    std::vector<Keyboard> keyboards;
    // Always in entry order: calls, latest start first, then contacts by name.
    std::vector<ContactEntry> entries;

private:
    // Before the sources: they report while they are built.
    std::wstring filter_;
    int call_counter_ = 1000000;
    const ContactNaming* naming_ = nullptr;

public:
    // Written by the visible search panel, drawn by the result grid.
    std::vector<FilterResult> results;
    Settings settings;
    os::ContactManager contact_manager;
    CallLog call_log;
    SIM sim;

private:
    // Display name and sort key of a contact.
    void name_contact(ContactEntry& entry) const;
    void insert_in_order(const ContactEntry& entry);
    // The contact entry of that source kind and id, or the end.
    std::vector<ContactEntry>::iterator find_contact(const std::wstring& kind, int id);
    void notify_contacts_changed();
    void notify_filter_changed(bool reset);
    void contact_reported(const Contact& contact, const wchar_t* kind, bool changed);
    // The start-up read: the entries from first on, read from the store up
    // to store_end and from the card after it, named and sorted once behind
    // the calls, as inserting them one at a time in that order would have
    // placed them.
    void sort_read_contacts(std::size_t first, std::size_t store_end);
};

// The sort key of a call: newest start first, then the one delivered later
// (the lower counter) first.
std::wstring call_sort_key(std::uint64_t start, int counter);

// Entry order: group, then sort key by 16-bit code units.
bool entry_less(const ContactEntry& a, const ContactEntry& b);
