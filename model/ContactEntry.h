#pragma once

#include <string>

#include "Contact.h"

// One row of the Document's entry list: a contact with what the list shows
// and sorts by.
struct ContactEntry : Contact {
    enum Group { call = 0, contact = 1 };

    ContactEntry() = default;
    explicit ContactEntry(const Contact& contact) : Contact(contact) {}

    // The first key of the entry order: calls before contacts.
    int group = call;
    // "Outlook" or "SIM" for contacts; "Missed", "Incoming", "Outgoing" or
    // the direction's number for calls.
    std::wstring kind;
    std::wstring display_name;
    // The second key: for contacts the upper-case display name, for calls
    // a text of their start and of a decreasing counter, so that newer
    // calls come first (call_sort_key).
    std::wstring sort_key;
    // For calls: the date and time of the call.
    std::wstring date_time;
};

// Kinds of the entries of contacts, as the sources name them.
inline const wchar_t* const kind_outlook = L"Outlook";
inline const wchar_t* const kind_sim = L"SIM";
