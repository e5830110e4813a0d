#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Document.h"
#include "support/ProgramHost.h"
#include "support/HintJournal.h"

namespace {

// The id must be set for the contact to join the list: the document drops contacts without one,
// and later changes find their entry by id and source.
Contact person(int id, const std::wstring& first, const std::wstring& last = L"", const std::wstring& company = L"",
               const std::wstring& mobile = L"") {
    Contact c;
    c.id = id;
    c.firstname = first;
    c.lastname = last;
    c.company = company;
    c.mobile_phone = mobile;
    return c;
}

// The time stays at its default, since the place of a call in the list comes from the order of
// delivery and not from its time.
CallRecord call(const std::wstring& name, const std::wstring& number, const std::wstring& status = L"Incoming") {
    CallRecord r;
    r.name = name;
    r.number = number;
    r.status = status;
    return r;
}

// Lets a test change the name order or the unnamed text while the document already uses the
// object; the entries follow at the next resort().
struct FixedNaming : ContactNaming {
    bool first = true;
    std::wstring unnamed = L"(no name)";
    bool first_last() const override { return first; }
    std::wstring unnamed_text() const override { return unnamed; }
};

class DocumentTest : public testing::Test {
protected:
    using Hints = std::vector<std::string>;

    std::vector<std::wstring> names() const {
        std::vector<std::wstring> out;
        for (const ContactEntry& e : document.entries) out.push_back(e.display_name);
        return out;
    }
    void add_outlook(const Contact& c) { document.on_contact_created(store, c); }
    void add_sim(const Contact& c) { document.on_sim_contact_added(sim, c); }
    void deliver(const CallRecord& r) { document.on_call(call_log, r); }

    // Declared first, so that it is in place before the document and its sources are built, and
    // outlives them.
    ProgramHost host;
    Document document;
    HintJournal journal;
    // These references are bound to members of document, so they must stay declared after it.
    os::ContactManager& store = document.contact_manager;
    SIM& sim = document.sim;
    CallLog& call_log = document.call_log;
};

// The names come first, in the order first_last picks, with the company in brackets behind them if
// with_company is set. Without a name the company stands alone, still in brackets, whatever
// with_company says. The mobile number stands in where names and company are all empty, and is
// left out once there is a name. A missing half leaves no stray space, and with nothing to show
// the result is empty, so the caller has to supply a text.
TEST(ContactFormatName, JoinsNameCompanyOrNumber) {
    struct Case {
        const wchar_t *first, *last, *company, *mobile;
        bool first_last, with_company;
        const wchar_t* expected;
    } cases[] = {
        {L"Anna", L"Berg", L"Acme", L"", true, true, L"Anna Berg (Acme)"},
        {L"Anna", L"Berg", L"Acme", L"", false, true, L"Berg Anna (Acme)"},
        {L"Anna", L"Berg", L"Acme", L"", true, false, L"Anna Berg"},
        {L"", L"", L"Acme", L"", true, false, L"(Acme)"},
        {L"", L"", L"Acme", L"", true, true, L"(Acme)"},
        {L"", L"Berg", L"", L"", true, true, L"Berg"},
        {L"Anna", L"", L"", L"", false, true, L"Anna"},
        {L"", L"", L"", L"+4912345", true, true, L"+4912345"},
        {L"Anna", L"", L"", L"+4912345", true, true, L"Anna"},
        {L"", L"", L"", L"", true, true, L""},
    };
    for (const Case& c : cases) {
        Contact contact = person(1, c.first, c.last, c.company, c.mobile);
        EXPECT_EQ(contact.format_name(c.first_last, c.with_company), c.expected)
            << "first " << testing::PrintToString(std::wstring(c.first)) << " last " << testing::PrintToString(std::wstring(c.last));
    }
}

// The call stands on top although it came fourth. Contacts compare by their upper-case key, so
// small letters do not move zoe or anna away from Bob. ÉMILE follows ZOE because É, with code 201,
// lies above Z with 90: the order goes by character code and not by a dictionary's rules.
TEST_F(DocumentTest, ContactsSortByUpperCaseNameAfterCalls) {
    add_outlook(person(1, L"zoe"));
    add_sim(person(1000000001, L"Émile"));
    add_outlook(person(2, L"Bob", L"", L"Work"));
    deliver(call(L"Anna", L"111"));
    add_outlook(person(3, L"anna", L"berg"));

    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Anna", L"anna berg", L"Bob (Work)", L"zoe", L"Émile"}));
    const ContactEntry& emile = document.entries[4];
    EXPECT_EQ(emile.sort_key, L"ÉMILE");
    EXPECT_EQ(emile.kind, L"SIM");
    EXPECT_EQ(emile.group, ContactEntry::contact);
    EXPECT_EQ(document.entries[1].kind, L"Outlook");
    EXPECT_EQ(document.entries[1].sort_key, L"ANNA BERG");
}

// All three share the key ANNA, and a new entry goes in front of its equals: added as 1,
// 1000000003, 2, they stand as 2, 1000000003, 1.
TEST_F(DocumentTest, EqualNamesPutTheLaterAddedFirst) {
    add_outlook(person(1, L"Anna"));
    add_sim(person(1000000003, L"ANNA"));
    add_outlook(person(2, L"anna"));
    ASSERT_EQ(document.entries.size(), 3u);
    EXPECT_EQ(document.entries[0].id, 2);
    EXPECT_EQ(document.entries[1].id, 1000000003);
    EXPECT_EQ(document.entries[2].id, 1);
}

TEST_F(DocumentTest, UnnamedContactTakesTheNamingText) {
    add_outlook(person(1, L""));
    EXPECT_EQ(document.entries[0].display_name, L"ContactUnnamed") << "an untranslated key shows itself";

    FixedNaming naming;
    // The entry got its name when it was added; resort() names it again through the new object and
    // makes the sort key anew along with it.
    document.set_naming(&naming);
    document.resort();
    EXPECT_EQ(document.entries[0].display_name, L"(no name)");
    EXPECT_EQ(document.entries[0].sort_key, L"(NO NAME)");
}

TEST_F(DocumentTest, ResortFollowsTheNameOrder) {
    FixedNaming naming;
    document.set_naming(&naming);
    add_outlook(person(1, L"Anna", L"Zorn", L"Acme"));
    add_outlook(person(2, L"Zeno", L"Berg"));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Anna Zorn (Acme)", L"Zeno Berg"}));

    // Turning the names round also turns the list round: ANNA ZORN stood before ZENO BERG, and now
    // BERG ZENO stands before ZORN ANNA.
    naming.first = false;
    // Drops the hints of the two additions, so that the check below sees just the one that
    // resort() sends.
    journal.take();
    document.resort();
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Berg Zeno", L"Zorn Anna (Acme)"}));
    EXPECT_EQ(journal.take(), (Hints{"c"}));
}

// A call is named once, when it is delivered; a resort names only contacts.
TEST_F(DocumentTest, ResortLeavesTheCallsAsTheyWere) {
    deliver(call(L"", L""));
    deliver(call(L"zed", L"1"));
    add_outlook(person(1, L"", L"", L"", L""));
    add_outlook(person(2, L"Anna"));

    FixedNaming naming;
    document.set_naming(&naming);
    document.resort();
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"zed", L"ContactUnnamed", L"(no name)", L"Anna"}));
    EXPECT_EQ(document.entries[0].sort_key, call_sort_key(0, 999998));
    EXPECT_EQ(document.entries[1].sort_key, call_sort_key(0, 999999));
}

TEST_F(DocumentTest, KeepsTheFiftyNewestCallsNewestFirst) {
    add_outlook(person(1, L"Anna"));
    for (int i = 0; i < 60; ++i) deliver(call(L"caller " + std::to_wstring(i), L"5550" + std::to_wstring(i)));

    ASSERT_EQ(document.entries.size(), 51u);
    EXPECT_EQ(document.entries[0].display_name, L"caller 59");
    EXPECT_EQ(document.entries[0].sort_key, call_sort_key(0, 999940));
    EXPECT_EQ(document.entries[49].display_name, L"caller 10");
    EXPECT_EQ(document.entries[50].display_name, L"Anna");

    deliver(call(L"caller 60", L"555060"));
    ASSERT_EQ(document.entries.size(), 51u);
    EXPECT_EQ(document.entries[0].display_name, L"caller 60");
    EXPECT_EQ(document.entries[49].display_name, L"caller 11");
}

TEST_F(DocumentTest, CallShowsNameElseNumberElseUnnamed) {
    deliver(call(L"Anna", L"111", L"Missed"));
    deliver(call(L"", L"222", L"7"));
    deliver(call(L"", L""));
    ASSERT_EQ(document.entries.size(), 3u);
    EXPECT_EQ(document.entries[0].display_name, L"ContactUnnamed");
    EXPECT_EQ(document.entries[1].display_name, L"222");
    EXPECT_EQ(document.entries[1].kind, L"7");
    EXPECT_EQ(document.entries[2].display_name, L"Anna");
    EXPECT_EQ(document.entries[2].kind, L"Missed");
    // A call keeps its number in mobile_phone and carries id 0, so code that tells calls from
    // contacts has to go by group.
    EXPECT_EQ(document.entries[2].mobile_phone, L"111");
    EXPECT_EQ(document.entries[2].id, 0);
    EXPECT_EQ(document.entries[2].group, ContactEntry::call);
}

// What the platform's own formatter gives for the user's locale.
std::wstring platform_date_time(const SYSTEMTIME& time) {
    wchar_t date[128] = {}, clock[64] = {};
    // Asks the platform instead of spelling out a text, so the comparison does not depend on the
    // locale of the machine.
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, date, 128);
    GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, clock, 64);
    return std::wstring(date) + L" " + clock;
}

TEST_F(DocumentTest, CallCarriesItsDateAndTimeText) {
    SYSTEMTIME when = {};
    when.wYear = 2006;
    when.wMonth = 12;
    when.wDay = 21;
    when.wHour = 15;
    when.wMinute = 30;
    // 45 occurs in no other part of this date and time, so finding it in the text would mean that
    // seconds are shown.
    when.wSecond = 45;
    CallRecord record = call(L"", L"");
    record.time = os::DateTime(when);
    deliver(record);
    const std::wstring text = document.entries[0].date_time;
    EXPECT_EQ(text, platform_date_time(record.time.system_time()));
    EXPECT_NE(text.find(L"2006"), std::wstring::npos) << testing::PrintToString(text);
    EXPECT_EQ(text.find(L"45"), std::wstring::npos) << "no seconds: " << testing::PrintToString(text);
}

// The comparison is with a list of one hint, so an operation that notified twice, say once for
// removing and once for inserting a changed contact, would fail.
TEST_F(DocumentTest, ListChangesNotifyContactsChanged) {
    add_outlook(person(1, L"Anna"));
    EXPECT_EQ(journal.take(), (Hints{"c"}));
    deliver(call(L"Bob", L"1"));
    EXPECT_EQ(journal.take(), (Hints{"c"}));
    document.on_contact_changed(store, person(1, L"Anne"));
    EXPECT_EQ(journal.take(), (Hints{"c"}));
    document.on_contact_deleted(store, 1);
    EXPECT_EQ(journal.take(), (Hints{"c"}));
}

TEST_F(DocumentTest, ChangeOrRemovalOfAnUnknownIdOnlyNotifies) {
    add_outlook(person(1, L"Anna"));
    journal.take();
    // An unknown id does not turn into a new entry, yet the change and the removal still send a
    // hint each, unlike the contacts without an id in ReportsWithoutIdAreDropped.
    document.on_contact_changed(store, person(9, L"Zed"));
    document.on_sim_contact_removed(sim, 1000000009);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Anna"}));
    EXPECT_EQ(journal.take(), (Hints{"c", "c"}));
}

TEST_F(DocumentTest, ChangedContactMovesToItsNewPlace) {
    add_outlook(person(1, L"Anna"));
    add_outlook(person(2, L"Bob"));
    add_sim(person(1000000000, L"Carl", L"", L"", L"0170"));
    Contact renamed = person(1, L"Dora");
    renamed.email1 = L"dora@example.org";
    // The entry moves to the place of its new key, DORA, behind CARL. The email shows that the
    // other fields are replaced too, not just the name.
    document.on_contact_changed(store, renamed);

    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Bob", L"Carl", L"Dora"}));
    EXPECT_EQ(document.entries[2].email1, L"dora@example.org");
    EXPECT_EQ(document.entries[2].kind, L"Outlook");
}

// A contact that cannot be read reaches the listener without an id; it must
// neither join the list nor overwrite a call, which also carries id 0.
TEST_F(DocumentTest, ReportsWithoutIdAreDropped) {
    deliver(call(L"Newest call", L"555"));
    add_outlook(person(1, L"Anna"));
    journal.take();

    document.on_contact_created(store, Contact());
    document.on_contact_changed(store, Contact());
    document.on_sim_contact_added(sim, Contact());
    document.on_sim_contact_changed(sim, Contact());

    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Newest call", L"Anna"}));
    EXPECT_EQ(document.entries[0].group, ContactEntry::call);
    // Not even a hint may go out: these reports stop before the list is touched.
    EXPECT_TRUE(journal.take().empty());
}

// A contacts-store object id may equal a SIM id (index plus 1000000000).
TEST_F(DocumentTest, SourcesWithEqualIdsStayApart) {
    // SIM index 5 gives this id, and the contact from the store is made to carry the same number.
    const int id = 1000000005;
    add_outlook(person(id, L"Outlook Anna"));
    add_sim(person(id, L"Sim Anna"));

    // Each report must look for id and source together. By id alone this one could rename the
    // Outlook entry, which stands first in the list.
    document.on_sim_contact_changed(sim, person(id, L"Sim Zora"));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Outlook Anna", L"Sim Zora"}));

    document.on_contact_changed(store, person(id, L"Outlook Bea"));
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Outlook Bea", L"Sim Zora"}));

    document.on_sim_contact_removed(sim, id);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Outlook Bea"}));
    EXPECT_EQ(document.entries[0].kind, L"Outlook");

    // Back under the shared id, so the deletion from the store has two candidates and must take
    // the Outlook one.
    add_sim(person(id, L"Sim Again"));
    document.on_contact_deleted(store, id);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"Sim Again"}));
}

TEST_F(DocumentTest, SearchTextOperationsAndTheirHints) {
    // The steps share one document, so each starts from the text that the step before left. The
    // hint is fr where erasing or clearing found the text already empty, as in the first two
    // steps, and where clear_filter gets true, even with ANNA still there. clear_filter(false) on
    // the text 2 gives a plain f, and so does set_filter with an empty text, although nothing
    // changes there.
    struct Step {
        void (*operation)(Document&);
        const wchar_t* text_after;
        const char* hint;
    } steps[] = {
        {[](Document& d) { d.erase_filter_char(); }, L"", "fr"},
        {[](Document& d) { d.clear_filter(false); }, L"", "fr"},
        {[](Document& d) { d.append_filter(L"2"); }, L"2", "f"},
        {[](Document& d) { d.append_filter(L"5"); }, L"25", "f"},
        {[](Document& d) { d.erase_filter_char(); }, L"2", "f"},
        {[](Document& d) { d.clear_filter(false); }, L"", "f"},
        {[](Document& d) { d.set_filter(L"ANNA"); }, L"ANNA", "f"},
        {[](Document& d) { d.clear_filter(true); }, L"", "fr"},
        {[](Document& d) { d.set_filter(L""); }, L"", "f"},
    };
    int number = 0;
    for (const Step& step : steps) {
        step.operation(document);
        EXPECT_EQ(document.filter_text(), step.text_after) << "step " << number;
        // Compared with a list of one, so fr has to arrive as a single hint and not as two.
        EXPECT_EQ(journal.take(), (Hints{step.hint})) << "step " << number;
        ++number;
    }
}

TEST_F(DocumentTest, RowSourceGivesTheListedNamesForEveryColumn) {
    add_outlook(person(1, L"Anna"));
    add_outlook(person(2, L"Bob"));
    // The result is set by hand, without a search. Its 1 is an index into entries, not an id, so
    // row 0 shows Bob, the second entry, whose id is 2. The pairs must come back from get_item
    // unchanged.
    document.results = {FilterResult{1, {{0, 1}, {2, 3}}}};

    skinner::ControlGridFilter::Filter& rows = document;
    EXPECT_EQ(rows.get_count(), 1);
    for (int column : {0, 1}) {
        // Fresh for each column, so that ranges left from the column before cannot pass for this
        // one's.
        std::vector<std::pair<int, int>> ranges;
        EXPECT_EQ(rows.get_item(column, 0, ranges), L"Bob");
        EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 1}, {2, 3}}));
    }
}

TEST_F(DocumentTest, FindsKeyboardsByExactName) {
    // Removes the keyboards that the document starts with, so the lookups below meet just these
    // two.
    document.keyboards.clear();
    document.keyboards.emplace_back(L"Latin 10", L"Smartphone T", std::vector<KeyMapping>{});
    document.keyboards.emplace_back(L"Cyrillic", L"T", std::vector<KeyMapping>{});
    ASSERT_NE(document.find_keyboard(L"Cyrillic"), nullptr);
    EXPECT_EQ(document.find_keyboard(L"Cyrillic")->panels(), L"T");
    // Upper and lower case count in the name, and a name that is not found gives a null pointer.
    EXPECT_EQ(document.find_keyboard(L"latin 10"), nullptr);
}

TEST(DocumentKeyboards, AreTheShippedLayouts) {
    ProgramHost host;
    Document document;
    std::vector<std::wstring> names;
    for (const Keyboard& keyboard : document.keyboards) names.push_back(keyboard.name());
    // Sorted first, so the test does not hang on the order in which the layouts were loaded.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Cyrillic", L"Latin 10"}));
    ASSERT_NE(document.find_keyboard(L"Latin 10"), nullptr);
    // Shows that the layout comes with its key mappings, letters beyond ASCII included, and not
    // just with its name.
    EXPECT_TRUE(document.find_keyboard(L"Latin 10")->key_matches(L'2', L'Ä'));
}

}
