#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "device/ContactsStore.h"
#include "device/Phone.h"
#include "device/SimCard.h"
#include "device/SimManager.h"
#include "device/State.h"
#include "support/ChildProcess.h"
#include "support/SimulatedDevice.h"
#include "support/TempFolder.h"

namespace {

// Run as a separate process, so that changes to the device's state also come from outside the test
// program.
const wchar_t tool_program[] = L"..\\tools\\telvaro-device.exe";

// Without address type and numbering plan: the card takes them from the number.
device::SimPhonebookEntry entry_of(const wchar_t* number, const wchar_t* text) {
    // The braces zero the whole structure. The caller's structure size and the params bits, which
    // say which fields are filled in, have to be set by hand.
    device::SimPhonebookEntry entry{};
    entry.size = sizeof entry;
    entry.params = device::sim_entry_address | device::sim_entry_text;
    // A string that fills all 255 characters gets no terminator from wcsncpy; what follows the
    // copy is still zero from the initialisation above.
    wcsncpy(entry.address, number, 255);
    wcsncpy(entry.text, text, 255);
    return entry;
}

// Opens the SIM on construction and closes it at the end of the scope. A constructor cannot return
// the result, so it is kept for the test to check.
struct Session {
    explicit Session(device::SimCallback callback = nullptr, void* param = nullptr) {
        // Notifications are asked for only when there is a callback to receive them.
        result = device::sim_initialize(callback ? device::sim_init_notifications : 0, callback, param, &handle);
    }
    ~Session() { close(); }
    // Can be called early and more than once: the handle is cleared, so the destructor does not
    // close it again.
    void close() {
        if (handle) device::sim_deinitialize(handle);
        handle = nullptr;
    }
    device::SimHandle handle = nullptr;
    device::SimResult result;
};

}

TEST(DeviceState, IsReadableTextThatKeepsEveryCharacter) {
    SimulatedDevice device;
    // Holds each character that could upset a file of lines and tab-separated fields, the escape
    // character itself, and one letter outside ASCII.
    const std::wstring text = L"a\tb\\c\nd\re \u00e9";
    // The comma makes the function return 0 after the assignment, as change_sim_card takes a
    // function with a result.
    device::change_sim_card([&](device::SimCard& card) { return card.entries[3] = device::SimCard::Entry::dialled(L"+49", text), 0; });
    device::StateLock lock;
    EXPECT_EQ(device::SimCard::load().entries.at(3).text, text);
    const std::string file = TempFolder::read(device::state_path(L"sim.txt"));
    // Tabs separate the fields, so a tab inside the text is written as a backslash and a t, and a
    // backslash is doubled. The accented letter takes two bytes in UTF-8. The address type and the
    // numbering plan come last.
    EXPECT_NE(file.find("Entry\t3\t+49\ta\\tb\\\\c\\nd\\re \xc3\xa9\t1\t1\n"), std::string::npos) << file;
}

// Six child processes add contacts while this one writes SIM entries. If any writer overwrote the
// state with an older copy, a contact or an entry would be missing at the end.
TEST(DeviceState, WritersOfSeveralProcessesLoseNothing) {
    SimulatedDevice device;
    std::vector<std::unique_ptr<ChildProcess>> tools;
    for (int i = 0; i < 6; ++i)
        tools.push_back(std::make_unique<ChildProcess>(tool_program, L"contact add FirstName=P" + std::to_wstring(i)));
    Session sim;
    for (int i = 0; i < 20; ++i) {
        // All twenty entries are alike and ask for the first free place, so they stay apart only
        // if each write sees the place taken by the one before.
        device::SimPhonebookEntry entry = entry_of(L"+4930", L"S");
        EXPECT_EQ(device::sim_write_phonebook_entry(sim.handle, device::sim_storage, device::sim_first_free, &entry),
                  device::sim_ok);
    }
    // Every tool must have ended, and with success, before the contacts are counted.
    for (auto& tool : tools) EXPECT_EQ(tool->wait(), 0u);

    device::PimApplication* application = nullptr;
    ASSERT_EQ(device::create_pim_application(&application), device::pim_ok);
    application->logon(nullptr);
    device::PimFolder* folder = nullptr;
    device::PimItems* items = nullptr;
    ASSERT_EQ(application->get_default_folder(device::pim_folder_contacts, &folder), device::pim_ok);
    ASSERT_EQ(folder->get_items(&items), device::pim_ok);
    std::int32_t count = 0;
    items->get_count(&count);
    EXPECT_EQ(count, 6);
    std::vector<std::int32_t> oids;
    // The items are numbered from 1, so the loop includes count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
        device::PimContact* contact = nullptr;
        ASSERT_EQ(items->item(i, &contact), device::pim_ok);
        std::int32_t oid = 0;
        contact->get_oid(&oid);
        oids.push_back(oid);
        contact->release();
    }
    // The order in which the processes got their turn is not fixed, only the set of ids is. Ids 1
    // to 6 without a gap or a repeat show that no two processes drew the same one.
    std::sort(oids.begin(), oids.end());
    EXPECT_EQ(oids, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6}));
    items->release();
    folder->release();
    application->logoff();
    application->release();
    device::StateLock lock;
    // Twenty places are in use, one for each write of the loop above.
    EXPECT_EQ(device::SimCard::load().entries.size(), 20u);
}

// An id stays used up after its contact is deleted; otherwise an id a program has remembered could
// come to mean another contact.
TEST(DeviceContactsStore, ObjectIdsAreNeverUsedAgain) {
    SimulatedDevice device;
    device::PimApplication* application = nullptr;
    ASSERT_EQ(device::create_pim_application(&application), device::pim_ok);
    // No one is logged on yet either, so this shows that the missing result pointer is reported
    // first.
    EXPECT_EQ(application->create_item(device::pim_item_contact, nullptr), device::pim_bad_parameter);
    device::PimContact* contact = nullptr;
    EXPECT_EQ(application->create_item(device::pim_item_contact, &contact), device::pim_not_logged_on);
    application->logon(nullptr);
    std::vector<std::int32_t> oids;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(application->create_item(device::pim_item_contact, &contact), device::pim_ok);
        // A refused property does not spoil the contact: saving it right afterwards still works.
        EXPECT_EQ(contact->put_property(L"Nickname", L"x"), device::pim_bad_parameter) << "not a property of ours";
        ASSERT_EQ(contact->save(), device::pim_ok);
        std::int32_t oid = 0;
        contact->get_oid(&oid);
        oids.push_back(oid);
        // Removes the second contact, the one with id 2. The third round then has to get 3 and not
        // the freed 2.
        if (i == 1) {
            EXPECT_EQ(contact->remove(), device::pim_ok);
        }
        contact->release();
    }
    EXPECT_EQ(oids, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(application->get_item_from_oid(2, &contact), device::pim_not_found);
    application->logoff();
    application->release();
    EXPECT_TRUE(device::set_store_present(false));
    EXPECT_EQ(device::create_pim_application(&application), device::pim_failed);
    // The variable still held the old pointer before the call, so the null must come from the
    // failed call.
    EXPECT_EQ(application, nullptr);
}

// Fills a very small card to its limits and checks which result each kind of wrong request gets,
// then what happens when the card is busy or missing.
TEST(DeviceSimManager, AnswersAsACardDoes) {
    SimulatedDevice device;
    device::change_sim_card([](device::SimCard& card) {
        // Places 1 to 3, texts of up to 5 characters and numbers of up to 6, with place 2 already
        // taken: small enough to reach each limit with one write.
        card.first_index = 1;
        card.places = 3;
        card.max_text = 5;
        card.max_number = 6;
        card.entries[2] = {L"+4930", L"Anna"};
        return 0;
    });
    Session sim;
    ASSERT_EQ(sim.result, device::sim_ok);
    device::SimCaps caps{};
    caps.size = sizeof caps;
    ASSERT_EQ(device::sim_get_dev_caps(sim.handle, device::sim_caps_phonebook, &caps), device::sim_ok);
    EXPECT_EQ(caps.max_text_length, 5u);
    EXPECT_EQ(caps.max_address_length, 6u);
    EXPECT_EQ(caps.min_index, 1);
    EXPECT_EQ(caps.max_index, 3);

    // The rows run in this order and build on each other. Bob gets place 1, the first free one,
    // and Cleo takes place 3; with Anna in place 2 the card is then full, which Dora meets next.
    // The refused writes to place 2 leave Anna's entry where it is.
    const struct {
        const char* what;
        std::uint32_t index;
        const wchar_t* number;
        const wchar_t* text;
        device::SimResult result;
    } writes[] = {
        {"the first free place", device::sim_first_free, L"+4931", L"Bob", device::sim_ok},
        {"a given place", 3, L"*31#", L"Cleo", device::sim_ok},
        {"no place left", device::sim_first_free, L"1", L"Dora", device::sim_memory_full},
        {"below the first place", 0, L"1", L"Dora", device::sim_out_of_range},
        {"past the last place", 4, L"1", L"Dora", device::sim_out_of_range},
        {"a long text", 2, L"1", L"Dorothea", device::sim_text_too_long},
        {"a long number", 2, L"1234567", L"Dora", device::sim_number_too_long},
        {"letters in the number", 2, L"12a", L"Dora", device::sim_bad_characters},
        {"a control character", 2, L"1", L"Do\tra", device::sim_bad_characters},
    };
    for (const auto& w : writes) {
        device::SimPhonebookEntry entry = entry_of(w.number, w.text);
        EXPECT_EQ(device::sim_write_phonebook_entry(sim.handle, device::sim_storage, w.index, &entry), w.result) << w.what;
    }
    device::SimPhonebookEntry read{};
    read.size = sizeof read;
    ASSERT_EQ(device::sim_read_phonebook_entry(sim.handle, device::sim_storage, 1, &read), device::sim_ok);
    // Confirms that the first free place was 1. The plus in the number makes its type
    // international, as entry_of names none.
    EXPECT_EQ(std::wstring(read.text), L"Bob");
    EXPECT_EQ(read.address_type, device::sim_address_international);
    std::uint32_t used = 0, total = 0;
    EXPECT_EQ(device::sim_get_phonebook_status(sim.handle, device::sim_storage, &used, &total), device::sim_ok);
    // Anna, Bob and Cleo; none of the refused writes has added to the count.
    EXPECT_EQ(used, 3u);
    EXPECT_EQ(total, 3u);

    EXPECT_EQ(device::sim_delete_phonebook_entry(sim.handle, device::sim_storage, 2), device::sim_ok);
    // An empty place within the range is not found, whereas place 9 lies past the last one and is
    // out of range, even when reading.
    EXPECT_EQ(device::sim_delete_phonebook_entry(sim.handle, device::sim_storage, 2), device::sim_not_found);
    EXPECT_EQ(device::sim_read_phonebook_entry(sim.handle, device::sim_storage, 2, &read), device::sim_not_found);
    EXPECT_EQ(device::sim_read_phonebook_entry(sim.handle, device::sim_storage, 9, &read), device::sim_out_of_range);

    // The card answers busy to the next two requests, whatever they are, and the third succeeds. A
    // program that tries again gets through.
    device::change_sim_card([](device::SimCard& card) { return card.busy = 2, 0; });
    EXPECT_EQ(device::sim_get_phonebook_status(sim.handle, device::sim_storage, &used, &total), device::sim_busy);
    EXPECT_EQ(device::sim_read_phonebook_entry(sim.handle, device::sim_storage, 1, &read), device::sim_busy);
    EXPECT_EQ(device::sim_read_phonebook_entry(sim.handle, device::sim_storage, 1, &read), device::sim_ok);

    // The session opened earlier stays open; its requests now report the missing card.
    device::change_sim_card([](device::SimCard& card) { return card.present = false, 0; });
    EXPECT_EQ(device::sim_get_phonebook_status(sim.handle, device::sim_storage, &used, &total), device::sim_no_card);
}

namespace {

// What a session reads at the index: the address type and numbering plan.
std::pair<std::uint32_t, std::uint32_t> number_kind_at(std::uint32_t index) {
    // A session of its own for each read, so the values come from what was stored and not from
    // anything the writing session still holds.
    Session sim;
    device::SimPhonebookEntry entry{};
    entry.size = sizeof entry;
    // If the read fails, the zeroed entry gives a pair of zeros, and the message names the index.
    EXPECT_EQ(device::sim_read_phonebook_entry(sim.handle, device::sim_storage, index, &entry), device::sim_ok) << index;
    return {entry.address_type, entry.numbering_plan};
}

}

TEST(DeviceSimManager, KeepsTheAddressTypeAndNumberingPlanWritten) {
    SimulatedDevice device;
    // With all the bits the written type and plan count; with the bare ones they are left out and
    // the card works them out from the number.
    const std::uint32_t all = device::sim_entry_all, bare = device::sim_entry_address | device::sim_entry_text;
    const std::uint32_t international = device::sim_address_international, national = device::sim_address_national;
    const std::uint32_t telephone = device::sim_numbering_telephone, other_plan = 8;
    // A value that was given is kept even if it does not match the number, as in the second row. A
    // missing type becomes international for a number with a plus and national without one, and a
    // missing plan becomes the telephone plan.
    const struct {
        const char* what;
        const wchar_t* number;
        std::uint32_t params, address_type, numbering_plan;
        std::pair<std::uint32_t, std::uint32_t> read;
    } writes[] = {
        {"international", L"+4930", all, international, telephone, {international, telephone}},
        {"a plus number written national stays so", L"+4930", all, national, telephone, {national, telephone}},
        {"another plan", L"0301", all, national, other_plan, {national, other_plan}},
        {"left out, with a plus", L"+4930", bare, 0, 0, {international, telephone}},
        {"left out, without", L"0301", bare, 0, 0, {national, telephone}},
    };
    {
        // The inner scope closes the writing session before anything is read back.
        Session sim;
        for (std::uint32_t index = 0; index < std::size(writes); ++index) {
            device::SimPhonebookEntry entry = entry_of(writes[index].number, L"A");
            entry.params = writes[index].params;
            entry.address_type = writes[index].address_type;
            entry.numbering_plan = writes[index].numbering_plan;
            ASSERT_EQ(device::sim_write_phonebook_entry(sim.handle, device::sim_storage, index, &entry), device::sim_ok);
        }
    }
    // Read back by later sessions: kept in the card's file.
    for (std::uint32_t index = 0; index < std::size(writes); ++index)
        EXPECT_EQ(number_kind_at(index), writes[index].read) << writes[index].what;

    // A file of before, whose entries have neither.
    device.write(L"sim.txt", "Card\tpresent\nEntry\t7\t+4930\tOld\nEntry\t8\t0301\tOld\n");
    // Entries that lack the two last fields follow the same rule as values left out in a write:
    // place 7 has a plus and reads as international, place 8 has none and reads as national.
    EXPECT_EQ(number_kind_at(7), std::pair(international, telephone));
    EXPECT_EQ(number_kind_at(8), std::pair(national, telephone));
}

namespace {

// Counts the reports; the first one takes its time, so that a shutdown
// meets it running.
struct SlowListener {
    // Both counters are atomic because the reporting thread raises them while the test may read
    // them. A difference between the two means that a report is still running.
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    // Has no lock: the reporting thread appends to it, so the test may read it only after the
    // session is closed.
    std::vector<std::uint32_t> indices;
    // A manual-reset event: once set it stays set, so a wait that begins after the first report
    // does not miss it.
    HANDLE running = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ~SlowListener() { CloseHandle(running); }

    // A plain function, as the interface asks for; the listener comes back through param, which
    // the session was opened with.
    static void callback(std::uint32_t code, const void* data, std::uint32_t, void* param) {
        auto& self = *static_cast<SlowListener*>(param);
        // Other notices are dropped before data is looked at, because only these two are read as a
        // phonebook change.
        if (code != device::sim_notice_entry_stored && code != device::sim_notice_entry_deleted) return;
        ++self.started;
        self.indices.push_back(static_cast<const device::SimPhonebookChange*>(data)->index);
        // Set before the pause, so the test wakes while this first report still has most of its
        // 300 milliseconds to run.
        SetEvent(self.running);
        if (self.started == 1) Sleep(300);
        ++self.finished;
    }
};

}

TEST(DeviceSimManager, ReportsInOrderOnItsThreadAndShutsDownAfterTheLastReport) {
    SimulatedDevice device;
    // Declared before the session and therefore destroyed after it, so a report cannot reach a
    // listener that is gone.
    SlowListener listener;
    Session sim(&SlowListener::callback, &listener);
    ASSERT_EQ(sim.result, device::sim_ok);
    // Neither rising nor falling, so a sorted list of reports could not pass for the order of the
    // writes.
    for (std::uint32_t index : {4u, 2u, 7u}) {
        device::SimPhonebookEntry entry = entry_of(L"1", L"A");
        ASSERT_EQ(device::sim_write_phonebook_entry(sim.handle, device::sim_storage, index, &entry), device::sim_ok);
    }
    ASSERT_EQ(WaitForSingleObject(listener.running, 10000), WAIT_OBJECT_0);
    // Called while the first report is probably still pausing; the close must wait until that
    // report has returned.
    sim.close();
    // Whatever ran has ended, and nothing runs afterwards.
    const int finished = listener.finished;
    EXPECT_EQ(listener.started.load(), finished);
    device::SimPhonebookEntry entry = entry_of(L"1", L"A");
    // Writes through a session without a callback. The count must stay as it is, though the card
    // does change.
    Session other;
    device::sim_write_phonebook_entry(other.handle, device::sim_storage, 9, &entry);
    EXPECT_EQ(listener.started.load(), finished);
    const std::vector<std::uint32_t> expected = {4u, 2u, 7u};
    // Compares only as many as were delivered: after two reports the list must be 4, 2. Reports
    // may be cut off at the end, but not skipped or swapped.
    EXPECT_EQ(listener.indices, std::vector<std::uint32_t>(expected.begin(), expected.begin() + finished));
    device::StateLock lock;
    // The other session is still open, but it asked for no notifications and so is not listed
    // either.
    EXPECT_TRUE(device::SimCard::load().listeners.empty()) << "a closed session is no longer woken";
}

namespace {

// The indices of the reports, as they come.
struct ReportedIndices {
    std::mutex lock;
    std::vector<std::uint32_t> indices;
    HANDLE reported = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ~ReportedIndices() { CloseHandle(reported); }

    static void callback(std::uint32_t, const void* data, std::uint32_t, void* param) {
        auto& self = *static_cast<ReportedIndices*>(param);
        {
            std::lock_guard<std::mutex> hold(self.lock);
            self.indices.push_back(static_cast<const device::SimPhonebookChange*>(data)->index);
        }
        SetEvent(self.reported);
    }
    // Those that came by the time no report came for a while.
    std::vector<std::uint32_t> settled() {
        while (WaitForSingleObject(reported, 500) == WAIT_OBJECT_0) {
        }
        std::lock_guard<std::mutex> hold(lock);
        return indices;
    }
};

}

TEST(DeviceSimManager, ChangesItKeptNoReportOfComeAsOneReportWithoutIndex) {
    const std::uint32_t whole = device::sim_first_free;
    const struct {
        const char* what;
        int changes;
        // The card's reports numbered anew, as by a card file written afresh.
        bool renumbered;
        std::vector<std::uint32_t> reported;
    } cases[] = {
        {"as many as it keeps", int(device::SimCard::notices_kept), false, {}},
        {"one more", int(device::SimCard::notices_kept) + 1, false, {whole}},
        {"numbered anew", 2, true, {whole}},
    };
    for (const auto& c : cases) {
        SimulatedDevice device;
        device::change_sim_card([](device::SimCard& card) {
            card.places = 400;
            for (int i = 0; i < 5; ++i) card.report(true, 0);
            return 0;
        });
        ReportedIndices listener;
        Session sim(&ReportedIndices::callback, &listener);
        device::change_sim_card([&](device::SimCard& card) {
            if (c.renumbered) card.notices.clear();
            for (int i = 0; i < c.changes; ++i) {
                card.entries[i] = {L"1", L"A"};
                card.report(true, i);
            }
            return 0;
        });
        std::vector<std::uint32_t> expected = c.reported;
        if (expected.empty())
            for (int i = 0; i < c.changes; ++i) expected.push_back(static_cast<std::uint32_t>(i));
        EXPECT_EQ(listener.settled(), expected) << c.what;

        // Reported one by one again afterwards.
        device::SimPhonebookEntry entry = entry_of(L"1", L"A");
        ASSERT_EQ(device::sim_write_phonebook_entry(sim.handle, device::sim_storage, 399, &entry), device::sim_ok);
        expected.push_back(399);
        EXPECT_EQ(listener.settled(), expected) << c.what;
    }
}

TEST(DeviceTool, AnImportTheCardHasNoRoomForImportsNothing) {
    SimulatedDevice device;
    device::change_sim_card([](device::SimCard& card) {
        card.first_index = 1;
        card.places = 5;
        card.entries[2] = {L"+4930", L"Anna"};
        return 0;
    });
    const auto card_now = [] {
        device::StateLock lock;
        const device::SimCard card = device::SimCard::load();
        std::vector<int> places;
        for (const auto& [index, entry] : card.entries) places.push_back(index);
        return std::pair(places, card.last_notice());
    };
    const struct {
        const wchar_t* command;
        DWORD exit_code;
        std::vector<int> places;
        unsigned reports;
    } steps[] = {
        {L"sim import 5", 1, {2}, 0},
        {L"sim full on", 0, {2}, 0},
        {L"sim import 1", 1, {2}, 0},
        {L"sim full off", 0, {2}, 0},
        {L"sim import 4", 0, {1, 2, 3, 4, 5}, 4},
        {L"sim import 1", 1, {1, 2, 3, 4, 5}, 4},
    };
    for (const auto& step : steps) {
        const std::string what = testing::PrintToString(std::wstring(step.command));
        EXPECT_EQ(ChildProcess(tool_program, step.command).wait(), step.exit_code) << what;
        EXPECT_EQ(card_now(), std::pair(step.places, step.reports)) << what;
    }
}

TEST(DevicePhone, TheCallLogIsASnapshotReadNewestFirst) {
    SimulatedDevice device;
    ASSERT_EQ(ChildProcess(tool_program, L"call add \"2026-12-01 08:00:00\" incoming +4930 Anna").wait(), 0u);
    // A direction given as a number instead of a word; it must come back unchanged as 7, and a
    // call without a name has a null name.
    ASSERT_EQ(ChildProcess(tool_program, L"call add \"2026-12-01 09:00:00\" 7 +4931").wait(), 0u);
    device::CallLogHandle log = nullptr;
    ASSERT_EQ(device::phone_open_call_log(&log), device::phone_ok);
    // Added after the log was opened, so the open handle must not show this call.
    ASSERT_EQ(ChildProcess(tool_program, L"call add \"2026-12-01 10:00:00\" missed +4932").wait(), 0u);
    std::vector<std::wstring> read;
    device::CallLogEntry entry{};
    entry.size = sizeof entry;
    while (device::phone_get_call_log_entry(log, &entry) == device::phone_ok) {
        // The start is a FILETIME in two halves, joined to one 64-bit number before it is
        // formatted.
        read.push_back(std::wstring(entry.number) + L" " + std::to_wstring(entry.direction) + L" " +
                       (entry.name ? entry.name : L"-") + L" " +
                       device::format_utc_time((std::uint64_t(entry.start.dwHighDateTime) << 32) | entry.start.dwLowDateTime));
        // The strings belong to the caller, who frees them with LocalFree; a null name is fine
        // there.
        LocalFree(entry.number);
        LocalFree(entry.name);
        // Clears the freed pointers before the next call and sets the size again, which the
        // clearing has wiped.
        entry = device::CallLogEntry{};
        entry.size = sizeof entry;
    }
    device::phone_close_call_log(log);
    EXPECT_EQ(read, (std::vector<std::wstring>{L"+4931 7 - 2026-12-01 09:00:00", L"+4930 1 Anna 2026-12-01 08:00:00"}));
    // The tool's exit codes differ: 1 for a value it cannot use, 2 for a command line it does not
    // understand.
    EXPECT_EQ(ChildProcess(tool_program, L"call add yesterday missed +4932").wait(), 1u) << "no time";
    EXPECT_EQ(ChildProcess(tool_program, L"phone absent").wait(), 0u);
    EXPECT_EQ(device::phone_open_call_log(&log), device::phone_failed);
    EXPECT_EQ(ChildProcess(tool_program, L"sim set").wait(), 2u) << "usage";
}

TEST(DevicePhone, ReadsCallTimesAsTheLogWritesThem) {
    // Single digits, repeated spaces and a leading space are accepted and come back in the fixed
    // form, while a trailing space, slashes, a missing time and a month 13 are refused. The year
    // 1600 lies before 1601, where the count of a FILETIME begins.
    const struct {
        const wchar_t* text;
        const wchar_t* read;  // null when refused
    } cases[] = {
        {L"2026-12-01 08:00:00", L"2026-12-01 08:00:00"},
        {L"2026-1-5  9:05:07", L"2026-01-05 09:05:07"},
        {L" 2026-12-01 08:00:00", L"2026-12-01 08:00:00"},
        {L"2026-12-01 08:00:00 ", nullptr},
        {L"2026/12/01 08:00:00", nullptr},
        {L"2026-12-01", nullptr},
        {L"2026-13-01 08:00:00", nullptr},
        {L"1600-12-01 08:00:00", nullptr},
        {L"", nullptr},
    };
    for (const auto& c : cases) {
        std::uint64_t time = 0;
        const bool read = device::parse_utc_time(c.text, time);
        EXPECT_EQ(read, c.read != nullptr) << testing::PrintToString(std::wstring(c.text));
        // Formats only a time that was really read, and keeps a null expectation out of the string
        // comparison when the check above has failed.
        if (read && c.read) {
            EXPECT_EQ(device::format_utc_time(time), c.read);
        }
    }
}
