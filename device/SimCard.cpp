#include "device/SimCard.h"

#include <windows.h>

namespace device {

const wchar_t SimCard::file_name[] = L"sim.txt";

// Dispatches on the first field of each record. Kinds it does not know, such as the "#" line that
// save writes, are passed over, and a setting that occurs twice keeps its last value.
SimCard SimCard::load() {
    SimCard card;
    read_records(file_name, [&](const Fields& r) {
        const std::wstring_view kind = r[0];
        if (kind == L"Card") card.present = field(r, 1) != L"absent";
        else if (kind == L"Places") {
            card.first_index = field_int(r, 1, 0);
            card.places = field_int(r, 2, 250);
        } else if (kind == L"Lengths") {
            card.max_text = field_int(r, 1, 14);
            card.max_number = field_int(r, 2, 40);
        } else if (kind == L"Busy") card.busy = field_int(r, 1, 0);
        else if (kind == L"Full") card.full = field_int(r, 1, 0) != 0;
        else if (kind == L"Unindexed") card.unindexed = field_int(r, 1, 0) != 0;
        else if (kind == L"Entry" && r.size() >= 2) {
            Entry entry = Entry::dialled(field(r, 2), field(r, 3));
            // The two types are taken only as a pair; a shorter record keeps what dialled derived,
            // so "+4930" alone becomes international.
            if (r.size() >= 6) {
                entry.address_type = static_cast<std::uint32_t>(field_int(r, 4, static_cast<int>(entry.address_type)));
                entry.numbering_plan = static_cast<std::uint32_t>(field_int(r, 5, static_cast<int>(entry.numbering_plan)));
            }
            card.entries[field_int(r, 1, -1)] = std::move(entry);
        }
        else if (kind == L"Listener" && r.size() >= 2) card.listeners.emplace_back(r[1]);
        else if (kind == L"Notice" && r.size() >= 4)
            card.notices.push_back(Notice{static_cast<unsigned>(field_int(r, 1)), r[2] == L"stored", field_int(r, 3)});
    });
    return card;
}

// Writes every setting, even those at their defaults, and the entries in index order, as the map
// holds them. Notices must stay oldest first, because last_notice takes its number from the back.
bool SimCard::save() const {
    std::vector<Record> records = {
        {L"# The SIM card of the simulated device"},
        {L"Card", present ? L"present" : L"absent"},
        {L"Places", std::to_wstring(first_index), std::to_wstring(places)},
        {L"Lengths", std::to_wstring(max_text), std::to_wstring(max_number)},
        {L"Busy", std::to_wstring(busy)},
        {L"Full", full ? L"1" : L"0"},
        {L"Unindexed", unindexed ? L"1" : L"0"},
    };
    for (const auto& [index, entry] : entries)
        records.push_back({L"Entry", std::to_wstring(index), entry.number, entry.text,
                           std::to_wstring(entry.address_type), std::to_wstring(entry.numbering_plan)});
    for (const std::wstring& listener : listeners) records.push_back({L"Listener", listener});
    for (const Notice& n : notices)
        records.push_back({L"Notice", std::to_wstring(n.number), n.stored ? L"stored" : L"deleted", std::to_wstring(n.index)});
    return write_records(file_name, records);
}

SimCard::Entry SimCard::Entry::dialled(std::wstring_view number, std::wstring_view text) {
    Entry entry{std::wstring(number), std::wstring(text)};
    entry.address_type = !number.empty() && number[0] == L'+' ? sim_address_international : sim_address_national;
    return entry;
}

// With first_index 1, 3 places and entries at 1 and 3 the answer is 2. The full flag is not looked
// at here; the caller has to check it.
int SimCard::first_free() const {
    for (int index = first_index; index < first_index + places; ++index)
        if (!entries.count(index)) return index;
    return -1;
}

int SimCard::free_places() const {
    int free = 0;
    for (int index = first_index; index < first_index + places; ++index)
        if (!entries.count(index)) ++free;
    return free;
}

// Numbers go on from the newest notice, so trimming the front never reuses one: with 1 to 256
// kept, the next is 257 and notice 1 goes. Sessions rely on rising numbers to tell which reports
// are new to them.
void SimCard::report(bool stored, int index) {
    notices.push_back(Notice{last_notice() + 1, stored, unindexed ? -1 : index});
    if (notices.size() > notices_kept) notices.erase(notices.begin(), notices.end() - notices_kept);
}

void SimCard::wake_listeners() {
    std::vector<std::wstring> alive;
    for (const std::wstring& name : listeners) {
        // A named event exists only while some process holds a handle to it, so a failed open
        // marks a session that has gone.
        HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, name.c_str());
        if (!event) continue;
        SetEvent(event);
        CloseHandle(event);
        alive.push_back(name);
    }
    // Nobody was dropped, so the file need not be written again.
    if (alive.size() == listeners.size()) return;
    listeners = alive;
    save();
}

}
