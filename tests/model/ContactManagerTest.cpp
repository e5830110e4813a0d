/*
 * Runs os::ContactManager against a simulated contacts store that the tool commands fill, restrict
 * or remove. Creating, erasing, loading and showing answer at once through their results. Reports
 * to the listener take another path: a FormConnector ties a window to the manager, changes to the
 * store arrive there as messages, and the recorder hears of them while the message loop runs. So a
 * test of reports changes the store, waits in wait_for and then compares. What reached the phone
 * program, the chooser and the display is read back from the device journal.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "ContactManager.h"
#include "device/Journal.h"
#include "device/Phone.h"
#include "device/State.h"
#include "support/MessageLoop.h"
#include "support/ProgramHost.h"

namespace {

// Writes down every report as "created 3 Anna", "changed 3 Anne", "deleted 3".
class StoreRecorder : public os::ContactManager::Listener {
public:
    void on_contact_created(os::ContactManager&, const Contact& c) override {
        reports.push_back(L"created " + std::to_wstring(c.id) + L" " + c.firstname);
    }
    void on_contact_changed(os::ContactManager&, const Contact& c) override {
        reports.push_back(L"changed " + std::to_wstring(c.id) + L" " + c.firstname);
    }
    void on_contact_deleted(os::ContactManager&, int id) override { reports.push_back(L"deleted " + std::to_wstring(id)); }
    // count is the total since the start, as reports is never emptied: a test waits for 1, then 2,
    // then 3. False means that the loop reached its limit of 10000 first.
    bool wait_for(std::size_t count) {
        return MessageLoop::run_until([&] { return reports.size() >= count; }, 10000);
    }
    std::vector<std::wstring> reports;
};

using Texts = std::vector<std::wstring>;

// Each property has a value of its own, the phone numbers 1 to 6, so that two swapped fields
// cannot pass unseen.
const wchar_t all_properties[] =
    L"contact add FirstName=Anna LastName=Berg CompanyName=Acme MobileTelephoneNumber=1 BusinessTelephoneNumber=2 "
    L"Business2TelephoneNumber=3 HomeTelephoneNumber=4 Home2TelephoneNumber=5 RadioTelephoneNumber=6 "
    L"Email1Address=a@x Email2Address=b@x Email3Address=c@x WebPage=w.x";

// Same order as the properties in all_properties, which lets one comparison cover all 13 texts.
Texts fields(const Contact& c) {
    return {c.firstname,   c.lastname,        c.company,    c.mobile_phone, c.business_phone, c.business2_phone,
            c.home_phone,  c.home2_phone,     c.radio_phone, c.email1,      c.email2,         c.email3,
            c.web_page};
}

class ContactManagerTest : public testing::Test {
protected:
    void tool(const std::wstring& arguments) { ASSERT_EQ(ProgramHost::tool(arguments), 0u) << arguments; }
    ProgramHost host;
    StoreRecorder recorder;
    // Must stay declared after the recorder it is handed, and after the host, which has to be in
    // place before the manager is built.
    os::ContactManager manager{recorder};
};

}

TEST_F(ContactManagerTest, LoadsEveryContactInTheStoresOrder) {
    tool(all_properties);
    tool(L"contact add FirstName=Bob");
    tool(L"contact add LastName=Cleo");
    std::vector<Contact> contacts;
    manager.load_contacts(contacts);
    ASSERT_EQ(contacts.size(), 3u);
    EXPECT_EQ(contacts[0].id, 1);
    EXPECT_EQ(fields(contacts[0]), (Texts{L"Anna", L"Berg", L"Acme", L"1", L"2", L"3", L"4", L"5", L"6", L"a@x", L"b@x",
                                          L"c@x", L"w.x"}));
    EXPECT_EQ(contacts[1].firstname, L"Bob");
    EXPECT_EQ(contacts[2].lastname, L"Cleo");
    EXPECT_EQ(manager.get_contact(2).firstname, L"Bob");
    // An id of 0 marks a contact that could not be read.
    EXPECT_EQ(manager.get_contact(9).id, 0) << "no such contact";
}

TEST_F(ContactManagerTest, CreatesWithEveryTextAndTellsTheConnectedWindow) {
    HostWindow window;
    // Connected before the first creation, so that the manager's own changes come back as reports
    // too, not just those of other programs.
    os::ContactManager::FormConnector connector(window.get(), manager);
    Contact c;
    c.firstname = L"Anna";
    c.web_page = L"w.x";
    const int id = manager.create_contact(c);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(manager.get_contact(id).web_page, L"w.x");
    EXPECT_EQ(manager.create_contact(Contact()), 2) << "an empty contact is saved too";
    ASSERT_TRUE(recorder.wait_for(2));
    // The second text ends in a space because the empty contact has no first name to put after it.
    EXPECT_EQ(recorder.reports, (Texts{L"created 1 Anna", L"created 2 "}));

    EXPECT_TRUE(manager.erase_contact(1));
    ASSERT_TRUE(recorder.wait_for(3));
    EXPECT_EQ(recorder.reports.back(), L"deleted 1");
    EXPECT_FALSE(manager.erase_contact(1));
    // 1 was erased and 2 is in use, yet the next id is 3, so a stale id cannot come to mean
    // another contact.
    EXPECT_EQ(manager.create_contact(c), 3) << "object ids are never used again";
}

TEST_F(ContactManagerTest, ACreationThatLosesATextFailsAndLeavesNothing) {
    tool(L"store refuse Email2Address");
    Contact c;
    c.firstname = L"Anna";
    c.email2 = L"b@x";
    EXPECT_EQ(manager.create_contact(c), -1);
    // The first name alone could have been saved; no such half contact may stay in the store after
    // the -1.
    std::vector<Contact> contacts;
    manager.load_contacts(contacts);
    EXPECT_TRUE(contacts.empty());
}

// The caller hears which of the store's properties failed, in the store's
// order, and an empty text is refused as well as a filled one.
TEST_F(ContactManagerTest, ACreationTellsWhichPropertiesTheStoreRefused) {
    // Refused in the reverse of the store's order, to show that the list follows the store and not
    // these commands. WebPage is also left empty in the contact below and is still named.
    tool(L"store refuse WebPage");
    tool(L"store refuse FirstName");
    Contact c;
    c.firstname = L"Anna";
    std::vector<std::wstring> refused;
    EXPECT_EQ(manager.create_contact(c, &refused), -1);
    EXPECT_EQ(refused, (Texts{L"FirstName", L"WebPage"}));

    tool(L"store accept FirstName");
    tool(L"store accept WebPage");
    refused.clear();
    // The list was emptied above, so a name in it now could only come from this call. Id 1 shows
    // that the refused creation used up no id.
    EXPECT_EQ(manager.create_contact(c, &refused), 1);
    EXPECT_TRUE(refused.empty());

    tool(L"store absent");
    EXPECT_EQ(manager.create_contact(c, &refused), -1);
    EXPECT_TRUE(refused.empty()) << "no store refuses no property: the failure is the whole contact";
}

// Each wait comes before the next change because the name in a report is read from the store when
// the message is handled: with all three changes made at once, Anna might already be Anne, or
// gone.
TEST_F(ContactManagerTest, ChangesOfOtherProgramsArriveAsMessages) {
    HostWindow window;
    os::ContactManager::FormConnector connector(window.get(), manager);
    tool(L"contact add FirstName=Anna");
    ASSERT_TRUE(recorder.wait_for(1));
    tool(L"contact change 1 FirstName=Anne");
    ASSERT_TRUE(recorder.wait_for(2));
    tool(L"contact delete 1");
    ASSERT_TRUE(recorder.wait_for(3));
    EXPECT_EQ(recorder.reports, (Texts{L"created 1 Anna", L"changed 1 Anne", L"deleted 1"}));
}

TEST_F(ContactManagerTest, AChangedContactThatIsGoneIsReportedDeleted) {
    HostWindow window;
    os::ContactManager::FormConnector connector(window.get(), manager);
    tool(L"contact add FirstName=Anna");
    ASSERT_TRUE(recorder.wait_for(1));
    tool(L"contact delete 1");
    ASSERT_TRUE(recorder.wait_for(2));
    // A change message that comes after the contact went.
    PostMessageW(window.get(), 0x8107, 1, 0);
    // The message names the contact just by its id, 1. As that contact can no longer be read, the
    // change turns into a second deletion report, so a listener must put up with hearing of a
    // deletion twice.
    ASSERT_TRUE(recorder.wait_for(3));
    EXPECT_EQ(recorder.reports, (Texts{L"created 1 Anna", L"deleted 1", L"deleted 1"}));
}

TEST_F(ContactManagerTest, NoMessagesOnceTheConnectorIsGone) {
    {
        // Destroyed in reverse order: the window still exists while the connector is taken down.
        HostWindow window;
        os::ContactManager::FormConnector connector(window.get(), manager);
    }
    // The tool posts before it ends: whatever it sent is queued by now.
    tool(L"contact add FirstName=Anna");
    // Runs until the queue is empty. Waiting for a report would just run into the time limit, as
    // none is expected.
    while (MessageLoop::dispatch_one()) {
    }
    EXPECT_TRUE(recorder.reports.empty());
    // The saved store must hold no window entry either once the connector has gone.
    EXPECT_EQ(TempFolder::read(device::state_path(L"contacts.txt")).find("Window"), std::string::npos);
}

TEST_F(ContactManagerTest, WithoutAStoreEveryOperationFails) {
    // Added first, so that the failures below come from the absent store and not from a missing
    // contact.
    tool(L"contact add FirstName=Anna");
    tool(L"store absent");
    std::vector<Contact> contacts;
    manager.load_contacts(contacts);
    EXPECT_TRUE(contacts.empty());
    EXPECT_EQ(manager.get_contact(1).id, 0);
    EXPECT_EQ(manager.create_contact(Contact()), -1);
    EXPECT_FALSE(manager.erase_contact(1));
    EXPECT_FALSE(manager.show_contact(1));
    HostWindow window;
    // No expectation follows: building and destroying a connector must simply get through without
    // a store.
    os::ContactManager::FormConnector connector(window.get(), manager);
}

TEST_F(ContactManagerTest, ShowsAContactThroughTheChooserAndTheDisplay) {
    tool(L"contact add FirstName=Anna");
    EXPECT_TRUE(manager.show_contact(1));
    // One show_contact leaves ten chooser entries and then a single display entry; the comparison
    // fixes the number as well as the order.
    Texts expected(10, L"choose contact 1");
    expected.push_back(L"display contact 1");
    EXPECT_EQ(device::read_journal(), expected);
    EXPECT_FALSE(manager.show_contact(2));
}

namespace {

HWND call_program() { return FindWindowW(device::call_program_class().c_str(), nullptr); }

std::wstring text_of(HWND window) {
    // Zeroed, so a null window or an empty title gives an empty text; a longer title is cut at 127
    // characters.
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    return text;
}

}

TEST_F(ContactManagerTest, CallsStartThePhoneProgramOrShowItTheNumber) {
    ASSERT_TRUE(manager.make_call(L"+4930123"));
    HWND program = call_program();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(text_of(program), L"+4930123");
    // An empty number goes through as well: it reaches the window that is already open and blanks
    // its text.
    ASSERT_TRUE(manager.make_call(L""));
    EXPECT_EQ(call_program(), program) << "the running one is used";
    EXPECT_EQ(text_of(program), L"");
    EXPECT_EQ(device::read_journal(), (Texts{L"call +4930123", L"call "}));

    tool(L"phone absent");
    EXPECT_FALSE(manager.make_call(L"1"));
    // Still the two calls from before: the failed one must leave no entry.
    EXPECT_EQ(device::read_journal().size(), 2u);
}

TEST(ContactManagerWithoutPhoneLibraries, CannotCallOrChoose) {
    // Built here rather than by the fixture, whose host takes the default arguments. The false
    // gives a device without the phone libraries, so make_call fails and the journal gets no
    // chooser entry.
    ProgramHost host(device::Profile::pocket_pc(5), false);
    StoreRecorder recorder;
    os::ContactManager manager(recorder);
    ASSERT_EQ(ProgramHost::tool(L"contact add FirstName=Anna"), 0u);
    EXPECT_FALSE(manager.make_call(L"+4930123"));
    EXPECT_TRUE(manager.show_contact(1)) << "the display does not need the chooser";
    EXPECT_EQ(device::read_journal(), Texts{L"display contact 1"});
}
