#pragma once

#include <cstdint>

namespace device {

// The phone's SIM Manager over the simulated device's card (SimCard): a
// session opened with a callback gets the card's change reports on a thread
// of its own, in the order of the changes. Changes the card kept no report
// of for the session come as one report without index: read the whole card.

using SimResult = std::int32_t;
const SimResult sim_ok = 0;
// The card is busy; ask again later.
const SimResult sim_busy = static_cast<SimResult>(0x88000202u);
const SimResult sim_no_card = static_cast<SimResult>(0x88000201u);
const SimResult sim_not_found = static_cast<SimResult>(0x88000210u);
const SimResult sim_out_of_range = static_cast<SimResult>(0x88000211u);
const SimResult sim_memory_full = static_cast<SimResult>(0x88000212u);
const SimResult sim_text_too_long = static_cast<SimResult>(0x88000213u);
const SimResult sim_number_too_long = static_cast<SimResult>(0x88000214u);
const SimResult sim_bad_characters = static_cast<SimResult>(0x88000215u);
const SimResult sim_bad_parameter = static_cast<SimResult>(0x88000216u);
const SimResult sim_failed = static_cast<SimResult>(0x88000217u);

// sim_initialize: report the card's changes to the callback.
const std::uint32_t sim_init_notifications = 1;
// The phonebook on the card: every phonebook call names it.
const std::uint32_t sim_storage = 0x10;
// Written to the first free place.
const std::uint32_t sim_first_free = 0xFFFFFFFFu;
// The callback's codes; the data is a SimPhonebookChange.
const std::uint32_t sim_notice_entry_stored = 0x104;
const std::uint32_t sim_notice_entry_deleted = 0x105;
// sim_get_dev_caps: the phonebook's lengths and index range.
const std::uint32_t sim_caps_phonebook = 1;

struct SimPhonebookChange {
    // sim_first_free when the card does not say which entry changed.
    std::uint32_t index;
    std::uint32_t storage;
};

struct SimCaps {
    // 124; everything else 0 before the query.
    std::uint32_t size;
    std::uint32_t params;
    std::uint32_t max_address_length;
    std::uint32_t max_text_length;
    std::int32_t min_index;
    std::int32_t max_index;
    std::uint32_t reserved[25];
};
static_assert(sizeof(SimCaps) == 124);

struct SimPhonebookEntry {
    // 1040; everything else 0 before use.
    std::uint32_t size;
    // Which fields hold something: sim_entry_* bits.
    std::uint32_t params;
    wchar_t address[256];
    std::uint32_t address_type;
    std::uint32_t numbering_plan;
    wchar_t text[256];
};
static_assert(sizeof(SimPhonebookEntry) == 1040);
const std::uint32_t sim_entry_address = 1, sim_entry_address_type = 2, sim_entry_numbering_plan = 4,
                    sim_entry_text = 8, sim_entry_all = 0x0F;
const std::uint32_t sim_address_international = 1, sim_address_national = 2;
const std::uint32_t sim_numbering_telephone = 1;

using SimCallback = void (*)(std::uint32_t code, const void* data, std::uint32_t size, void* param);
struct SimSession;
using SimHandle = SimSession*;

SimResult sim_initialize(std::uint32_t flags, SimCallback callback, void* param, SimHandle* handle);
// Returns once no callback of the session runs or will run; not from the
// callback itself.
SimResult sim_deinitialize(SimHandle handle);
SimResult sim_get_dev_caps(SimHandle handle, std::uint32_t caps_type, SimCaps* caps);
SimResult sim_get_phonebook_status(SimHandle handle, std::uint32_t storage, std::uint32_t* used, std::uint32_t* total);
SimResult sim_read_phonebook_entry(SimHandle handle, std::uint32_t storage, std::uint32_t index, SimPhonebookEntry* entry);
// At the index, or at the first free place for sim_first_free.
SimResult sim_write_phonebook_entry(SimHandle handle, std::uint32_t storage, std::uint32_t index,
                                    const SimPhonebookEntry* entry);
SimResult sim_delete_phonebook_entry(SimHandle handle, std::uint32_t storage, std::uint32_t index);

// What the card makes of an entry it is to store: sim_ok, too long or bad characters.
SimResult sim_check_entry(int max_text, int max_number, const wchar_t* number, const wchar_t* text);

}
