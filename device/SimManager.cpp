#include "device/SimManager.h"

#include <windows.h>

#include <cwchar>
#include <string>

#include "device/SimCard.h"
#include "device/State.h"

namespace device {

// One opened session. The listener name, events and thread are set only when notifications were
// asked for. After start-up last_notice belongs to the reporting thread, while the cached card and
// its generation belong to the API calls; the thread loads its own card instead of touching the
// cached one.
struct SimSession {
    SimCallback callback = nullptr;
    void* param = nullptr;
    std::wstring listener;
    HANDLE wake = nullptr;
    HANDLE stop = nullptr;
    HANDLE thread = nullptr;
    // The last change report handed to the callback.
    unsigned last_notice = 0;
    // The card as last read, and the state's generation then.
    StateGeneration generations{SimCard::file_name};
    SimCard card;
    unsigned generation = 0;
    bool card_read = false;
};

namespace {

// Gives the session's cached card, reloading it first when it was never read or the state has
// changed since. The reference points into the session, so a later call may replace what it shows.
const SimCard& current_card(SimSession& session) {
    if (!session.card_read || session.generations.get() != session.generation) {
        StateLock lock;
        // Taken under the same lock as the load, so that the number and the card belong together.
        session.generation = session.generations.get();
        session.card = SimCard::load();
        session.card_read = true;
    }
    return session.card;
}

// A busy card answers busy and counts the answer down.
bool answers_busy(SimSession& session) {
    // The cached card spares the lock in the usual case, so callers must have refreshed it with
    // current_card. The count is tested again inside the change, because another session may have
    // used up the last busy answer meanwhile. With busy at 2, two calls answer busy and the third
    // goes through.
    if (session.card.busy <= 0) return false;
    return change_sim_card([](SimCard& card) {
        if (card.busy <= 0) return false;
        --card.busy;
        return true;
    });
}

DWORD WINAPI report_changes(void* param) {
    SimSession& session = *static_cast<SimSession*>(param);
    HANDLE handles[2] = {session.stop, session.wake};
    while (WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1) {
        std::vector<SimCard::Notice> fresh;
        {
            StateLock lock;
            const std::vector<SimCard::Notice> notices = SimCard::load().notices;
            // Reports dropped from the card's file before this session
            // read them, or a card whose reports were numbered anew, can
            // no longer be told one by one: the session is told to read
            // the whole card, as a card's refresh does.
            if (!notices.empty() && (notices.front().number > session.last_notice + 1 ||
                                     notices.back().number < session.last_notice)) {
                fresh.push_back(SimCard::Notice{notices.back().number, true, -1});
            } else {
                for (const SimCard::Notice& notice : notices)
                    if (notice.number > session.last_notice) fresh.push_back(notice);
            }
        }
        for (const SimCard::Notice& notice : fresh) {
            if (WaitForSingleObject(session.stop, 0) == WAIT_OBJECT_0) return 0;
            session.last_notice = notice.number;
            SimPhonebookChange change{static_cast<std::uint32_t>(notice.index), sim_storage};
            session.callback(notice.stored ? sim_notice_entry_stored : sim_notice_entry_deleted, &change,
                             sizeof change, session.param);
        }
    }
    return 0;
}

bool dialable(wchar_t c) {
    return (c >= L'0' && c <= L'9') || c == L'+' || c == L'*' || c == L'#' || c == L'p' || c == L'w' || c == L'P' ||
           c == L'W';
}

// Stops at size when there is no terminator, as the text may fill its whole array.
std::wstring bounded(const wchar_t* text, std::size_t size) { return std::wstring(text, wcsnlen(text, size)); }

}

// Characters are checked before lengths, so an overlong number with a letter in it answers
// sim_bad_characters. Empty texts pass, and a text of exactly the maximum length still fits.
SimResult sim_check_entry(int max_text, int max_number, const wchar_t* number, const wchar_t* text) {
    for (const wchar_t* c = number; *c; ++c)
        if (!dialable(*c)) return sim_bad_characters;
    for (const wchar_t* c = text; *c; ++c)
        if (*c < 32) return sim_bad_characters;
    if (static_cast<int>(std::wcslen(text)) > max_text) return sim_text_too_long;
    if (static_cast<int>(std::wcslen(number)) > max_number) return sim_number_too_long;
    return sim_ok;
}

SimResult sim_initialize(std::uint32_t flags, SimCallback callback, void* param, SimHandle* handle) {
    if (!handle) return sim_bad_parameter;
    *handle = nullptr;
    auto* session = new SimSession;
    if (flags & sim_init_notifications) {
        if (!callback) {
            delete session;
            return sim_bad_parameter;
        }
        static LONG sessions = 0;
        session->callback = callback;
        session->param = param;
        // Process id and counter keep the names of sessions apart: the second one in process 1234
        // ends in "_1234_2".
        session->listener = device_object_name(L"TelvaroSimListener") + L"_" + std::to_wstring(GetCurrentProcessId()) +
                            L"_" + std::to_wstring(InterlockedIncrement(&sessions));
        // Created before the listener is saved in the card, since wake_listeners drops a name
        // whose event it cannot open. It resets itself after each wait, while the stop event stays
        // set once signalled.
        session->wake = CreateEventW(nullptr, FALSE, FALSE, session->listener.c_str());
        session->stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        {
            // The card as saved here is the session's first read of it.
            StateLock lock;
            SimCard card = SimCard::load();
            // Reports already on the card are older than this session and are not delivered to it.
            session->last_notice = card.last_notice();
            card.listeners.push_back(session->listener);
            if (card.save()) {
                session->generation = session->generations.get();
                session->card = std::move(card);
                session->card_read = true;
            }
        }
        session->thread = CreateThread(nullptr, 0, report_changes, session, 0, nullptr);
        if (!session->wake || !session->stop || !session->thread) {
            // Copes with a half-built session: it also takes the listener off the card and closes
            // only the handles that exist.
            sim_deinitialize(session);
            return sim_failed;
        }
    }
    *handle = session;
    return sim_ok;
}

// Unregisters the listener, stops the thread, then frees the session, in that order because the
// thread uses the session and its events until it returns. It waits for a running callback without
// limit, so it must not be called from within the callback.
SimResult sim_deinitialize(SimHandle session) {
    if (!session) return sim_bad_parameter;
    if (!session->listener.empty()) {
        change_sim_card([&](SimCard& card) {
            std::erase(card.listeners, session->listener);
            // change_sim_card stores the result of the change, so the lambda has to return some
            // value.
            return 0;
        });
    }
    if (session->thread) {
        SetEvent(session->stop);
        WaitForSingleObject(session->thread, INFINITE);
        CloseHandle(session->thread);
    }
    if (session->wake) CloseHandle(session->wake);
    if (session->stop) CloseHandle(session->stop);
    delete session;
    return sim_ok;
}

SimResult sim_get_dev_caps(SimHandle session, std::uint32_t caps_type, SimCaps* caps) {
    if (!session || !caps || caps->size != sizeof(SimCaps) || caps_type != sim_caps_phonebook) return sim_bad_parameter;
    const SimCard& card = current_card(*session);
    if (!card.present) return sim_no_card;
    caps->params = caps_type;
    caps->max_address_length = static_cast<std::uint32_t>(card.max_number);
    caps->max_text_length = static_cast<std::uint32_t>(card.max_text);
    caps->min_index = card.first_index;
    // Inclusive: 250 places counted from 1 end at 250, counted from 0 at 249.
    caps->max_index = card.first_index + card.places - 1;
    return sim_ok;
}

SimResult sim_get_phonebook_status(SimHandle session, std::uint32_t storage, std::uint32_t* used, std::uint32_t* total) {
    if (!session || storage != sim_storage || !used || !total) return sim_bad_parameter;
    if (!current_card(*session).present) return sim_no_card;
    if (answers_busy(*session)) return sim_busy;
    const SimCard& card = current_card(*session);
    *used = static_cast<std::uint32_t>(card.entries.size());
    *total = static_cast<std::uint32_t>(card.places);
    return sim_ok;
}

SimResult sim_read_phonebook_entry(SimHandle session, std::uint32_t storage, std::uint32_t index,
                                   SimPhonebookEntry* entry) {
    if (!session || storage != sim_storage || !entry || entry->size != sizeof(SimPhonebookEntry))
        return sim_bad_parameter;
    if (!current_card(*session).present) return sim_no_card;
    if (answers_busy(*session)) return sim_busy;
    // Asked for again, since the card may have changed during the busy check.
    const SimCard& card = current_card(*session);
    const int place = static_cast<int>(index);
    if (!card.in_range(place)) return sim_out_of_range;
    auto found = card.entries.find(place);
    if (found == card.entries.end()) return sim_not_found;
    wcsncpy(entry->address, found->second.number.c_str(), 255);
    wcsncpy(entry->text, found->second.text.c_str(), 255);
    entry->address_type = found->second.address_type;
    entry->numbering_plan = found->second.numbering_plan;
    entry->params = sim_entry_all;
    return sim_ok;
}

SimResult sim_write_phonebook_entry(SimHandle session, std::uint32_t storage, std::uint32_t index,
                                    const SimPhonebookEntry* entry) {
    if (!session || storage != sim_storage || !entry || entry->size != sizeof(SimPhonebookEntry))
        return sim_bad_parameter;
    const std::wstring number = bounded(entry->address, 256);
    const std::wstring text = bounded(entry->text, 256);
    // What the entry leaves out the card takes from the number.
    SimCard::Entry stored = SimCard::Entry::dialled(number, text);
    if (entry->params & sim_entry_address_type) stored.address_type = entry->address_type;
    if (entry->params & sim_entry_numbering_plan) stored.numbering_plan = entry->numbering_plan;
    // Range, limits and free place are judged on the card loaded under the lock, so no other
    // session can take the chosen place before it is saved.
    return change_sim_card([&](SimCard& card) {
        if (!card.present) return sim_no_card;
        if (SimResult checked = sim_check_entry(card.max_text, card.max_number, number.c_str(), text.c_str()))
            return checked;
        int place = static_cast<int>(index);
        if (index == sim_first_free) {
            place = card.full ? -1 : card.first_free();
            if (place < 0) return sim_memory_full;
        } else if (!card.in_range(place)) {
            return sim_out_of_range;
        } else if (card.full && !card.entries.count(place)) {
            // A full card refuses only new entries; one already in place may still be overwritten.
            return sim_memory_full;
        }
        card.entries[place] = stored;
        card.report(true, place);
        return sim_ok;
    });
}

SimResult sim_delete_phonebook_entry(SimHandle session, std::uint32_t storage, std::uint32_t index) {
    if (!session || storage != sim_storage) return sim_bad_parameter;
    return change_sim_card([&](SimCard& card) {
        if (!card.present) return sim_no_card;
        const int place = static_cast<int>(index);
        if (!card.in_range(place)) return sim_out_of_range;
        // Deleting an empty place reports nothing, so no listener is woken.
        if (!card.entries.erase(place)) return sim_not_found;
        card.report(false, place);
        return sim_ok;
    });
}

}
