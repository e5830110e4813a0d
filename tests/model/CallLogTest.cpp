#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "CallLog.h"
#include "support/ProgramHost.h"

namespace {

// Writes down every call as "Name Number Status hh:mm" in local time.
class CallRecorder : public CallLog::Listener {
public:
    void on_call(CallLog&, const CallRecord& r) override {
        const SYSTEMTIME& t = r.time.system_time();
        wchar_t clock[40];
        swprintf(clock, 40, L"%04u-%02u-%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
        calls.push_back(r.name + L"|" + r.number + L"|" + r.status + L"|" + clock);
    }
    std::vector<std::wstring> take() { return std::exchange(calls, {}); }
    std::vector<std::wstring> calls;
};

using Texts = std::vector<std::wstring>;

class CallLogTest : public testing::Test {
protected:
    void tool(const std::wstring& arguments) { ASSERT_EQ(ProgramHost::tool(arguments), 0u) << arguments; }
    ProgramHost host;
    CallRecorder recorder;
};

}

TEST_F(CallLogTest, EachReadDeliversTheNewCallsOldestFirst) {
    tool(L"call add \"2026-12-01 08:00:00\" incoming +4930 Anna");
    tool(L"call add \"2026-12-01 09:00:00\" outgoing +4931");
    tool(L"call add \"2026-12-01 10:00:00\" missed +4932 Cleo");
    CallLog log(recorder);
    EXPECT_EQ(recorder.take(), (Texts{L"Anna|+4930|Incoming|2026-12-01 08:00", L"|+4931|Outgoing|2026-12-01 09:00",
                                      L"Cleo|+4932|Missed|2026-12-01 10:00"}));
    log.refresh();
    EXPECT_TRUE(recorder.take().empty());
    tool(L"call add \"2026-12-01 11:00:00\" 7 +4933");
    log.refresh();
    EXPECT_EQ(recorder.take(), Texts{L"|+4933|7|2026-12-01 11:00"});
}

TEST_F(CallLogTest, NoCallComesTwiceWhenTheNewestSeenIsDeleted) {
    tool(L"call add \"2026-12-01 08:00:00\" incoming +4930");
    tool(L"call add \"2026-12-01 09:00:00\" incoming +4931");
    CallLog log(recorder);
    EXPECT_EQ(recorder.take().size(), 2u);
    tool(L"call clear");
    tool(L"call add \"2026-12-01 08:00:00\" incoming +4930");
    log.refresh();
    EXPECT_TRUE(recorder.take().empty());
    tool(L"call add \"2026-12-01 12:00:00\" outgoing +4932");
    log.refresh();
    EXPECT_EQ(recorder.take(), Texts{L"|+4932|Outgoing|2026-12-01 12:00"});
}

TEST_F(CallLogTest, ACallWithoutNumberIsNotDeliveredButCountsAsSeen) {
    tool(L"call add \"2026-12-01 08:00:00\" incoming +4930");
    tool(L"call add \"2026-12-01 09:00:00\" incoming \"\" Hidden");
    CallLog log(recorder);
    EXPECT_EQ(recorder.take(), Texts{L"|+4930|Incoming|2026-12-01 08:00"});
    // Logged after that read, but older than the hidden call: seen with it.
    tool(L"call add \"2026-12-01 08:30:00\" missed +4931");
    tool(L"call add \"2026-12-01 10:00:00\" missed +4932");
    log.refresh();
    EXPECT_EQ(recorder.take(), Texts{L"|+4932|Missed|2026-12-01 10:00"});
}

TEST_F(CallLogTest, WithoutAPhoneThereAreNoCalls) {
    tool(L"call add \"2026-12-01 08:00:00\" incoming +4930");
    tool(L"phone absent");
    CallLog log(recorder);
    log.refresh();
    EXPECT_TRUE(recorder.calls.empty());
    tool(L"phone present");
    log.refresh();
    EXPECT_EQ(recorder.calls.size(), 1u);
}

// Run once more in a zone with half hours and in one with daylight saving
// (TELVARO_TZ): each call shows the local time of its own day.
TEST(CallLogLocalTime, EachCallTakesTheZoneRulesOfItsTime) {
    ProgramHost host;
    for (const wchar_t* call : {L"call add \"2026-01-15 12:00:00\" incoming +4930",
                                L"call add \"2026-07-15 12:00:00\" incoming +4931"})
        ASSERT_EQ(ProgramHost::tool(call), 0u);
    CallRecorder recorder;
    CallLog log(recorder);
    wchar_t zone[64] = {};
    GetEnvironmentVariableW(L"TELVARO_TZ", zone, 64);
    const std::wstring name = zone;
    Texts expected = {L"|+4930|Incoming|2026-01-15 12:00", L"|+4931|Incoming|2026-07-15 12:00"};
    if (name == L"Asia/Kolkata") expected = {L"|+4930|Incoming|2026-01-15 17:30", L"|+4931|Incoming|2026-07-15 17:30"};
    if (name == L"Europe/Berlin") expected = {L"|+4930|Incoming|2026-01-15 13:00", L"|+4931|Incoming|2026-07-15 14:00"};
    EXPECT_EQ(recorder.calls, expected) << "zone " << testing::PrintToString(name);
}
