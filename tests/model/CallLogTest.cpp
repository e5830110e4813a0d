#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CallLog.h"
#include "Document.h"
#include "device/Phone.h"
#include "device/State.h"
#include "support/ProgramHost.h"

namespace {

// Writes down every call as "Name Number Status hh:mm" in local time.
class CallRecorder : public CallLog::Listener {
public:
    void on_call(CallLog&, const CallRecord& r) override {
        const SYSTEMTIME& t = r.time.system_time();
        wchar_t clock[40];
        // The date is part of the text, so a zone that moves a call to another day would show. The
        // 16 characters, as in 2026-12-01 08:00, fit well into the 40.
        swprintf(clock, 40, L"%04u-%02u-%02u %02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute);
        calls.push_back(r.name + L"|" + r.number + L"|" + r.status + L"|" + clock);
    }
    std::vector<std::wstring> take() { return std::exchange(calls, {}); }
    std::vector<std::wstring> calls;
};

using Texts = std::vector<std::wstring>;

class CallLogTest : public testing::Test {
protected:
    // ASSERT_EQ needs a function that returns void, and on failure it leaves just this helper: the
    // test that called it runs on.
    void tool(const std::wstring& arguments) { ASSERT_EQ(ProgramHost::tool(arguments), 0u) << arguments; }
    // Declared before the recorder, so it is built first and destroyed last; gtest builds a new
    // fixture, and so a new host, for each test.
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
    // Nothing was logged since the first read, so the log must remember what it delivered and stay
    // silent.
    log.refresh();
    EXPECT_TRUE(recorder.take().empty());
    // 7 is none of the named directions; the call still arrives, with the number itself as its
    // status text.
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
    // Same start and number as a call delivered before the clear, so it counts as that call,
    // although the phone lost it in between and logged it anew.
    tool(L"call add \"2026-12-01 08:00:00\" incoming +4930");
    log.refresh();
    EXPECT_TRUE(recorder.take().empty());
    tool(L"call add \"2026-12-01 12:00:00\" outgoing +4932");
    log.refresh();
    EXPECT_EQ(recorder.take(), Texts{L"|+4932|Outgoing|2026-12-01 12:00"});
}

TEST_F(CallLogTest, ACallWithoutNumberIsNeverDeliveredAndHidesNoOtherCall) {
    tool(L"call add \"2026-12-01 08:00:00\" incoming +4930");
    // The hidden call starts at 09:00, after the first one. A reader that took it as the newest
    // seen and skipped all older starts would lose the 08:30 call logged below.
    tool(L"call add \"2026-12-01 09:00:00\" incoming \"\" Hidden");
    CallLog log(recorder);
    EXPECT_EQ(recorder.take(), Texts{L"|+4930|Incoming|2026-12-01 08:00"});
    // Logged after that read, one of them older than the hidden call.
    tool(L"call add \"2026-12-01 08:30:00\" missed +4931");
    tool(L"call add \"2026-12-01 10:00:00\" missed +4932");
    log.refresh();
    EXPECT_EQ(recorder.take(), (Texts{L"|+4931|Missed|2026-12-01 08:30", L"|+4932|Missed|2026-12-01 10:00"}));
    log.refresh();
    EXPECT_TRUE(recorder.take().empty());
}

TEST_F(CallLogTest, WithoutAPhoneThereAreNoCalls) {
    tool(L"call add \"2026-12-01 08:00:00\" incoming +4930");
    tool(L"phone absent");
    CallLog log(recorder);
    log.refresh();
    // Looks at calls without emptying it, so the size of 1 below counts the deliveries of the
    // whole test: none while the phone was absent, one after it came back.
    EXPECT_TRUE(recorder.calls.empty());
    tool(L"phone present");
    log.refresh();
    EXPECT_EQ(recorder.calls.size(), 1u);
}

// The phone keeps its log in the order the calls were logged, which need
// not be the order they started in, and calls may be deleted from it at
// any time. Each step sets the whole log, oldest logged first, as
// "hh:mm NUMBER" or "hh:mm NUMBER NAME" on one day, reads it again, and
// names the calls that the read delivered, in their order, and the calls
// the Document then lists, in theirs: the newest start first.
namespace {

struct LogStep {
    Texts log;
    Texts delivered;
    Texts listed;
};

struct LogCase {
    const char* name;
    std::vector<LogStep> steps;
};

// gtest finds this overload through the namespace of LogCase and prints the name for a failed case
// instead of the bytes of the struct.
void PrintTo(const LogCase& c, std::ostream* out) { *out << c.name; }

class CallLogOrder : public testing::TestWithParam<LogCase> {};

void set_log(const std::vector<device::PhoneState::Call>& calls) {
    device::StateLock lock;
    device::PhoneState state = device::PhoneState::load();
    state.calls = calls;
    ASSERT_TRUE(state.save());
}

void set_log(const Texts& calls) {
    std::vector<device::PhoneState::Call> log;
    for (const std::wstring& call : calls) {
        device::PhoneState::Call& added = log.emplace_back();
        ASSERT_TRUE(device::parse_utc_time(L"2026-12-01 " + call.substr(0, 5) + L":00", added.start)) << call;
        added.direction = device::call_incoming;
        const std::size_t blank = call.find(L' ', 6);
        added.number = call.substr(6, blank == std::wstring::npos ? std::wstring::npos : blank - 6);
        if (blank != std::wstring::npos) added.name = call.substr(blank + 1);
    }
    set_log(log);
}

// "NUMBER" or "NUMBER NAME".
std::wstring call_text(const std::wstring& number, const std::wstring& name) {
    return name.empty() ? number : number + L" " + name;
}

class NumberRecorder : public CallLog::Listener {
public:
    void on_call(CallLog&, const CallRecord& record) override { numbers.push_back(call_text(record.number, record.name)); }
    Texts numbers;
};

// The calls the Document lists, in its order.
Texts listed_calls(const Document& document) {
    Texts calls;
    for (const ContactEntry& entry : document.entries)
        if (entry.group == ContactEntry::call) calls.push_back(call_text(entry.mobile_phone, entry.firstname));
    return calls;
}

}

TEST_P(CallLogOrder, EveryCallIsDeliveredOnceOldestFirst) {
    ProgramHost host;
    NumberRecorder recorder;
    // Empty until the first step has set the phone's log, because building a CallLog already reads
    // it. Declared after the recorder, so it is destroyed before the listener it reports to.
    std::unique_ptr<CallLog> log;
    int step = 0;
    for (const LogStep& s : GetParam().steps) {
        set_log(s.log);
        if (log) log->refresh();
        else log = std::make_unique<CallLog>(recorder);
        EXPECT_EQ(std::exchange(recorder.numbers, {}), s.delivered) << "read " << step++;
    }
}

TEST_P(CallLogOrder, TheDocumentListsEachCallOnceLatestStartFirst) {
    ProgramHost host;
    std::unique_ptr<Document> document;
    int step = 0;
    for (const LogStep& s : GetParam().steps) {
        set_log(s.log);
        if (document) document->call_log.refresh();
        else document = std::make_unique<Document>();
        EXPECT_EQ(listed_calls(*document), s.listed) << "read " << step++;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logs, CallLogOrder,
    testing::Values(
        LogCase{"LoggedInStartOrder",
                {{{L"08:00 1", L"09:00 2"}, {L"1", L"2"}, {L"2", L"1"}},
                 {{L"08:00 1", L"09:00 2", L"10:00 3"}, {L"3"}, {L"3", L"2", L"1"}}}},
        // One that waited while a shorter, later call ended first.
        LogCase{"LoggedAfterALaterStart",
                {{{L"08:00 1", L"10:00 3"}, {L"1", L"3"}, {L"3", L"1"}},
                 {{L"08:00 1", L"10:00 3", L"09:00 2"}, {L"2"}, {L"3", L"2", L"1"}}}},
        LogCase{"FirstReadOfAnUnorderedLog",
                {{{L"10:00 3", L"08:00 1", L"09:00 2"}, {L"1", L"2", L"3"}, {L"3", L"2", L"1"}}}},
        LogCase{"NewCallsOfOneReadOutOfOrder",
                {{{L"08:00 1"}, {L"1"}, {L"1"}},
                 {{L"08:00 1", L"11:00 4", L"09:00 2", L"10:00 3"}, {L"2", L"3", L"4"}, {L"4", L"3", L"2", L"1"}}}},
        // A phone that keeps its log sorted by start.
        LogCase{"NewCallAmongTheSeen",
                {{{L"08:00 1", L"10:00 3"}, {L"1", L"3"}, {L"3", L"1"}},
                 {{L"08:00 1", L"09:00 2", L"10:00 3"}, {L"2"}, {L"3", L"2", L"1"}}}},
        // The list keeps a call that left the log.
        LogCase{"NewestDeleted",
                {{{L"08:00 1", L"09:00 2", L"10:00 3"}, {L"1", L"2", L"3"}, {L"3", L"2", L"1"}},
                 {{L"08:00 1", L"09:00 2"}, {}, {L"3", L"2", L"1"}},
                 {{L"08:00 1", L"09:00 2", L"09:30 4"}, {L"4"}, {L"3", L"4", L"2", L"1"}}}},
        LogCase{"OldestAndMiddleDeleted",
                {{{L"08:00 1", L"09:00 2", L"10:00 3"}, {L"1", L"2", L"3"}, {L"3", L"2", L"1"}},
                 {{L"10:00 3"}, {}, {L"3", L"2", L"1"}},
                 {{L"10:00 3", L"07:00 4"}, {L"4"}, {L"3", L"2", L"1", L"4"}}}},
        // Of two calls that started together, the one delivered later first.
        LogCase{"AllDeletedThenANewOne",
                {{{L"08:00 1"}, {L"1"}, {L"1"}}, {{}, {}, {L"1"}}, {{L"08:00 2"}, {L"2"}, {L"2", L"1"}}}},
        LogCase{"SameStartOtherNumber",
                {{{L"08:00 1"}, {L"1"}, {L"1"}}, {{L"08:00 1", L"08:00 2"}, {L"2"}, {L"2", L"1"}}}},
        LogCase{"SameStartNumberAndDirectionOtherName",
                {{{L"08:00 4988 Anna", L"08:00 4988 Bert"}, {L"4988 Anna", L"4988 Bert"}, {L"4988 Bert", L"4988 Anna"}},
                 {{L"08:00 4988 Anna", L"08:00 4988 Bert"}, {}, {L"4988 Bert", L"4988 Anna"}}}},
        LogCase{"OneCallLoggedTwice",
                {{{L"08:00 1", L"08:00 1"}, {L"1"}, {L"1"}}, {{L"08:00 1", L"08:00 1"}, {}, {L"1"}}}},
        // The log cleared, then the same call logged again with a new one.
        LogCase{"ClearedThenLoggedAgain",
                {{{L"08:00 1"}, {L"1"}, {L"1"}},
                 {{}, {}, {L"1"}},
                 {{L"08:00 1", L"09:00 2"}, {L"2"}, {L"2", L"1"}},
                 {{L"09:00 2", L"08:00 1"}, {}, {L"2", L"1"}}}}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// Fifty calls fill the list: one logged behind them that started before
// all of them is not listed, one that started among them takes its place
// by start and the oldest goes; a new start lists the same calls.
TEST(CallList, HoldsTheFiftyNewestByStartWhicheverWasLoggedLast) {
    ProgramHost host;
    const std::uint64_t minute = 600000000ull;
    std::uint64_t ten = 0;
    ASSERT_TRUE(device::parse_utc_time(L"2026-12-01 10:00:00", ten));
    std::vector<device::PhoneState::Call> log;
    Texts newest_first;
    for (int i = 0; i < Document::max_calls; ++i) {
        log.push_back({ten + i * minute, device::call_incoming, L"10" + std::to_wstring(10 + i), L""});
        newest_first.insert(newest_first.begin(), log.back().number);
    }
    set_log(log);
    auto document = std::make_unique<Document>();
    ASSERT_EQ(listed_calls(*document), newest_first);

    log.push_back({ten - 60 * minute, device::call_missed, L"0900", L""});
    set_log(log);
    document->call_log.refresh();
    EXPECT_EQ(listed_calls(*document), newest_first) << "older than every call listed";

    log.push_back({ten + 5 * minute + minute / 2, device::call_missed, L"1015b", L""});
    set_log(log);
    document->call_log.refresh();
    newest_first.pop_back();
    newest_first.insert(newest_first.end() - 5, L"1015b");
    EXPECT_EQ(listed_calls(*document), newest_first);

    document.reset();
    document = std::make_unique<Document>();
    EXPECT_EQ(listed_calls(*document), newest_first) << "after a new start";
}

// A call that left the log is remembered while the list may hold it:
// logged again, it is not listed twice.
TEST(CallList, ACallThatLeftTheLogAndCameBackIsListedOnce) {
    ProgramHost host;
    set_log(Texts{L"08:00 1", L"09:00 2"});
    Document document;
    set_log(Texts{});
    document.call_log.refresh();
    set_log(Texts{L"10:00 3", L"08:00 1"});
    document.call_log.refresh();
    set_log(Texts{L"08:00 1", L"09:00 2", L"10:00 3"});
    document.call_log.refresh();
    EXPECT_EQ(listed_calls(document), (Texts{L"3", L"2", L"1"}));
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
    // Zeroed, so that an unset variable leaves an empty name; the expected times then stay the UTC
    // times given to the tool.
    wchar_t zone[64] = {};
    GetEnvironmentVariableW(L"TELVARO_TZ", zone, 64);
    const std::wstring name = zone;
    Texts expected = {L"|+4930|Incoming|2026-01-15 12:00", L"|+4931|Incoming|2026-07-15 12:00"};
    // Kolkata is 5:30 ahead all year, so 12:00 shows as 17:30 twice. Berlin is one hour ahead in
    // January and two in July, which gives 13:00 and 14:00; one offset for both calls would get
    // one of them wrong.
    if (name == L"Asia/Kolkata") expected = {L"|+4930|Incoming|2026-01-15 17:30", L"|+4931|Incoming|2026-07-15 17:30"};
    if (name == L"Europe/Berlin") expected = {L"|+4930|Incoming|2026-01-15 13:00", L"|+4931|Incoming|2026-07-15 14:00"};
    EXPECT_EQ(recorder.calls, expected) << "zone " << testing::PrintToString(name);
}
