/*
 * Checks how the list of search results is rebuilt and searched. The document is filled through
 * its own event handlers, a rule picks entries, and a result holds the entry's index with the
 * highlighted spans, so a name is reached from row to result to entry. A selection goes in as a
 * row of the old results and comes back as a row of the new ones, or -1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Document.h"
#include "support/ProgramHost.h"
#include "MatchRule.h"
#include "SearchResults.h"

namespace {

class RebuildTest : public testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* name : {L"Anna", L"Anton", L"Bea", L"Ben", L"Carl"}) {
            Contact c;
            c.id = ++last_id;
            c.firstname = name;
            document.on_contact_created(store, c);
        }
        CallRecord r;
        r.name = L"ben call";
        r.number = L"1";
        document.on_call(call_log, r);
        // Rows now: ben call, Anna, Anton, Bea, Ben, Carl.
    }

    // The names of the listed entries.
    std::vector<std::wstring> listed() const {
        std::vector<std::wstring> out;
        for (const FilterResult& r : document.results) out.push_back(document.entries[r.index].display_name);
        return out;
    }
    // document.results is both input and output: it still has to hold the earlier list when the
    // call starts, as selected_row points into it.
    int rebuild(const std::wstring& text, int selected_row) {
        return rebuild_results(document.entries, SubstringRule(text), selected_row, document.results);
    }
    int row_of(const std::wstring& name) const {
        for (std::size_t row = 0; row < document.results.size(); ++row)
            if (document.entries[document.results[row].index].display_name == name) return static_cast<int>(row);
        return -1;
    }

    int last_id = 0;
    ProgramHost host;
    Document document;
    os::ContactManager& store = document.contact_manager;
    CallLog& call_log = document.call_log;
};

TEST_F(RebuildTest, ListsMatchesInListOrderWithTheirSpans) {
    EXPECT_EQ(rebuild(L"", -1), -1);
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"ben call", L"Anna", L"Anton", L"Bea", L"Ben", L"Carl"}));
    EXPECT_TRUE(document.results[0].spans.empty());

    rebuild(L"BE", -1);
    EXPECT_EQ(listed(), (std::vector<std::wstring>{L"ben call", L"Bea", L"Ben"}));
    EXPECT_EQ(document.results[0].index, 0);
    EXPECT_EQ(document.results[0].spans, (Spans{{0, 2}})) << "a call's name is upper-cased for the rule";
    // Row and entry differ: Ben is on row 2 of the results but is entry 4 of the document.
    EXPECT_EQ(document.results[2].index, 4);
    EXPECT_EQ(document.results[2].spans, (Spans{{0, 2}}));
}

TEST_F(RebuildTest, SelectionFollowsTheSelectedEntry) {
    struct Case {
        const wchar_t* before;
        const wchar_t* selected;  // null: no row selected
        const wchar_t* after;
        const wchar_t* expected;  // null: no row to select
    } cases[] = {
        {L"", L"Bea", L"B", L"Bea"},        // still listed: stays
        {L"", L"Anton", L"BE", L"Bea"},     // gone: the next listed behind it
        {L"", L"Carl", L"A", L"Anton"},     // none behind it: the last listed
        {L"", L"Bea", L"X", nullptr},       // nothing listed
        {L"", nullptr, L"B", nullptr},      // nothing was selected
        {L"A", L"Anna", L"", L"Anna"},      // the list grows around it
    };
    // Traced by entry: Anton is 2 and BE lists 0, 3 and 4, so the choice moves on to 3, Bea. Carl
    // is 5 and A lists 1 and 2, so it falls back to 2, Anton.
    for (const Case& c : cases) {
        rebuild(c.before, -1);
        int selected = c.selected ? row_of(c.selected) : -1;
        int row = rebuild(c.after, selected);
        std::wstring got = row >= 0 ? document.entries[document.results[row].index].display_name : L"(none)";
        EXPECT_EQ(got, c.expected ? c.expected : L"(none)")
            << testing::PrintToString(std::wstring(c.after)) << " after selecting "
            << testing::PrintToString(std::wstring(c.selected ? c.selected : L"nothing"));
    }
}

TEST_F(RebuildTest, SelectedRowOutsideTheResultsSelectsNothing) {
    rebuild(L"B", -1);
    // B lists three entries on rows 0 to 2, so the size, 3, is the first row outside.
    EXPECT_EQ(rebuild(L"B", static_cast<int>(document.results.size())), -1);
}

// The selection follows the position: after the list changed, the row
// stays with whatever entry now holds the selected entry's position.
TEST_F(RebuildTest, SelectionKeepsThePositionWhenTheListChanged) {
    rebuild(L"", -1);
    int selected = row_of(L"Anton");
    CallRecord r;
    r.name = L"newer call";
    r.number = L"2";
    document.on_call(call_log, r);
    // Anton was entry 2. The new call goes in ahead of the contacts and moves them down by one, so
    // entry 2 is now Anna.
    int row = rebuild(L"", selected);
    EXPECT_EQ(document.entries[document.results[row].index].display_name, L"Anna");
}

TEST(PrefixRange, FindsTheRowsThatBeginWithTheText) {
    ProgramHost host;
    Document document;
    os::ContactManager& store = document.contact_manager;
    int id = 0;
    for (const wchar_t* name : {L"Ann", L"anna", L"Anna B", L"Bob", L"Bobby"}) {
        Contact c;
        c.id = ++id;
        c.firstname = name;
        document.on_contact_created(store, c);
    }
    // The empty prefix lists the contacts in full, in name order, and the ranges below are rows of
    // that list.
    rebuild_results(document.entries, PrefixRule(L""), -1, document.results);
    ASSERT_EQ(document.results.size(), 5u);

    // The rows from first up to but not including end begin with the text, and those before
    // exact_end equal it: ANNA gives 1, 3 and 2. Without a match the three are the same row, the
    // place where the text would be sorted in: AZ gives 3, ahead of Bob.
    struct Case {
        const wchar_t* text;
        int first, end, exact_end;
    } cases[] = {
        {L"", 0, 5, 0},
        {L"ANN", 0, 3, 1},
        {L"ANNA", 1, 3, 2},
        {L"ANNA B", 2, 3, 3},
        {L"BO", 3, 5, 3},
        {L"BOBBY", 4, 5, 5},
        {L"BOBBYS", 5, 5, 5},
        {L"AB", 0, 0, 0},
        {L"AZ", 3, 3, 3},
        {L"C", 5, 5, 5},
    };
    for (const Case& c : cases) {
        PrefixRange range = find_prefix_range(document.entries, document.results, c.text);
        EXPECT_EQ(range.first, c.first) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(range.end, c.end) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(range.exact_end, c.exact_end) << testing::PrintToString(std::wstring(c.text));
    }
}

}
