// The real finder with a SIM card that does not answer for a while (busy,
// taken out): nothing listed is lost, the finder goes on answering, and
// what the card changed meanwhile shows once it answers.
#include "FinderFixture.h"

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
        {L"sim busy 6", L"", L"sim set 5 +4935 Zed", L"  Zed\n"},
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
            ASSERT_TRUE(wait_for_busy_answers(5, 15000)) << "the finder met the busy card";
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
    // Twelve tries of the finder's, half a second apart.
    ASSERT_EQ(tool(L"sim busy 12"), 0u);
    ASSERT_EQ(tool(L"sim set 3 +4933 Zoe"), 0u);
    ASSERT_TRUE(wait_for_busy_answers(11, 15000)) << "the finder met the busy card";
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
    ASSERT_EQ(tool(L"sim busy 20"), 0u);
    start_finder();
    EXPECT_EQ(results(), listed);
    // Ten seconds of tries, far more than the finder takes to show.
    EXPECT_GT(busy_answers_left(), 0) << "the finder showed before the card answered";
    ASSERT_TRUE(wait_for_busy_answers(0, 60000));
    expect_shown(everyone);
    leave();
}

INSTANTIATE_TEST_SUITE_P(DeviceKinds, SimFinder, device_kinds, kind_name);

}
