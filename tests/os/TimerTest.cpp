/*
 * Checks through the real message queue when liba::Timer calls its listener. A test starts timers
 * on the fixture's Expiries and serves messages through MessageLoop; on_timer records what
 * happened during the dispatch, and the test reads the records afterwards. Elapsed times count
 * from the fixture's construction, just before the first start, so they have lower bounds only: a
 * busy machine may fire late, but not early.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <vector>

#include "liba/ActiveScheduler.h"
#include "liba/Timer.h"
#include "os/Application.h"
#include "support/ChildProcess.h"
#include "support/MessageLoop.h"

namespace {

// Wine's tick counter may lag the clock by a few milliseconds.
const DWORD tick_jitter = 16;

// Records each expiry: which timer, and the milliseconds since the test began.
class Expiries : public liba::Timer::Listener {
public:
    struct Expiry {
        liba::Timer* timer;
        DWORD elapsed;
        bool running;
    };
    void on_timer(liba::Timer& timer) override {
        // The running flag is read before the restart below, so it shows the timer's state as its
        // listener is called.
        seen.push_back({&timer, GetTickCount() - began, timer.is_running()});
        if (restarts > 0) {
            --restarts;
            timer.start(0.05);
        }
    }
    DWORD began = GetTickCount();
    int restarts = 0;
    std::vector<Expiry> seen;
};

class Timers : public testing::Test {
protected:
    // An active object needs a living application, so this one exists before a test's timers and
    // outlasts them, as they are local to the test body.
    os::Application application{GetModuleHandleW(nullptr)};
    Expiries expiries;
};

bool completion_queued() {
    MSG message;
    // PM_NOREMOVE leaves the completion queued, so looking does not change what the test goes on
    // to check.
    return PeekMessageW(&message, nullptr, WM_USER + 5, WM_USER + 5, PM_NOREMOVE) != 0;
}

}

TEST_F(Timers, TheNearerOfTwoFiresFirstAndTheOtherAtItsOwnTime) {
    liba::Timer later(&expiries), sooner(&expiries);
    // The longer timer starts first, so firing in order of starting would fail.
    later.start(0.5);
    sooner.start(0.4);
    EXPECT_TRUE(MessageLoop::run_until([&] { return expiries.seen.size() == 1; }));
    EXPECT_EQ(expiries.seen[0].timer, &sooner);
    EXPECT_GE(expiries.seen[0].elapsed, 400 - tick_jitter);
    EXPECT_TRUE(later.is_running());
    EXPECT_TRUE(MessageLoop::run_until([&] { return expiries.seen.size() == 2; }));
    EXPECT_EQ(expiries.seen[1].timer, &later);
    EXPECT_GE(expiries.seen[1].elapsed, 500 - tick_jitter);
    EXPECT_FALSE(expiries.seen[1].running);
}

TEST_F(Timers, AZeroSecondTimerFiresAtTheNextDispatch) {
    liba::Timer timer(&expiries);
    timer.start(0);
    EXPECT_TRUE(timer.is_running());
    EXPECT_TRUE(expiries.seen.empty());
    EXPECT_TRUE(completion_queued());
    MessageLoop::dispatch_one();
    ASSERT_EQ(expiries.seen.size(), 1u);
    EXPECT_FALSE(timer.is_running());
}

TEST_F(Timers, ARestartedTimerFiresOnceAtItsNewTime) {
    liba::Timer timer(&expiries);
    timer.start(0.3);
    MessageLoop::run_for(150);
    // A restart at 150 ms moves the expiry from 300 to about 450 ms; serving 600 ms more would
    // also reveal a second one.
    const DWORD restarted = GetTickCount() - expiries.began;
    timer.start(0.3);
    MessageLoop::run_for(600);
    ASSERT_EQ(expiries.seen.size(), 1u);
    EXPECT_GE(expiries.seen[0].elapsed, restarted + 300 - tick_jitter);
}

TEST_F(Timers, AStoppedTimerNeverFires) {
    liba::Timer timer(&expiries);
    timer.start(0.1);
    timer.stop();
    EXPECT_FALSE(timer.is_running());
    MessageLoop::run_for(250);
    EXPECT_TRUE(expiries.seen.empty());
}

TEST_F(Timers, ADueTimerStoppedBeforeItsCompletionRunsNeverFires) {
    liba::Timer timer(&expiries);
    timer.start(0);
    ASSERT_TRUE(completion_queued());
    timer.stop();
    EXPECT_FALSE(completion_queued()) << "the stop took the queued completion, and queued no other";
    MessageLoop::run_for(50);
    EXPECT_TRUE(expiries.seen.empty());
}

TEST_F(Timers, TheListenerMayStartItsTimerAgain) {
    liba::Timer timer(&expiries);
    expiries.restarts = 2;
    timer.start(0.05);
    // The first expiry and two restarts make three.
    EXPECT_TRUE(MessageLoop::run_until([&] { return expiries.seen.size() == 3; }));
    EXPECT_FALSE(timer.is_running());
}

TEST_F(Timers, DestroyingARunningTimerStopsIt) {
    auto timer = std::make_unique<liba::Timer>(&expiries);
    timer->start(0.05);
    timer.reset();
    MessageLoop::run_for(150);
    EXPECT_TRUE(expiries.seen.empty());
}

TEST(TimerWrap, ATimerRunsAcrossTheWrapOfTheTickCounter) {
    // The child's counter starts at 0xFFFFFF37, so 400 ms later it has wrapped to 199, a due time
    // smaller than the start.
    ChildProcess child(L"timer_wrap_child.exe");
    ASSERT_TRUE(child.finish());
    EXPECT_EQ(child.exit_code, 0u) << "1 fired early, 2 never fired, 3 the counter was not replaced";
}
