#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "device/SimManager.h"
#include "device/State.h"

namespace device {

// The SIM card of the simulated device, as "sim.txt" holds it:
//   Card     present | absent
//   Places   <first index> <number of places>   (a card counts from 0 or 1)
//   Lengths  <longest text> <longest number>
//   Busy     <n>        the next n status queries and reads answer busy
//   Full     0 | 1      the card takes no new entry
//   Unindexed 0 | 1     changes are reported without their index
//   Entry    <index> <number> <text> [<address type> <numbering plan>]
//            an entry without the last two takes them from its number
//   Listener <event>    a session that wants change reports
//   Notice   <number> stored|deleted <index>   the latest change reports
// Missing records take the defaults below.
struct SimCard {
    struct Notice {
        unsigned number = 0;
        bool stored = true;
        int index = 0;
    };
    struct Entry {
        std::wstring number;
        std::wstring text;
        std::uint32_t address_type = sim_address_national;
        std::uint32_t numbering_plan = sim_numbering_telephone;

        // As a phone stores a number typed on it: international when it
        // starts with "+", else national.
        static Entry dialled(std::wstring_view number, std::wstring_view text);
    };

    bool present = true;
    int first_index = 0;
    int places = 250;
    int max_text = 14;
    int max_number = 40;
    int busy = 0;
    bool full = false;
    bool unindexed = false;
    std::map<int, Entry> entries;
    std::vector<std::wstring> listeners;
    std::vector<Notice> notices;

    static const wchar_t file_name[];
    // The notices kept for sessions that have not read them yet; a session
    // that missed older ones is told to read the whole card.
    static const std::size_t notices_kept = 256;

    // Read and written under the device's StateLock.
    static SimCard load();
    bool save() const;

    bool in_range(int index) const { return index >= first_index && index < first_index + places; }
    // The first place without an entry; -1 when every place is taken.
    int first_free() const;
    int free_places() const;
    unsigned last_notice() const { return notices.empty() ? 0 : notices.back().number; }
    // Appends the change report; the listeners are woken by wake_listeners
    // once the card is saved.
    void report(bool stored, int index);
    // Wakes every listening session; drops those that are gone.
    void wake_listeners();
};

// Changes the card as one step under the device's lock: loads it, lets the
// change work on it, saves it and wakes the listening sessions when the
// change reported something. The change's result.
template <class Change>
auto change_sim_card(Change change) {
    StateLock lock;
    SimCard card = SimCard::load();
    const unsigned last = card.last_notice();
    auto result = change(card);
    card.save();
    if (card.last_notice() != last) card.wake_listeners();
    return result;
}

}
