#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "SIM.h"
#include "device/SimCard.h"
#include "support/DrivenTimers.h"
#include "support/MessageLoop.h"
#include "support/ProgramHost.h"

namespace {

// Writes down every report as "added 3 Anna +491", "changed ...", "removed 3",
// with the index on the card.
class SimRecorder : public SIM::Listener {
public:
    void on_sim_contact_added(SIM&, const Contact& c) override { add(L"added", c); }
    void on_sim_contact_changed(SIM&, const Contact& c) override { add(L"changed", c); }
    void on_sim_contact_removed(SIM&, int id) override {
        reports.push_back(L"removed " + std::to_wstring(id - SIM::sim_id_base));
    }
    // Apart from the entries' reports: "14/40", the lengths the card told late.
    void on_sim_lengths_known(SIM& sim) override {
        lengths_told.push_back(std::to_wstring(sim.max_name_length()) + L"/" + std::to_wstring(sim.max_number_length()));
    }
    // Serves the messages until there are that many reports.
    bool wait_for(std::size_t count, DWORD timeout_ms = 10000) {
        return MessageLoop::run_until([&] { return reports.size() >= count; }, timeout_ms);
    }
    std::vector<std::wstring> reports;
    std::vector<std::wstring> lengths_told;

private:
    void add(const wchar_t* what, const Contact& c) {
        reports.push_back(std::wstring(what) + L" " + std::to_wstring(c.id - SIM::sim_id_base) + L" " + c.firstname +
                          L" " + c.mobile_phone);
    }
};

using Texts = std::vector<std::wstring>;

std::vector<int> indices(const SIM& sim) {
    std::vector<int> out;
    for (const Contact& c : sim.contacts) out.push_back(c.id - SIM::sim_id_base);
    return out;
}

// A SIM built in a test body is destroyed before these members, so the recorder outlives the
// object that reports to it.
class SimTest : public testing::Test {
protected:
    // A failed ASSERT leaves just this helper: the failure is recorded, but the test that called
    // it runs on.
    void tool(const std::wstring& arguments) { ASSERT_EQ(ProgramHost::tool(arguments), 0u) << arguments; }
    ProgramHost host;
    SimRecorder recorder;
};

// Tests pass -1 as the id of a contact that has no place on the card yet, and sim_id_base plus the
// index for one that has.
Contact sim_contact(int id, const std::wstring& name, const std::wstring& number) {
    Contact c;
    c.id = id;
    c.firstname = name;
    c.mobile_phone = number;
    return c;
}

}

TEST_F(SimTest, ReadsTheCardsWholeIndexRangeAtStart) {
    const struct {
        const wchar_t* places;
        std::vector<int> filled;
    } cases[] = {
        {L"0 10", {0, 4, 7}},
        // A card counting from 1 keeps its last place too.
        {L"1 5", {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        tool(std::wstring(L"sim places ") + c.places);
        for (int index : c.filled) tool(L"sim set " + std::to_wstring(index) + L" +49" + std::to_wstring(index) + L" N");
        {
            // The SIM lives in a block of its own, so it is gone before the places are cleared;
            // otherwise the clearing could be reported and the last check would fail.
            SIM sim(recorder);
            EXPECT_EQ(indices(sim), c.filled) << c.places;
            EXPECT_EQ(sim.contacts.front().firstname, L"N");
            EXPECT_EQ(sim.max_name_length(), 14);
            EXPECT_EQ(sim.max_number_length(), 40);
        }
        for (int index : c.filled) tool(L"sim clear " + std::to_wstring(index));
    }
    EXPECT_TRUE(recorder.reports.empty()) << "the start-up read is the SIM's own";
}

TEST_F(SimTest, ReportsEachChangeOfTheCardInOrder) {
    SIM sim(recorder);
    const struct {
        const wchar_t* change;
        const wchar_t* report;
    } steps[] = {
        {L"sim set 2 +4930 Anna", L"added 2 Anna +4930"},
        {L"sim set 2 +4931 Anne", L"changed 2 Anne +4931"},
        {L"sim clear 2", L"removed 2"},
        {L"sim set 5 +4932 Bob", L"added 5 Bob +4932"},
    };
    Texts expected;
    for (const auto& step : steps) {
        tool(step.change);
        expected.push_back(step.report);
        // Waiting before the next step keeps two changes of place 2 from running together into a
        // single state.
        ASSERT_TRUE(recorder.wait_for(expected.size())) << step.change;
    }
    EXPECT_EQ(recorder.reports, expected);
    EXPECT_EQ(indices(sim), std::vector<int>{5});
}

TEST_F(SimTest, NothingTheCardHoldsLeavesTheListWhenItsPlacesGrow) {
    tool(L"sim places 0 10");
    tool(L"sim set 0 +4930 Anna");
    tool(L"sim set 1 +4931 Bob");
    SIM sim(recorder);
    const struct {
        const wchar_t* change;
        const wchar_t* report;  // null for a change the card does not report
    } steps[] = {
        {L"sim places 0 50", nullptr},
        // Reported at a place past those the card told at start.
        {L"sim set 30 +4933 Thirty", L"added 30 Thirty +4933"},
        {L"sim unindexed on", nullptr},
        // Read over the places told at start, the card's 3 entries would
        // be 2: Thirty stays.
        {L"sim set 1 +4932 Bea", L"changed 1 Bea +4932"},
        {L"sim places 0 60", nullptr},
        // Reported without index only: found once the places are asked again.
        {L"sim set 55 +4955 Late", L"added 55 Late +4955"},
        {L"sim clear 0", L"removed 0"},
    };
    Texts expected;
    for (const auto& step : steps) {
        tool(step.change);
        if (!step.report) continue;
        expected.push_back(step.report);
        ASSERT_TRUE(recorder.wait_for(expected.size())) << testing::PrintToString(std::wstring(step.change));
    }
    MessageLoop::run_for(200);
    EXPECT_EQ(recorder.reports, expected);
    EXPECT_EQ(indices(sim), (std::vector<int>{1, 30, 55}));
}

TEST_F(SimTest, ChangesBeyondTheReportsTheCardKeepsAreAllListed) {
    tool(L"sim places 0 400");
    tool(L"sim set 7 +4930 Anna");
    SIM sim(recorder);
    tool(L"sim import 300");
    ASSERT_TRUE(recorder.wait_for(300, 30000)) << recorder.reports.size() << " reports";
    std::vector<int> expected;
    for (int index = 0; index <= 300; ++index) expected.push_back(index);
    std::vector<int> listed = indices(sim);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, expected);
}

namespace {

// The status queries and reads the card still answers busy.
int busy_answers_left() {
    device::StateLock lock;
    return device::SimCard::load().busy;
}

// Moves the driven clock on in steps of 100 ms for that long: the times,
// from the start, at which the SIM asked the busy card.
std::vector<int> tries_within(DrivenTimers& timers, int ms) {
    std::vector<int> tries;
    int left = busy_answers_left();
    for (int elapsed = 100; elapsed <= ms; elapsed += 100) {
        timers.advance(100);
        const int now_left = busy_answers_left();
        if (now_left != left) tries.push_back(elapsed);
        left = now_left;
    }
    return tries;
}

}

TEST_F(SimTest, ACardThatDoesNotAnswerIsAskedEverLessOftenAndSoonAgainWhenItReports) {
    tool(L"sim busy 1000");
    DrivenTimers timers;
    SIM sim(recorder);
    EXPECT_EQ(busy_answers_left(), 999) << "the start-up read asked once";
    // Twice as long each time, up to half a minute.
    EXPECT_EQ(tries_within(timers, 125000),
              (std::vector<int>{500, 1500, 3500, 7500, 15500, 31500, 61500, 91500, 121500}));

    // A report of the card is tried at once, then soon again.
    tool(L"sim set 3 +4933 Zoe");
    ASSERT_TRUE(MessageLoop::run_until([] { return busy_answers_left() < 990; }, 10000));
    EXPECT_EQ(busy_answers_left(), 989);
    EXPECT_EQ(tries_within(timers, 4000), (std::vector<int>{500, 1500, 3500}));

    tool(L"sim busy 0");
    tries_within(timers, 8000);
    EXPECT_EQ(recorder.reports, Texts{L"added 3 Zoe +4933"});
    EXPECT_EQ(indices(sim), std::vector<int>{3});
}

TEST_F(SimTest, ACardPutInIsNoticedWithinHalfAMinuteHoweverLongItWasOut) {
    tool(L"sim set 0 +4930 Anna");
    tool(L"sim absent");
    DrivenTimers timers;
    SIM sim(recorder);
    for (int minute = 0; minute < 60; ++minute) timers.advance(60000);
    tool(L"sim present");
    int waited = 0;
    while (recorder.reports.empty() && waited < 60000) {
        timers.advance(500);
        waited += 500;
    }
    EXPECT_EQ(recorder.reports, Texts{L"added 0 Anna +4930"});
    EXPECT_LE(waited, 30000);
}

TEST_F(SimTest, ABusyCardLosesNoEntry) {
    tool(L"sim set 3 +4930 Anna");
    tool(L"sim busy 2");
    // The start-up read does not wait for the card: its entries come as
    // added ones when it answers.
    SIM sim(recorder);
    EXPECT_TRUE(sim.contacts.empty());
    ASSERT_TRUE(recorder.wait_for(1));
    EXPECT_EQ(recorder.reports, Texts{L"added 3 Anna +4930"});

    // Now it is the read of a changed entry that meets a busy card. The old entry stays known
    // meanwhile, so the late answer is reported as changed and not as added.
    tool(L"sim busy 1");
    tool(L"sim set 3 +4931 Anne");
    ASSERT_TRUE(recorder.wait_for(2));
    EXPECT_EQ(recorder.reports.back(), L"changed 3 Anne +4931");
    EXPECT_EQ(indices(sim), std::vector<int>{3});
}

TEST_F(SimTest, AReportWithoutIndexAppliesEveryDifference) {
    tool(L"sim set 0 +4930 Anna");
    tool(L"sim set 1 +4931 Bob");
    SIM sim(recorder);
    // From here a report does not name its place, so the SIM has to compare the card with its
    // contacts: from 0 and 1 to 0, 1 and 3, then 1 and 3, then 1 with a new number.
    tool(L"sim unindexed on");
    tool(L"sim set 3 +4933 Cleo");
    ASSERT_TRUE(recorder.wait_for(1));
    tool(L"sim clear 0");
    ASSERT_TRUE(recorder.wait_for(2));
    tool(L"sim set 1 +4934 Bea");
    ASSERT_TRUE(recorder.wait_for(3));
    EXPECT_EQ(recorder.reports, (Texts{L"added 3 Cleo +4933", L"removed 0", L"changed 1 Bea +4934"}));
    EXPECT_EQ(indices(sim), (std::vector<int>{1, 3}));
}

namespace {

// Stores an entry as the device tool does, but from this thread without
// serving its messages; then serves them from the moment the SIM's
// completion for the report is queued, so that the SIM has seen the change
// when it returns.
bool store_and_serve_report(int index, const std::wstring& number, const std::wstring& text) {
    device::change_sim_card([&](device::SimCard& card) {
        card.entries[index] = device::SimCard::Entry::dialled(number, text);
        card.report(true, index);
        return 0;
    });
    // No handles are passed, so WAIT_OBJECT_0 stands for a message having arrived, and a timeout
    // gives false. MWMO_INPUTAVAILABLE also counts a message that was already in the queue.
    if (MsgWaitForMultipleObjectsEx(0, nullptr, 10000, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE) != WAIT_OBJECT_0)
        return false;
    MessageLoop::dispatch_waiting([] { return false; });
    return true;
}

}

TEST_F(SimTest, AChangeTheCardDoesNotAnswerForRemovesNothingAndIsAppliedOnceItAnswers) {
    const struct {
        const wchar_t* fault;
        // Empty for a busy card, which answers after so many tries.
        const wchar_t* mend;
        bool unindexed;
    } cases[] = {
        {L"sim busy 3", L"", true},
        {L"sim absent", L"sim present", true},
        {L"sim busy 3", L"", false},
        {L"sim absent", L"sim present", false},
    };
    tool(L"sim set 0 +4930 Anna");
    tool(L"sim set 1 +4931 Bob");
    for (const auto& c : cases) {
        const std::string what = testing::PrintToString(std::wstring(c.fault)) + (c.unindexed ? " unindexed" : "");
        {
            // Hides the fixture's recorder, so that the reports of a case count from zero.
            SimRecorder recorder;
            SIM sim(recorder);
            // Both switches come after the start-up read, which has to see entries 0 and 1, and
            // before the change, whose report has to meet them.
            if (c.unindexed) tool(L"sim unindexed on");
            tool(c.fault);
            ASSERT_TRUE(store_and_serve_report(2, L"+4932", L"Cleo")) << what;
            // The SIM has handled the report by now, and no answer must not be taken for an empty
            // card: 0 and 1 stay, and 2 is not known yet.
            EXPECT_TRUE(recorder.reports.empty()) << what;
            EXPECT_EQ(indices(sim), (std::vector<int>{0, 1})) << what;
            if (*c.mend) tool(c.mend);
            ASSERT_TRUE(recorder.wait_for(1)) << what;
            EXPECT_EQ(recorder.reports, Texts{L"added 2 Cleo +4932"}) << what;
            EXPECT_EQ(indices(sim), (std::vector<int>{0, 1, 2})) << what;
        }
        tool(L"sim unindexed off");
        tool(L"sim clear 2");
    }
}

TEST_F(SimTest, ACardThatAnswersOnlyLaterBringsItsEntriesAndLimits) {
    tool(L"sim set 0 +4930 Anna");
    tool(L"sim absent");
    SIM sim(recorder);
    EXPECT_EQ(sim.max_name_length(), 0);
    tool(L"sim present");
    ASSERT_TRUE(recorder.wait_for(1));
    EXPECT_EQ(recorder.reports, Texts{L"added 0 Anna +4930"});
    EXPECT_EQ(sim.max_name_length(), 14);
    EXPECT_EQ(sim.max_number_length(), 40);
}

TEST_F(SimTest, WritesGiveTheCardsAnswer) {
    tool(L"sim set 0 +4930 Anna");
    SIM sim(recorder);
    EXPECT_EQ(sim.add_contact(sim_contact(-1, L"Bob", L"+4931")), 0);
    ASSERT_TRUE(recorder.wait_for(1));
    EXPECT_EQ(recorder.reports.back(), L"added 1 Bob +4931") << "at the first free place";

    EXPECT_TRUE(sim.change_contact(sim_contact(SIM::sim_id_base + 1, L"Bobby", L"0301")));
    ASSERT_TRUE(recorder.wait_for(2));
    EXPECT_EQ(recorder.reports.back(), L"changed 1 Bobby 0301");

    // The card takes 14 characters and 40 digits: the first name has 22, the second number 41, and
    // the last case fits both limits but has letters among its digits.
    const struct {
        const char* what;
        Contact contact;
    } refused[] = {
        {"a name longer than the card takes", sim_contact(-1, L"A name of twenty chars", L"1")},
        {"a number longer than the card takes", sim_contact(-1, L"Ann", std::wstring(41, L'1'))},
        {"letters in the number", sim_contact(-1, L"Ann", L"12ab")},
    };
    for (const auto& r : refused) EXPECT_EQ(sim.add_contact(r.contact), -1) << r.what;
    EXPECT_FALSE(sim.change_contact(sim_contact(SIM::sim_id_base + 250, L"Out", L"1"))) << "past the last place";

    EXPECT_TRUE(sim.remove_contact(SIM::sim_id_base + 1));
    ASSERT_TRUE(recorder.wait_for(3));
    EXPECT_EQ(recorder.reports.back(), L"removed 1");
    EXPECT_FALSE(sim.remove_contact(SIM::sim_id_base + 1)) << "an empty place";

    // Place 0 is the only one in use, so the refusal comes from the switch and not from the number
    // of entries.
    tool(L"sim full on");
    EXPECT_EQ(sim.add_contact(sim_contact(-1, L"Cleo", L"1")), -1) << "a full card";
    EXPECT_EQ(indices(sim), std::vector<int>{0});
}

TEST_F(SimTest, ANumberStartingWithPlusIsWrittenInternationalAnyOtherNational) {
    const struct {
        const wchar_t* number;
        std::uint32_t address_type;
    } cases[] = {
        {L"+4930123", device::sim_address_international},
        {L"030123", device::sim_address_national},
        {L"*31#+49", device::sim_address_national},
        {L"", device::sim_address_national},
    };
    SIM sim(recorder);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Written anew, then changed in its place.
        const Contact contact = sim_contact(SIM::sim_id_base + static_cast<int>(i), L"N", cases[i].number);
        // An add takes the first free place, so round i lands on place i. The first number is
        // picked to have the other address type in cases 0, 1 and 3: 1 becomes +4930123, +1
        // becomes 030123. A change that kept the old type would fail there.
        ASSERT_EQ(sim.add_contact(sim_contact(-1, L"N", i % 2 ? L"+1" : L"1")), 0);
        ASSERT_TRUE(sim.change_contact(contact));
    }
    device::StateLock lock;
    const device::SimCard card = device::SimCard::load();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const device::SimCard::Entry& entry = card.entries.at(static_cast<int>(i));
        EXPECT_EQ(entry.number, cases[i].number);
        EXPECT_EQ(entry.address_type, cases[i].address_type) << testing::PrintToString(entry.number);
        EXPECT_EQ(entry.numbering_plan, device::sim_numbering_telephone);
    }
}

namespace {

device::SimCard::Entry held_entry(const std::wstring& number, const std::wstring& text, std::uint32_t address_type,
                                  std::uint32_t numbering_plan) {
    return device::SimCard::Entry{number, text, address_type, numbering_plan};
}

device::SimCard card_now() {
    device::StateLock lock;
    return device::SimCard::load();
}

}

// Each number as the card holds it: shown with the "+" of its type; a
// write with only the name changed keeps the card's number, type and plan,
// one with another number takes them from what was typed.
TEST_F(SimTest, ANumberIsShownByItsTypeAndKeptAsTheCardHoldsItUntilChanged) {
    const std::uint32_t international = device::sim_address_international, national = device::sim_address_national,
                        unknown = 0, telephone = device::sim_numbering_telephone, private_plan = 9;
    const struct {
        const wchar_t* held;
        std::uint32_t address_type;
        std::uint32_t numbering_plan;
        const wchar_t* shown;
        // Typed in place of the shown number, and how it is written.
        const wchar_t* typed;
        std::uint32_t typed_type;
    } cases[] = {
        {L"4930123", international, telephone, L"+4930123", L"4930124", national},
        {L"+4940", international, private_plan, L"+4940", L"+4941", international},
        {L"030123", national, telephone, L"030123", L"+4930123", international},
        {L"030123", unknown, private_plan, L"030123", L"030124", national},
        {L"+4950", national, telephone, L"+4950", L"4950", national},
        {L"", international, telephone, L"", L"+1", international},
    };
    device::change_sim_card([&](device::SimCard& card) {
        for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
            card.entries[i] = held_entry(cases[i].held, L"N", cases[i].address_type, cases[i].numbering_plan);
        return 0;
    });
    SIM sim(recorder);
    ASSERT_EQ(sim.contacts.size(), std::size(cases));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const auto& c = cases[i];
        const std::string what = testing::PrintToString(std::wstring(c.held)) + " of type " +
                                 std::to_string(c.address_type) + " and plan " + std::to_string(c.numbering_plan);
        Contact contact = sim.contacts[i];
        EXPECT_EQ(contact.mobile_phone, c.shown) << what;
        EXPECT_EQ(sim.written_number_length(contact), static_cast<int>(std::wcslen(c.held))) << what;

        contact.firstname = L"Nx";
        ASSERT_TRUE(sim.change_contact(contact)) << what;
        const device::SimCard::Entry renamed = card_now().entries.at(i);
        EXPECT_EQ(renamed.text, L"Nx") << what;
        EXPECT_EQ(renamed.number, c.held) << what;
        EXPECT_EQ(renamed.address_type, c.address_type) << what;
        EXPECT_EQ(renamed.numbering_plan, c.numbering_plan) << what;

        contact.mobile_phone = c.typed;
        EXPECT_EQ(sim.written_number_length(contact), static_cast<int>(std::wcslen(c.typed))) << what;
        ASSERT_TRUE(sim.change_contact(contact)) << what;
        const device::SimCard::Entry renumbered = card_now().entries.at(i);
        EXPECT_EQ(renumbered.number, c.typed) << what;
        EXPECT_EQ(renumbered.address_type, c.typed_type) << what;
        EXPECT_EQ(renumbered.numbering_plan, telephone) << what;
    }
    // The card's reports of those writes bring the numbers as now held.
    ASSERT_TRUE(recorder.wait_for(2 * std::size(cases)));
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i)
        EXPECT_EQ(sim.contacts[i].mobile_phone, cases[i].typed) << i;
}

// A new entry made from a shown number, and a write to a place whose entry
// is gone, are written as dialled.
TEST_F(SimTest, ANumberNotReadFromItsPlaceIsWrittenAsDialled) {
    device::change_sim_card([](device::SimCard& card) {
        card.entries[0] = held_entry(L"4930123", L"Intl", device::sim_address_international, 9);
        return 0;
    });
    SIM sim(recorder);
    Contact copy = sim.contacts.at(0);
    copy.id = -1;
    ASSERT_EQ(sim.add_contact(copy), 0);
    ASSERT_TRUE(recorder.wait_for(1));
    tool(L"sim clear 0");
    ASSERT_TRUE(recorder.wait_for(2));
    EXPECT_EQ(recorder.reports, (Texts{L"added 1 Intl +4930123", L"removed 0"}));
    ASSERT_TRUE(sim.change_contact(sim_contact(SIM::sim_id_base, L"Intl", L"+4930123")));
    const device::SimCard card = card_now();
    for (int index : {0, 1}) {
        const device::SimCard::Entry& entry = card.entries.at(index);
        EXPECT_EQ(entry.number, L"+4930123") << index;
        EXPECT_EQ(entry.address_type, device::sim_address_international) << index;
        EXPECT_EQ(entry.numbering_plan, device::sim_numbering_telephone) << index;
    }
}

// The lengths of a card that answers only later reach the listener once,
// when the card tells them; a card that answers at once tells nobody.
TEST_F(SimTest, LengthsTheCardTellsLateReachTheListener) {
    {
        SIM sim(recorder);
        EXPECT_TRUE(sim.lengths_known());
        MessageLoop::dispatch_waiting([] { return false; });
        EXPECT_TRUE(recorder.lengths_told.empty());
    }
    tool(L"sim set 0 +4930 Anna");
    tool(L"sim absent");
    SIM sim(recorder);
    EXPECT_FALSE(sim.lengths_known());
    tool(L"sim present");
    ASSERT_TRUE(MessageLoop::run_until([&] { return !recorder.lengths_told.empty(); }, 10000));
    EXPECT_TRUE(sim.lengths_known());
    EXPECT_EQ(recorder.lengths_told, Texts{L"14/40"});
    ASSERT_TRUE(recorder.wait_for(1));
    // A report without index reads the whole card again.
    tool(L"sim unindexed on");
    tool(L"sim set 1 +4931 Bob");
    ASSERT_TRUE(recorder.wait_for(2));
    EXPECT_EQ(recorder.lengths_told.size(), 1u) << "told once";
}

TEST_F(SimTest, WithoutACardThePhonebookIsEmpty) {
    tool(L"sim set 0 +4930 Anna");
    tool(L"sim absent");
    SIM sim(recorder);
    EXPECT_TRUE(sim.contacts.empty());
    EXPECT_EQ(sim.max_name_length(), 0);
    EXPECT_EQ(sim.add_contact(sim_contact(-1, L"Bob", L"1")), -1);
    EXPECT_FALSE(sim.remove_contact(SIM::sim_id_base));
}

TEST_F(SimTest, ShutsDownWhileTheCardIsStillReporting) {
    auto sim = std::make_unique<SIM>(recorder);
    tool(L"sim import 200");
    ASSERT_TRUE(recorder.wait_for(1));
    // The SIM Manager's thread may be amid the 200 reports: the shutdown
    // waits for it, and nothing reaches the listener afterwards.
    sim.reset();
    // Counted after the shutdown; serving what is still queued must not add to it.
    const std::size_t reported = recorder.reports.size();
    MessageLoop::dispatch_waiting([] { return false; });
    EXPECT_EQ(recorder.reports.size(), reported);
    EXPECT_LE(reported, 200u);
}
