// The full device the start-up benchmarks measure against an empty one:
// 5,000 contacts of the store, 250 SIM entries and 50 calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "device/ContactsStore.h"
#include "device/Phone.h"
#include "device/SimCard.h"

// The entries the full device gives: its contacts, SIM entries and calls.
inline constexpr std::size_t full_device_entries = 5000 + 250 + 50;

inline void fill_device() {
    device::import_made_up_contacts(5000);
    device::change_sim_card([](device::SimCard& card) {
        for (int i = 0; i < 250; ++i) card.entries[i] = {L"+4917" + std::to_wstring(5000000 + i), L"SIM " + std::to_wstring(i)};
        return 0;
    });
    device::StateLock lock;
    device::PhoneState phone;
    for (int i = 0; i < 50; ++i) {
        device::PhoneState::Call call;
        call.start = 134000000000000000ull + static_cast<std::uint64_t>(i) * 600000000ull;
        call.direction = i % 3;
        call.number = L"+49301" + std::to_wstring(100000 + i);
        if (i % 2) call.name = L"Caller " + std::to_wstring(i);
        phone.calls.push_back(call);
    }
    phone.save();
}
