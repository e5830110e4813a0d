/*
 * Starts a Document on a device whose calls, SIM card and contact store were filled by a separate
 * tool process, and checks the merged list. The host must exist before the tool runs, and the tool
 * must run before the Document when the start-up read is what is tested. Later changes arrive
 * through messages, so those tests run the message loop until the list has the expected form. The
 * last two tests work without the fixture: one compares the list with a reference built by single
 * inserts, the other starts without the phone library.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Document.h"
#include "device/ContactsStore.h"
#include "device/Journal.h"
#include "device/Phone.h"
#include "device/SimCard.h"
#include "os/Path.h"
#include "support/HintJournal.h"
#include "support/MessageLoop.h"
#include "support/ProgramHost.h"

namespace {

using Texts = std::vector<std::wstring>;

// Each entry as "kind:name".
Texts listed(const Document& document) {
    Texts out;
    for (const ContactEntry& e : document.entries) out.push_back(e.kind + L":" + e.display_name);
    return out;
}

struct DeviceKind {
    const char* name;
    device::Profile profile;
};

// Lets the test framework print a parameter by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const DeviceKind& kind) { return out << kind.name; }

// The Document starting on a device whose state the device tool made, as
// a process of its own, on both kinds of device.
class StartUpTest : public testing::TestWithParam<DeviceKind> {
protected:
    StartUpTest() : host(GetParam().profile) {}
    // The assertion sits in a helper, so a failing tool ends only this call and the test itself
    // runs on.
    void tool(const std::wstring& arguments) { ASSERT_EQ(ProgramHost::tool(arguments), 0u) << arguments; }
    // The values are picked to show the order: the later call is added second, Bob goes into the
    // store before Anna, and Anna is on the card as well, to give a tie between sources.
    void fill_every_source() {
        tool(L"call add \"2026-12-01 08:00:00\" incoming +4930 Carl");
        tool(L"call add \"2026-12-01 09:00:00\" missed +4931");
        tool(L"sim set 4 +4932 Anna");
        tool(L"sim set 1 +4933 Dora");
        tool(L"contact add FirstName=Bob");
        tool(L"contact add FirstName=Anna");
    }
    ProgramHost host;
};

}

TEST_P(StartUpTest, MergesTheThreeSourcesInEntryOrder) {
    fill_every_source();
    Document document;
    // A later delivery goes before equal names: the SIM's Anna before the store's.
    EXPECT_EQ(listed(document), (Texts{L"Missed:+4931", L"Incoming:Carl", L"SIM:Anna", L"Outlook:Anna",
                                       L"Outlook:Bob", L"SIM:Dora"}));
    // A card entry's id is its slot added to sim_id_base, so Anna in slot 4 gets the base plus 4.
    // The store's Anna was the second contact added and has id 2.
    EXPECT_EQ(document.entries[2].id, SIM::sim_id_base + 4);
    EXPECT_EQ(document.entries[3].id, 2);
    EXPECT_EQ(document.sim.contacts.size(), 2u);
    EXPECT_FALSE(document.keyboards.empty());
}

TEST_P(StartUpTest, LearnsOfEveryChangeAsThePhoneTellsIt) {
    Document document;
    HintJournal hints;
    HostWindow window;
    // Ties the contact manager to the window that receives the store's messages, so it must exist
    // before the first change. Declared after the window, it is destroyed before it.
    os::ContactManager::FormConnector connector(window.get(), document.contact_manager);
    // A count is enough for the first two steps, since each adds exactly one entry.
    auto wait_for = [&](std::size_t count) {
        return MessageLoop::run_until([&] { return document.entries.size() == count; }, 10000);
    };
    tool(L"contact add FirstName=Bob");
    ASSERT_TRUE(wait_for(1)) << "store changes come as window messages";
    tool(L"sim set 0 +4932 Anna");
    ASSERT_TRUE(wait_for(2)) << "card changes come through the callback thread and the scheduler";
    tool(L"call add \"2026-12-01 08:00:00\" outgoing +4930 Carl");
    // The call is picked up by an explicit refresh here, not by waiting for a message.
    document.call_log.refresh();
    EXPECT_EQ(listed(document), (Texts{L"Outgoing:Carl", L"SIM:Anna", L"Outlook:Bob"}));
    tool(L"contact change 1 FirstName=Zed");
    tool(L"sim clear 0");
    // Compares the whole list because the count is already 2 once Anna is gone, while Bob may not
    // yet have become Zed.
    ASSERT_TRUE(MessageLoop::run_until([&] { return listed(document) == Texts{L"Outgoing:Carl", L"Outlook:Zed"}; }));
    for (const std::string& hint : hints.hints) EXPECT_EQ(hint, "c");
}

TEST_P(StartUpTest, StartsWithWhatTheWorkingSourcesGive) {
    const Texts every = {L"Missed:+4931", L"Incoming:Carl", L"SIM:Anna", L"Outlook:Anna", L"Outlook:Bob", L"SIM:Dora"};
    const struct {
        const wchar_t* fault;
        // The list as soon as the Document exists, before any message is served.
        Texts expected;
        // Once the messages are served.
        Texts later;
    } cases[] = {
        {L"store absent", {L"Missed:+4931", L"Incoming:Carl", L"SIM:Anna", L"SIM:Dora"}, {}},
        {L"sim absent", {L"Missed:+4931", L"Incoming:Carl", L"Outlook:Anna", L"Outlook:Bob"}, {}},
        {L"phone absent", {L"SIM:Anna", L"Outlook:Anna", L"Outlook:Bob", L"SIM:Dora"}, {}},
        // The start does not wait for the card; its entries come when it answers.
        {L"sim busy 1", {L"Missed:+4931", L"Incoming:Carl", L"Outlook:Anna", L"Outlook:Bob"}, every},
    };
    // Filled once for all cases: the faults make a source unavailable but do not remove its data,
    // so it is back when the source is present again.
    fill_every_source();
    for (const auto& c : cases) {
        tool(c.fault);
        {
            // The block ends the Document before the sources are restored, so each case has a
            // start-up read of its own.
            Document document;
            const std::string fault = testing::PrintToString(std::wstring(c.fault));
            EXPECT_EQ(listed(document), c.expected) << fault;
            // An empty list means that nothing more is expected, and the wait is skipped.
            if (!c.later.empty()) {
                EXPECT_TRUE(MessageLoop::run_until([&] { return listed(document) == c.later; }, 10000)) << fault;
            }
        }
        // Restores all three sources whichever one was switched, so no case depends on the one
        // before.
        tool(L"store present");
        tool(L"sim present");
        tool(L"phone present");
    }
}

TEST_P(StartUpTest, RefusedWritesChangeNothing) {
    fill_every_source();
    Document document;
    const Texts before = listed(document);
    tool(L"sim full on");
    Contact entry;
    entry.id = -1;
    entry.firstname = L"Eve";
    EXPECT_EQ(document.sim.add_contact(entry), -1);
    // The first name is the only text the entry carries, so refusing that field must make the
    // whole creation fail with -1, not leave a nameless contact.
    tool(L"store refuse FirstName");
    EXPECT_EQ(document.contact_manager.create_contact(entry), -1);
    // Serves everything still queued, so that a late notice from a refused write would show in the
    // list before it is compared.
    while (MessageLoop::dispatch_one()) {
    }
    EXPECT_EQ(listed(document), before);
    EXPECT_EQ(document.sim.contacts.size(), 2u);
}

TEST_P(StartUpTest, RefreshReadsTheStoreAgain) {
    fill_every_source();
    Document document;
    tool(L"contact add FirstName=Cleo");
    // Created after the Document has started, so it records the hints of the reloads and not those
    // of the start.
    HintJournal hints;
    document.reload_outlook_contacts();
    // Read again, the store's Anna is the later one.
    EXPECT_EQ(listed(document), (Texts{L"Missed:+4931", L"Incoming:Carl", L"Outlook:Anna", L"SIM:Anna",
                                       L"Outlook:Bob", L"Outlook:Cleo", L"SIM:Dora"}));
    EXPECT_EQ(hints.take().size(), 3u) << "one a contact read";

    tool(L"store absent");
    // A reload with no store drops the entries read earlier instead of keeping them, and a single
    // hint tells of it.
    document.reload_outlook_contacts();
    EXPECT_EQ(listed(document), (Texts{L"Missed:+4931", L"Incoming:Carl", L"SIM:Anna", L"SIM:Dora"}));
    EXPECT_EQ(hints.take(), std::vector<std::string>{"c"});
}

TEST_P(StartUpTest, CallsNeedThePhonesLibrary) {
    Document document;
    EXPECT_TRUE(document.contact_manager.make_call(L"+4930"));
    EXPECT_EQ(device::read_journal(), Texts{L"call +4930"});
    // The call program's window must exist too, so the journal line is not the only sign of the
    // call.
    EXPECT_NE(FindWindowW(device::call_program_class().c_str(), nullptr), nullptr);
}

// Runs each fixture test once per kind of device. The names become part of the test names, for
// which the framework accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(DeviceKinds, StartUpTest,
                         testing::Values(DeviceKind{"Smartphone", device::Profile::smartphone()},
                                         DeviceKind{"PocketPc", device::Profile::pocket_pc(5)}),
                         [](const testing::TestParamInfo<DeviceKind>& info) { return std::string(info.param.name); });

namespace {

// The second contact manager in the next test needs a listener, but it only creates contacts and
// has no list to update.
struct Unheard : os::ContactManager::Listener {
    void on_contact_created(os::ContactManager&, const Contact&) override {}
    void on_contact_changed(os::ContactManager&, const Contact&) override {}
    void on_contact_deleted(os::ContactManager&, int) override {}
};

}

// Hundreds of contacts, equal names within and across the sources: the
// start-up read, sorted once, lists what inserting each in turn (the store's
// in its order, then the card's) would, every entry with its own fields.
TEST(StartUpRead, PlacesTheContactsAsInsertingEachInTurnWould) {
    ProgramHost host;
    device::import_made_up_contacts(300);
    Unheard unheard;
    os::ContactManager store(unheard);
    // Adds equal names within the store, one that differs only in case, and "SIM 3", which the
    // card will hold too.
    for (const wchar_t* name : {L"Anna", L"SIM 3", L"anna", L"Anna"}) {
        Contact contact;
        contact.firstname = name;
        contact.mobile_phone = L"+4930" + std::to_wstring(contact.firstname.size());
        ASSERT_GT(store.create_contact(contact), 0);
    }
    device::change_sim_card([](device::SimCard& card) {
        // Every third slot from 0 is Anna, 14 in all; the others repeat five names, so slot 8
        // becomes "SIM 3". The numbers differ from slot to slot, so entries of equal name can
        // still be told apart.
        for (int i = 0; i < 40; ++i)
            card.entries[i] = {L"+4917" + std::to_wstring(i), i % 3 ? L"SIM " + std::to_wstring(i % 5) : L"Anna"};
        return 0;
    });
    Document document;

    std::vector<Contact> read;
    // Read again to get the contacts in the store's own order, since that order decides how equal
    // names are placed.
    document.contact_manager.load_contacts(read);
    std::vector<ContactEntry> expected;
    auto insert = [&](const Contact& contact, const wchar_t* kind) {
        ContactEntry entry(contact);
        entry.group = ContactEntry::contact;
        entry.kind = kind;
        entry.display_name = document.display_name(contact);
        // Upper case makes the keys of "anna" and "Anna" both ANNA.
        entry.sort_key = os::to_upper(entry.display_name);
        // lower_bound gives the first place that is not less, so a new entry goes before its
        // equals and the last one inserted comes first.
        expected.insert(std::lower_bound(expected.begin(), expected.end(), entry, entry_less), entry);
    };
    for (const Contact& contact : read) insert(contact, kind_outlook);
    // The card must follow the store here: swapping the loops would reverse the order of equal
    // names across the two sources.
    for (const Contact& contact : document.sim.contacts) insert(contact, kind_sim);

    // 300 made-up contacts, 4 added by name and 40 from the card. Stopping on a wrong size keeps
    // the index below within both lists.
    ASSERT_EQ(document.entries.size(), 344u);
    ASSERT_EQ(expected.size(), 344u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ContactEntry& got = document.entries[i];
        const ContactEntry& want = expected[i];
        EXPECT_TRUE(got.kind == want.kind && got.id == want.id && got.display_name == want.display_name &&
                    got.sort_key == want.sort_key && got.mobile_phone == want.mobile_phone &&
                    got.lastname == want.lastname && got.email1 == want.email1 && got.group == ContactEntry::contact)
            << "at " << i << ": " << testing::PrintToString(got.kind + L":" + got.display_name) << " for "
            << testing::PrintToString(want.kind + L":" + want.display_name);
    }
}

TEST(StartUpWithoutPhoneLibrary, CannotCall) {
    // The second argument leaves out the phone library. The Document still starts; only the call
    // is refused, and nothing reaches the journal.
    ProgramHost host(device::Profile::smartphone(), false);
    Document document;
    EXPECT_FALSE(document.contact_manager.make_call(L"+4930"));
    EXPECT_TRUE(device::read_journal().empty());
}
