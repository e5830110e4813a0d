#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PanelActions.h"
#include "app/ActionsFixture.h"
#include "dialogs/FormMessage.h"
#include "skinner/pictures/PictureRep.h"
#include "toolkit/FormFixture.h"

using actions_test::ActionsTest;
using actions_test::WhileModal;

namespace {

// One list row reduced to what the tests compare. The types used below are 0 for an e-mail
// address, 1 for a call, 2 for an SMS, 3 for a web page, 4 for editing and 5 for deleting.
struct Row {
    int type;
    std::wstring text;
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Row's namespace;
// without it a failed comparison would print raw bytes.
void PrintTo(const Row& row, std::ostream* out) { *out << row.type << " " << testing::PrintToString(row.text); }

// Starts with no number, address or web page, so a test gets rows just for the fields it fills in.
// A test about a call has to change the group afterwards.
ContactEntry entry(const wchar_t* kind, int id) {
    ContactEntry e;
    e.kind = kind;
    e.id = id;
    e.group = ContactEntry::contact;
    e.display_name = L"Anna Berg";
    return e;
}

class PanelActionsTest : public ActionsTest {
protected:
    void SetUp() override {
        // The base comes first: it loads the test's skin into the document, and the Main form is
        // built from that skin.
        ActionsTest::SetUp();
        main = std::make_unique<skinner::Form>(nullptr, &document.settings.main_skin, L"Main");
        panel = std::make_unique<PanelActions>(main.get());
    }
    void TearDown() override {
        // The panel was built on the form's raw pointer, so it goes before the form.
        panel.reset();
        main.reset();
    }
    std::vector<Row> rows() {
        std::vector<Row> out;
        for (const ContactItem& item : panel->get_list().items()) out.push_back({item.type, item.text});
        return out;
    }
    // Shows the entry, selects the row and carries it out.
    void run(const ContactEntry& e, int row) {
        panel->show_contact(e);
        // show_contact puts the selection back on row 0, so the wanted row is selected after it.
        panel->get_list().set_selected_row(row);
        panel->execute_action();
    }

    std::unique_ptr<skinner::Form> main;
    std::unique_ptr<PanelActions> panel;
};

// Rows come in a fixed order: numbers to call, the SMS, e-mail addresses, web page, edit, delete.
// The entry with every kind of field gives 6 + 1 + 2 + 1 + 1 + 1 = 12 rows; its empty email2
// leaves no gap.
TEST_F(PanelActionsTest, RowsFollowTheEntrysFieldsAndKind) {
    ContactEntry mobile_only = entry(L"Outlook", 7);
    mobile_only.mobile_phone = L"+4930";
    ContactEntry mobile_home = entry(L"SIM", SIM::sim_id_base + 2);
    mobile_home.mobile_phone = L"+4930";
    mobile_home.home_phone = L"+4931";
    ContactEntry everything = entry(L"Outlook", 8);
    everything.mobile_phone = L"m";
    everything.business_phone = L"b";
    everything.business2_phone = L"b2";
    everything.home_phone = L"h";
    everything.home2_phone = L"h2";
    everything.radio_phone = L"r";
    everything.email1 = L"a@x.org";
    everything.email3 = L"c@x.org";
    everything.web_page = L"http://x.org/";
    // A logged call is no stored contact, so it gets neither an edit nor a delete row, and its
    // date adds no row either.
    ContactEntry call = entry(L"Missed", 0);
    call.group = ContactEntry::call;
    call.mobile_phone = L"0123456";
    call.date_time = L"18.12.2026 10:00";
    // No kind and id 0 stand for a number that is stored nowhere; it too can be called and written
    // to but not edited or deleted.
    ContactEntry typed = entry(L"", 0);
    typed.mobile_phone = L"555";
    // An SMS row needs the mobile number; a lone business number can just be called.
    ContactEntry only_business = entry(L"Outlook", 9);
    only_business.business2_phone = L"+4940";

    const struct {
        const char* what;
        ContactEntry e;
        std::vector<Row> rows;
        // What show_contact returns: the number when the entry has exactly one, and an empty text
        // when there are several to choose from, as with +4930 and +4931.
        std::wstring number;
    } cases[] = {
        {"a mobile number alone", mobile_only,
         {{1, L"+4930"}, {2, L"+4930"}, {4, L"Edit contact"}, {5, L"Delete contact"}}, L"+4930"},
        {"mobile and home on the SIM", mobile_home,
         {{1, L"+4930"}, {1, L"+4931"}, {2, L"+4930"}, {4, L"Edit SIM contact"}, {5, L"Delete contact"}}, L""},
        {"every field",
         everything,
         {{1, L"m"}, {1, L"b"}, {1, L"b2"}, {1, L"h"}, {1, L"h2"}, {1, L"r"}, {2, L"m"}, {0, L"a@x.org"}, {0, L"c@x.org"},
          {3, L"http://x.org/"}, {4, L"Edit contact"}, {5, L"Delete contact"}},
         L""},
        {"a call", call, {{1, L"0123456"}, {2, L"0123456"}}, L"0123456"},
        {"a typed number", typed, {{1, L"555"}, {2, L"555"}}, L"555"},
        {"one business number, no mobile", only_business,
         {{1, L"+4940"}, {4, L"Edit contact"}, {5, L"Delete contact"}}, L"+4940"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(panel->show_contact(c.e), c.number);
        std::vector<Row> expected = c.rows;
        // Without the English file beside the test the keys stand for themselves.
        if (document.settings.main_skin.translate(L"ManageContact") == L"ManageContact") {
            // The keys are easy to mix up: ManageContact labels the edit row of a store contact,
            // while EditContact labels that of a SIM entry.
            for (Row& row : expected) {
                if (row.text == L"Edit contact") row.text = L"ManageContact";
                if (row.text == L"Edit SIM contact") row.text = L"EditContact";
                if (row.text == L"Delete contact") row.text = L"DeleteContact";
            }
        }
        EXPECT_EQ(rows(), expected);
        // One panel serves all the cases, so this also shows that a new entry does not inherit an
        // earlier selection or row count.
        EXPECT_EQ(panel->get_list().get_selected_row(), 0);
        EXPECT_EQ(panel->get_list().get_row_count(), static_cast<int>(expected.size()));
    }
}

// The test's skin gives the list a RadioPhone picture and no other icon. The phone icons then
// share that very picture object, which the pointer comparison proves, while the mail icon stays
// empty.
TEST_F(PanelActionsTest, IconsFallBackToTheRadioPicture) {
    const ActionsGrid& list = panel->get_list();
    // Checked first, because with no radio picture the comparisons below would hold between null
    // pointers.
    ASSERT_NE(list.radio_phone.rep(), nullptr);
    EXPECT_EQ(list.mobile_phone.rep(), list.radio_phone.rep());
    EXPECT_EQ(list.home_phone.rep(), list.radio_phone.rep());
    EXPECT_EQ(list.business_phone.rep(), list.radio_phone.rep());
    EXPECT_EQ(list.mail.rep(), nullptr);
}

// The icon cell is one and a half rows wide (30 pixels for rows of 20); the
// mobile number's row shows the radio picture, the SMS row, which has none,
// only the row's own look.
TEST_F(PanelActionsTest, RowsPaintTheirIconsInTheFirstColumn) {
    ContactEntry e = entry(L"Outlook", 7);
    e.mobile_phone = L"+4930";
    panel->show_contact(e);
    ShowWindow(main->get_window(), SW_SHOW);
    main->invalidate_all();
    EXPECT_EQ(panel->get_list().get_column_bounds().at(1), 30);
    const form_test::BackBuffer pixels(*main);
    ASSERT_TRUE(pixels.valid());
    // The list starts at y 40 with rows 20 high, so the middles of the first two rows lie at 50
    // and 70. Across, 15 is the middle of the 30 pixel icon cell and 235 is near the right edge of
    // the 240 pixel list.
    const int row0 = 40 + 10, row1 = 40 + 30;
    // 0xFF0000 is the colour of red.bmp, the radio picture; 0x204060 is that of back.bmp, which
    // the skin uses for a normal row.
    EXPECT_EQ(pixels.pixel(15, row0), 0xFF0000u) << "the mobile row's icon";
    EXPECT_EQ(pixels.pixel(15, row1), 0x204060u) << "the SMS row has no icon";
    EXPECT_EQ(pixels.pixel(235, row0), 0x204060u) << "the text cell's look";
}

TEST_F(PanelActionsTest, EachActionEndsInTheJournalWithItsCommandLine) {
    ContactEntry anna = entry(L"Outlook", 0);
    anna.mobile_phone = L"+49 30 1234";
    anna.email1 = L"anna@example.org";
    anna.web_page = L"http://example.org/anna";
    // The edit action needs a contact that really is in the store, and its journal line carries
    // the id given out here.
    anna.id = document.contact_manager.create_contact(anna);
    ASSERT_GT(anna.id, 0);
    // With one number, one address and a web page, rows 0 to 4 are call, SMS, e-mail, web page and
    // edit. Row 5 would delete the contact and is left alone.
    run(anna, 0);  // call
    run(anna, 1);  // SMS
    run(anna, 2);  // e-mail
    run(anna, 3);  // web page
    run(anna, 4);  // edit: the system's own display
    const std::vector<std::wstring> lines = journal(5);
    const std::vector<std::wstring> expected = {
        L"call +49 30 1234",
        L"start \\Windows\\Tmail.exe -service \"SMS\" -to \"+49 30 1234\"",
        L"start \\Windows\\Tmail.exe \"mailto:anna@example.org\"",
        L"start \\Windows\\iexplore.exe \"http://example.org/anna\"",
        L"display contact " + std::to_wstring(anna.id),
    };
    std::vector<std::wstring> got = lines;
    std::sort(got.begin(), got.end());
    std::vector<std::wstring> want = expected;
    std::sort(want.begin(), want.end());
    // The started programs write their lines themselves, in the order they run.
    EXPECT_EQ(got, want);
}

// Covers both ways to have nothing to carry out: no selected row, and a selected row 0 in a list
// whose items are gone.
TEST_F(PanelActionsTest, NoRowSelectedDoesNothing) {
    ContactEntry typed = entry(L"", 0);
    typed.mobile_phone = L"555";
    panel->show_contact(typed);
    panel->get_list().set_selected_row(-1);
    panel->execute_action();
    panel->get_list().items().clear();
    panel->get_list().set_selected_row(0);
    panel->execute_action();
    // Nothing should arrive, so this waits the full half second to give a wrongly started program
    // time to write its line.
    EXPECT_TRUE(journal(1, 500).empty());
}

// An address with a fault yields an empty command line. A tab counts as a control character and
// not as a blank, and a dash is refused at the front only. The address ending in one backslash
// gets it doubled, since a single one would escape the closing quotation mark.
TEST(MailCommandLine, RefusesWhatWouldAddArgumentsAndQuotesTheRest) {
    const struct {
        std::wstring address;
        MailAddressFault fault;
        std::wstring command_line;
    } cases[] = {
        {L"anna@example.org", MailAddressFault::none, L"\"mailto:anna@example.org\""},
        {L"a\"b@x.org", MailAddressFault::quotation_mark, L""},
        {L"a b@x.org", MailAddressFault::blank, L""},
        {L"a\tb@x.org", MailAddressFault::control_character, L""},
        {L"ab@x.org\n", MailAddressFault::control_character, L""},
        {std::wstring(L"a\x7f@x.org"), MailAddressFault::control_character, L""},
        {L"-to@x.org", MailAddressFault::leading_dash, L""},
        {L"", MailAddressFault::empty, L""},
        {L"odd\\", MailAddressFault::none, L"\"mailto:odd\\\\\""},
        {L"a-b@x.org", MailAddressFault::none, L"\"mailto:a-b@x.org\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mail_address_fault(c.address), c.fault) << testing::PrintToString(c.address);
        EXPECT_EQ(mail_command_line(c.address), c.command_line) << testing::PrintToString(c.address);
    }
}

TEST(MailCommandLine, BlanksAroundAnAddressAreTrimmed) {
    const struct {
        std::wstring text;
        std::wstring trimmed;
    } cases[] = {
        {L"  anna@example.org \t", L"anna@example.org"},
        {L"\r\nanna@example.org\r\n", L"anna@example.org"},
        {L"a b@x.org", L"a b@x.org"},
        {L"   ", L""},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(trim_blanks(c.text), c.trimmed) << testing::PrintToString(c.text);
}

// An address refused even once trimmed starts nothing and says why; one
// with blanks around it is sent without them.
TEST_F(PanelActionsTest, AnAddressThatCouldAddArgumentsStartsNothingAndSaysWhy) {
    // With no number and no stored contact behind it, the entry's rows are just its three
    // addresses, at 0, 1 and 2.
    ContactEntry mallory = entry(L"", 0);
    mallory.email1 = L"x@y.org\" -attach \"secret";
    mallory.email2 = L"  ok@y.org ";
    // The dash becomes the first character only once the blank is trimmed, so the check has to
    // come after the trimming.
    mallory.email3 = L" -x@y.org";
    std::vector<std::wstring> notices;
    // Two copies of one step, for the two refused addresses. A third notice would find no step
    // left and stay open.
    WhileModal answers(std::vector<WhileModal::Step>(2, [&](skinner::Form& form) {
        notices.push_back(actions_test::message_of(form, document));
        actions_test::tap(form, L"btnOk");
    }));
    run(mallory, 0);
    run(mallory, 1);
    run(mallory, 2);
    EXPECT_TRUE(answers.done());
    EXPECT_EQ(notices, (std::vector<std::wstring>{L"MailRefusedTitle: MailAddressQuote",
                                                  L"MailRefusedTitle: MailAddressDash"}));
    // Only the second address starts the messaging program.
    EXPECT_EQ(journal(2, 1500), (std::vector<std::wstring>{L"start \\Windows\\Tmail.exe \"mailto:ok@y.org\""}));
}

TEST_F(PanelActionsTest, DeleteAsksAndOnlyYesDeletes) {
    ContactEntry anna = entry(L"Outlook", 0);
    anna.mobile_phone = L"+4930";
    anna.id = document.contact_manager.create_contact(anna);
    ASSERT_GT(anna.id, 0);
    // A single mobile number gives call, SMS, edit and delete, so delete is row 3.
    const int delete_row = 3;
    {
        std::wstring caption;
        WhileModal answer({[&](skinner::Form& form) {
            // Tells the question apart from other forms by its skin: message forms use the dialogs
            // skin, the panel's form the main skin.
            caption = form.get_properties() == &document.settings.dialogs_skin ? L"dialogs" : L"other";
            actions_test::tap(form, L"btnNo");
        }});
        run(anna, delete_row);
        EXPECT_TRUE(answer.done());
        EXPECT_EQ(caption, L"dialogs");
    }
    EXPECT_GT(document.contact_manager.get_contact(anna.id).id, 0) << "still in the store";
    {
        // The first WhileModal has ended with its block; there is one slot for the running
        // instance, and its destructor empties that slot.
        WhileModal answer({[&](skinner::Form& form) { actions_test::tap(form, L"btnYes"); }});
        run(anna, delete_row);
        EXPECT_TRUE(answer.done());
    }
    // An id of 0 or less is how get_contact reports that the contact does not exist.
    EXPECT_LE(document.contact_manager.get_contact(anna.id).id, 0) << "gone from the store";
}

TEST_F(PanelActionsTest, DeletingASIMEntryReachesTheCard) {
    ASSERT_EQ(ProgramHost::tool(L"sim set 4 +4930 Bob"), 0u);
    ContactEntry bob = entry(L"SIM", SIM::sim_id_base + 4);
    // A SIM entry's id is the base plus its place on the card, so this names place 4, which the
    // tool has just filled.
    bob.firstname = L"Bob";
    bob.mobile_phone = L"+4930";
    WhileModal answer({[&](skinner::Form& form) { actions_test::tap(form, L"btnYes"); }});
    run(bob, 3);
    EXPECT_TRUE(answer.done());
    EXPECT_EQ(card().entries.count(4), 0u);
}

// A delete the store or the card refuses, absent or without the entry,
// says so in a notice; the entry stays where it was.
TEST_F(PanelActionsTest, ADeleteTheSourceRefusesSaysWhyAndKeepsTheEntry) {
    ASSERT_EQ(ProgramHost::tool(L"sim set 4 +4930 Bob"), 0u);
    ContactEntry anna = entry(L"Outlook", 0);
    anna.mobile_phone = L"+4931";
    anna.id = document.contact_manager.create_contact(anna);
    ASSERT_GT(anna.id, 0);
    ContactEntry bob = entry(L"SIM", SIM::sim_id_base + 4);
    bob.mobile_phone = L"+4930";
    ContactEntry not_in_store = anna;
    not_in_store.id = anna.id + 100;
    ContactEntry empty_place = bob;
    empty_place.id = SIM::sim_id_base + 5;
    const std::wstring store_refused = L"DeleteContactTitle: StoreDeleteFailedText";
    const std::wstring card_refused = L"DeleteContactTitle: SIMDeleteFailedText";
    const struct {
        const char* name;
        const wchar_t* before;
        const wchar_t* after;
        const ContactEntry& shown;
        const std::wstring& notice;
    } cases[] = {
        {"store absent", L"store absent", L"store present", anna, store_refused},
        {"not in the store", nullptr, nullptr, not_in_store, store_refused},
        {"card absent", L"sim absent", L"sim present", bob, card_refused},
        {"an empty place", nullptr, nullptr, empty_place, card_refused},
    };
    for (const auto& c : cases) {
        if (c.before) {
            ASSERT_EQ(ProgramHost::tool(c.before), 0u) << c.name;
        }
        std::wstring notice;
        WhileModal answers({[](skinner::Form& form) { actions_test::tap(form, L"btnYes"); },
                            [&](skinner::Form& form) {
                                notice = actions_test::message_of(form, document);
                                actions_test::tap(form, L"btnOk");
                            }});
        run(c.shown, 3);
        EXPECT_TRUE(answers.done()) << c.name;
        EXPECT_EQ(notice, c.notice) << c.name;
        if (c.after) {
            ASSERT_EQ(ProgramHost::tool(c.after), 0u) << c.name;
        }
    }
    EXPECT_GT(document.contact_manager.get_contact(anna.id).id, 0) << "still in the store";
    EXPECT_EQ(card().entries.count(4), 1u) << "still on the card";
}

// The title of the contact shown follows the name the list gives it anew,
// as a change of the language or of the name order does; an entry the
// list does not hold, such as a typed number, keeps its own.
TEST_F(PanelActionsTest, TheTitleFollowsTheListedName) {
    struct Naming : ContactNaming {
        std::wstring unnamed = L"(Ohne Namen)";
        bool first_last() const override { return true; }
        std::wstring unnamed_text() const override { return unnamed; }
    } naming;
    document.set_naming(&naming);
    Contact web;
    web.id = 41;
    web.web_page = L"http://example.org/";
    document.on_contact_created(document.contact_manager, web);
    ASSERT_EQ(document.entries.size(), 1u);
    panel->show_contact(document.entries[0]);
    auto* title = dynamic_cast<skinner::ControlFrame*>(&actions_test::in_panel(*panel, L"frmTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_text(), L"(Ohne Namen)");

    naming.unnamed = L"(No name)";
    document.resort();
    panel->follow_listed_name();
    EXPECT_EQ(title->get_text(), L"(No name)");
    EXPECT_EQ(panel->get_contact().display_name, L"(No name)");

    ContactEntry typed = entry(L"", 0);
    typed.display_name = L"555";
    typed.mobile_phone = L"555";
    panel->show_contact(typed);
    panel->follow_listed_name();
    EXPECT_EQ(title->get_text(), L"555");
    document.set_naming(&document.settings);
}

TEST_F(ActionsTest, MessageFormAnswersWithTheButtonThatClosedIt) {
    skinner::Form parent(nullptr, &document.settings.main_skin, L"Main");
    {
        FormMessage message(&parent, &document.settings.dialogs_skin, L"Caption", L"Text", L"MessageYesNo");
        // The caption is a button too. The second step can run on this form only if the tap on the
        // caption left it open.
        WhileModal steps({[](skinner::Form& form) { actions_test::tap(form, L"btnCaption"); },
                          [](skinner::Form& form) { actions_test::tap(form, L"btnNo"); }});
        EXPECT_EQ(message.show_modal(), L"btnNo");
        EXPECT_TRUE(steps.done()) << "the caption did not close it";
        // The modal loop has ended, but the form object still lives, so its controls can be read.
        auto* caption = dynamic_cast<skinner::ControlButtonBase*>(message.find_control(L"btnCaption"));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->get_text(), L"Caption");
    }
    {
        FormMessage message(&parent, &document.settings.dialogs_skin, L"Caption", L"Text", L"MessageYesNo");
        // Posted and not sent, so the form closes from its message loop after the step has
        // returned. Closing without a button gives an empty answer.
        WhileModal steps({[](skinner::Form& form) { PostMessageW(form.get_window(), WM_CLOSE, 0, 0); }});
        EXPECT_EQ(message.show_modal(), L"");
    }
}

}
