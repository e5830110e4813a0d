/*
 * Checks the thread wrapper, the event, the mutex and the atomic counters against real threads.
 * Worker turns a lambda into a thread body, and events make the body and the test wait for each
 * other instead of relying on time. Objects the body uses are declared before their worker, so
 * they are destroyed after its destructor has waited for the body.
 */
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <functional>
#include <vector>

#include "liba/Atomic.h"
#include "liba/Gluck.h"
#include "liba/Mutex.h"
#include "liba/Thread.h"
#include "support/FatalReport.h"

namespace {

// Runs a function as its body; stops and waits before its members go.
class Worker : public liba::Thread {
public:
    explicit Worker(std::function<void(Worker&)> body) : body_(std::move(body)) {}
    // The wait has to happen here, because the base destructor runs only after body_ is gone. It
    // sets the stop flag but wakes nobody: a body asleep on an event must be woken first, or this
    // waits for ever.
    ~Worker() override {
        stop();
        wait();
    }
    bool stopping() const { return is_stopping(); }

private:
    int run() override {
        body_(*this);
        return 0;
    }
    std::function<void(Worker&)> body_;
};

// A timeout of zero asks for the state without waiting.
bool signalled(const liba::Event& event) { return WaitForSingleObject(event.handle(), 0) == WAIT_OBJECT_0; }

TEST(Thread, StartsOnceUntilWaitedFor) {
    liba::Event release;
    std::atomic<int> runs{0};
    Worker worker([&](Worker&) {
        ++runs;
        // Holds the body so that the second start surely meets a running thread. The event stays
        // set, so the later run passes straight through.
        release.wait();
    });
    EXPECT_TRUE(worker.start());
    EXPECT_FALSE(worker.start());
    release.set();
    worker.wait();
    EXPECT_EQ(runs.load(), 1);
    // The body ended by itself, and wait let go of it: it can start anew.
    EXPECT_TRUE(worker.start());
    worker.wait();
    worker.wait();
    EXPECT_EQ(runs.load(), 2);
}

TEST(Thread, EndedButNotWaitedForDoesNotStartAgain) {
    liba::Event done;
    Worker worker([&](Worker&) { done.set(); });
    ASSERT_TRUE(worker.start());
    done.wait();
    // The event is set from inside the body; the pause gives the thread time to end, so that start
    // meets one that has ended but was not waited for.
    Sleep(10);
    EXPECT_FALSE(worker.start());
    worker.wait();
}

TEST(Thread, WaitWithoutAThreadReturnsAtOnce) {
    Worker worker([](Worker&) {});
    worker.wait();
    EXPECT_FALSE(worker.stopping());
}

TEST(Thread, StopWakeAndWaitEndsASleepingBody) {
    liba::Event wake;
    liba::Event notified;
    std::atomic<int> notifications{0};
    Worker worker([&](Worker& self) {
        for (;;) {
            wake.wait();
            // Reset comes before the look at the flag. The other way round, a stop and wake
            // landing between the two would be wiped out and the body would sleep on.
            wake.reset();
            if (self.stopping()) return;
            ++notifications;
            notified.set();
        }
    });
    ASSERT_TRUE(worker.start());
    for (int i = 0; i < 3; ++i) {
        // Cleared before the wake, or the body's answer could be erased and the wait below would
        // hang.
        notified.reset();
        wake.set();
        notified.wait();
    }
    // The flag is set before the wake, so the body cannot wake, find nothing to stop for and go
    // back to sleep.
    worker.stop();
    EXPECT_TRUE(worker.stopping());
    wake.set();
    worker.wait();
    EXPECT_EQ(notifications.load(), 3);
    // Start clears the flag.
    ASSERT_TRUE(worker.start());
    EXPECT_FALSE(worker.stopping());
    worker.stop();
    // The body used up the earlier wake, so it needs another before the destructor waits.
    wake.set();
}

TEST(Thread, BodyRunsInTheMultithreadedApartment) {
    // Both start from values the checks reject, so a body that never ran cannot pass.
    HRESULT single = S_OK;
    HRESULT multi = E_FAIL;
    Worker worker([&](Worker&) {
        single = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        multi = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        // S_FALSE is a success and has to be balanced by a CoUninitialize; the refused call before
        // it must not be.
        if (SUCCEEDED(multi)) CoUninitialize();
    });
    ASSERT_TRUE(worker.start());
    worker.wait();
    EXPECT_EQ(single, RPC_E_CHANGED_MODE);
    EXPECT_EQ(multi, S_FALSE);  // already initialised
}

TEST(Thread, DestroyedWhileRunningIsFatal) {
    expect_fatal_report(L"thread_abandoned_child.exe", L"", L"Thread::~Thread", L"thread destroyed while it runs");
}

TEST(Event, StaysSignalledUntilReset) {
    liba::Event event;
    EXPECT_FALSE(signalled(event));
    event.set();
    event.wait();
    // The second wait passes because the first does not use up the signal.
    event.wait();
    EXPECT_TRUE(signalled(event));
    event.reset();
    EXPECT_FALSE(signalled(event));

    // A waiter on another thread goes on once the event is set.
    std::atomic<bool> through{false};
    Worker waiter([&](Worker&) {
        event.wait();
        through = true;
    });
    ASSERT_TRUE(waiter.start());
    event.set();
    waiter.wait();
    EXPECT_TRUE(through.load());
}

TEST(Mutex, IsRecursiveAndExcludesOtherThreads) {
    liba::Mutex mutex;
    {
        liba::Lock outer(mutex);
        // The same thread takes the mutex twice; one that is not recursive would block here or
        // fail.
        liba::Lock inner(mutex);
    }
    long counter = 0;  // deliberately not atomic: the lock guards it
    const int rounds = 20000;
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < 4; ++t) {
        workers.push_back(std::make_unique<Worker>([&](Worker&) {
            for (int i = 0; i < rounds; ++i) {
                liba::Lock lock(mutex);
                long seen = counter;
                // Gives way between the read and the write while the lock is held. Without
                // exclusion another thread would get in here and an increment would be lost.
                if (i % 64 == 0) Sleep(0);
                counter = seen + 1;
            }
        }));
        ASSERT_TRUE(workers.back()->start());
    }
    for (auto& worker : workers) worker->wait();
    EXPECT_EQ(counter, 4L * rounds);
}

TEST(Atomic, IncrementAndDecrementGiveTheNewValue) {
    std::int32_t count = 1;
    EXPECT_EQ(liba::atomic_decrement(&count), 0);
    EXPECT_EQ(liba::atomic_decrement(&count), -1);
    EXPECT_EQ(liba::atomic_increment(&count), 0);
    count = 0x7fffffff;
    // The highest value wraps to the lowest instead of stopping.
    EXPECT_EQ(liba::atomic_increment(&count), static_cast<std::int32_t>(0x80000000u));

    count = 0;
    const int rounds = 50000;
    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < 4; ++t) {
        workers.push_back(std::make_unique<Worker>([&](Worker&) {
            for (int i = 0; i < rounds; ++i) {
                liba::atomic_increment(&count);
                liba::atomic_increment(&count);
                // Each round adds one in total, so four threads end at 200000.
                liba::atomic_decrement(&count);
            }
        }));
        ASSERT_TRUE(workers.back()->start());
    }
    for (auto& worker : workers) worker->wait();
    EXPECT_EQ(count, 4 * rounds);
}

}
