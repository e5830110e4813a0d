// The real finder with a SIM card that does not answer for a while (busy,
// taken out): nothing listed is lost, the finder goes on answering, and
// what the card changed meanwhile shows once it answers.
#include "FinderFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include "device/SimCard.h"

namespace {

using namespace finder_test;

const std::wstring listed = L"text: \nstatus line\n  Anna Berg\n  Anna Berg\n  Anton Weber\n  Ben Miller\n";
const std::wstring everyone = listed + L"  Mum\n";

// The status queries and reads the card still answers busy.
int busy_answers_left() {
    device::StateLock lock;
    return device::SimCard::load().busy;
}

// Serves messages until no more than that many busy answers are left; false
// when the time is up first.
bool wait_for_busy_answers(int left, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    while (busy_answers_left() > left) {
        if (GetTickCount() - start >= timeout_ms) return false;
        ChildProcess::serve_messages(20);
    }
    return true;
}

class SimFinder : public Finder {};

TEST_P(SimFinder, AChangeReportedWithoutIndexWhileTheCardIsBusyOrAbsentRemovesNothing) {
    const struct {
        const wchar_t* fault;
        // Empty for a busy card, which answers after so many tries.
        const wchar_t* mend;
        const wchar_t* change;
        const wchar_t* added;
    } cases[] = {
        {L"sim busy 3", L"", L"sim set 5 +4935 Zed", L"  Zed\n"},
        {L"sim absent", L"sim present", L"sim set 6 +4936 Zora", L"  Zora\n"},
    };
    ASSERT_EQ(tool(L"sim unindexed on"), 0u);
    start_finder();
    std::wstring shown = everyone;
    expect_shown(shown);
    for (const auto& c : cases) {
        const std::string fault = testing::PrintToString(std::wstring(c.fault));
        ASSERT_EQ(tool(c.fault), 0u);
        ASSERT_EQ(tool(c.change), 0u);
        if (!*c.mend) {
            ASSERT_TRUE(wait_for_busy_answers(2, 15000)) << "the finder met the busy card";
        }
        EXPECT_EQ(results(), shown) << fault << ": the card's entries stay listed";
        if (*c.mend) {
            ASSERT_EQ(tool(c.mend), 0u);
        }
        shown += c.added;
        expect_shown(shown);
    }
    leave();
}

TEST_P(SimFinder, AnswersWhileTheCardIsBusyAndShowsTheChangeOnceItAnswers) {
    start_finder();
    expect_shown(everyone);
    // Four tries of the finder's, over three and a half seconds.
    ASSERT_EQ(tool(L"sim busy 4"), 0u);
    ASSERT_EQ(tool(L"sim set 3 +4933 Zoe"), 0u);
    ASSERT_TRUE(wait_for_busy_answers(3, 15000)) << "the finder met the busy card";
    const DWORD asked = GetTickCount();
    EXPECT_EQ(results(), everyone);
    // A bound for a loaded machine, far below the time a finder waiting for
    // the card on its own thread would take (a second a busy answer, up to
    // half a minute).
    EXPECT_LT(GetTickCount() - asked, 5000u) << "the finder answered while the card was busy";
    ASSERT_TRUE(wait_for_busy_answers(0, 60000));
    expect_shown(everyone + L"  Zoe\n");
    leave();
}

TEST_P(SimFinder, StartsWithoutWaitingForABusyCardWhoseEntriesComeWhenItAnswers) {
    ASSERT_EQ(tool(L"sim busy 5"), 0u);
    start_finder();
    EXPECT_EQ(results(), listed);
    // Fifteen seconds of tries, far more than the finder takes to show.
    EXPECT_GT(busy_answers_left(), 0) << "the finder showed before the card answered";
    ASSERT_TRUE(wait_for_busy_answers(0, 60000));
    expect_shown(everyone);
    leave();
}

TEST_P(SimFinder, KeepsAnEntryPastThePlacesTheCardHadAtStart) {
    ASSERT_EQ(tool(L"sim places 0 10"), 0u);
    start_finder();
    expect_shown(everyone);
    ASSERT_EQ(tool(L"sim places 0 50"), 0u);
    ASSERT_EQ(tool(L"sim set 30 +4930 Thirty"), 0u);
    expect_shown(everyone + L"  Thirty\n");
    // Read over the first ten places, the card's three entries are two.
    ASSERT_EQ(tool(L"sim unindexed on"), 0u);
    ASSERT_EQ(tool(L"sim set 2 +4932 Two"), 0u);
    expect_shown(everyone + L"  Thirty\n  Two\n");
    leave();
}

TEST_P(SimFinder, ListsEveryEntryOfAnImportLargerThanTheReportsTheCardKeeps) {
    ASSERT_EQ(tool(L"sim places 0 400"), 0u);
    start_finder();
    expect_shown(everyone);
    ASSERT_EQ(tool(L"sim import 300"), 0u);
    // In the first free places: Mum holds place 1.
    std::vector<std::wstring> imported;
    for (int place = 0; place <= 300; ++place)
        if (place != 1) imported.push_back(L"  SIM " + std::to_wstring(place) + L"\n");
    std::sort(imported.begin(), imported.end());
    std::wstring shown = everyone;
    for (const std::wstring& row : imported) shown += row;
    expect_shown(shown);
    leave();
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, SimFinder, device_kinds, kind_name);

}
