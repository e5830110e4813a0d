/*
 * Checks the scheduler of active objects: an object is marked active, something calls notify, and
 * the scheduler runs the object's RunL from the message loop of the user interface thread. A
 * completion travels as a message to the scheduler's window, so many tests work on the queue
 * directly, posting to it or looking into it. The harder cases concern cancel, which waits for the
 * object's own completion and must cope with others arriving meanwhile, with a quit and with
 * completions left from earlier. Rules whose breach is fatal are tried in a separate program.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "liba/ActiveScheduler.h"
#include "liba/Gluck.h"
#include "liba/Thread.h"
#include "os/Application.h"
#include "support/MessageLoop.h"
#include "support/FatalReport.h"

namespace {

// Must stay equal to the number the scheduler posts, or the tests that look for it in the queue
// find nothing.
const UINT completion_message = WM_USER + 5;

// Records the names of the objects whose handlers ran, in order.
class Recorder : public CActive {
public:
    // Keeps a reference to the list, which therefore has to outlive the object; the fixture's list
    // does.
    Recorder(std::vector<std::string>& runs, std::string name) : runs_(runs), name_(std::move(name)) {}
    // Cancels here because DoCancel of this class can no longer be reached from the base
    // destructor, and destroying an active object ends in a fatal report.
    ~Recorder() override { cancel(); }

    // Starts as true, so false proves that the handler ran and found its object idle.
    bool active_in_handler = true;
    DWORD handler_thread = 0;
    // The number of further runs the handler asks for: with 2, one completion from outside leads
    // to three runs.
    int rearm = 0;
    // Cancelled from this object's handler.
    CActive* cancels = nullptr;

protected:
    void RunL() override {
        runs_.push_back(name_);
        // Noted before the handler marks the object active again, which would hide the state it
        // was called in.
        active_in_handler = is_active();
        handler_thread = GetCurrentThreadId();
        if (cancels) cancels->cancel();
        if (rearm > 0) {
            --rearm;
            // Comes before notify, as completing an idle object breaks one of the scheduler's
            // rules.
            set_active();
            notify();
        }
    }
    // Supplies the completion that cancel waits for; without it the wait would go on.
    void DoCancel() override { notify(); }

private:
    std::vector<std::string>& runs_;
    std::string name_;
};

// Completes an object from a thread of its own.
class Notifier : public liba::Thread {
public:
    explicit Notifier(CActive& object, int times = 1) : object_(object), times_(times) {}
    // Waits for the thread, which still uses the members and the object while it runs.
    ~Notifier() override { wait(); }
protected:
    int run() override {
        for (int i = 0; i < times_; ++i) object_.notify();
        return 0;
    }
private:
    CActive& object_;
    int times_;
};

// Returning TRUE goes on to the next window and FALSE ends the search. The parameter carries the
// address of the caller's result, which stays null when no window of that class turns up.
BOOL CALLBACK find_scheduler_window(HWND window, LPARAM parameter) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) != L"CActiveSchedulerClass") return TRUE;
    *reinterpret_cast<HWND*>(parameter) = window;
    return FALSE;
}

HWND scheduler_window() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), find_scheduler_window, reinterpret_cast<LPARAM>(&found));
    return found;
}

class Scheduler : public testing::Test {
protected:
    // Active objects need an application to exist. The objects are locals of the test bodies and
    // so are gone before it is destroyed.
    os::Application application{GetModuleHandleW(nullptr)};
    std::vector<std::string> runs;
};

}

TEST_F(Scheduler, RunsACompletionOnceFromTheMessageLoopAfterTheObjectWentIdle) {
    Recorder a(runs, "a");
    a.set_active();
    EXPECT_TRUE(a.is_active());
    a.notify();
    EXPECT_TRUE(runs.empty()) << "completions run from the loop, not from notify";
    EXPECT_TRUE(MessageLoop::run_until([&] { return !runs.empty(); }));
    EXPECT_FALSE(a.active_in_handler);
    EXPECT_FALSE(a.is_active());
    // Leaves time for a wrong second run to show itself.
    MessageLoop::run_for(100);
    EXPECT_EQ(runs, std::vector<std::string>{"a"});
}

TEST_F(Scheduler, AHandlerMayMarkItsObjectActiveAgain) {
    Recorder a(runs, "a");
    a.rearm = 2;
    a.set_active();
    a.notify();
    EXPECT_TRUE(MessageLoop::run_until([&] { return runs.size() == 3; }));
    EXPECT_FALSE(a.is_active());
}

TEST_F(Scheduler, ACompletionFromAWorkerThreadRunsOnTheUserInterfaceThread) {
    Recorder a(runs, "a");
    a.set_active();
    Notifier worker(a);
    ASSERT_TRUE(worker.start());
    worker.wait();
    EXPECT_TRUE(MessageLoop::run_until([&] { return !runs.empty(); }));
    EXPECT_EQ(a.handler_thread, GetCurrentThreadId());
}

namespace {

// Its handler has a worker complete it while the handler still runs, with
// the object marked active again before or after that completion.
class CompletedWhileRunning : public CActive {
public:
    explicit CompletedWhileRunning(bool rearm_first) : rearm_first_(rearm_first) {}
    ~CompletedWhileRunning() override { cancel(); }
    int runs = 0;

protected:
    void RunL() override {
        // The second run ends the chain; otherwise each run would bring about another.
        if (++runs > 1) return;
        if (rearm_first_) set_active();
        Notifier worker(*this);
        worker.start();
        // Waiting here makes certain that the completion is signalled while this handler is still
        // running.
        worker.wait();
        if (!rearm_first_) set_active();
    }
    void DoCancel() override { notify(); }

private:
    bool rearm_first_;
};

}

TEST_F(Scheduler, ACompletionSignalledWhileTheHandlerRunsIsNeitherLostNorFatal) {
    for (bool rearm_first : {false, true}) {
        CompletedWhileRunning object(rearm_first);
        object.set_active();
        object.notify();
        EXPECT_TRUE(MessageLoop::run_until([&] { return object.runs == 2; })) << "rearm first: " << rearm_first;
        MessageLoop::run_for(50);
        // Two runs in either order: the first from the test's notify, the second from the
        // worker's. Fewer would mean a lost completion, more a doubled one.
        EXPECT_EQ(object.runs, 2);
        EXPECT_FALSE(object.is_active());
    }
}

TEST_F(Scheduler, AWorkerCompletionOfAnObjectNeverActiveAgainRunsNothing) {
    Recorder a(runs, "a");
    Notifier worker(a);
    worker.start();
    worker.wait();
    MessageLoop::run_for(50);
    EXPECT_TRUE(runs.empty());
}

TEST_F(Scheduler, CancelTakesItsOwnCompletionAndRunsTheOthersAfterwardsInOrder) {
    Recorder a(runs, "a"), b(runs, "b"), c(runs, "c");
    a.set_active();
    b.set_active();
    c.set_active();
    b.notify();
    c.notify();
    // An unrelated message, posted to show that the wait inside cancel takes nothing but
    // completions.
    PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
    a.cancel();
    EXPECT_FALSE(a.is_active());
    // Checked before any loop runs. The completions of b and c lie in the queue ahead of a's own,
    // so cancel holds them back until its wait is over and then runs them in order, while a itself
    // does not run.
    EXPECT_EQ(runs, (std::vector<std::string>{"b", "c"}));
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_APP, WM_APP, PM_NOREMOVE)) << "other messages stay queued";
    MessageLoop::run_for(50);
    EXPECT_EQ(runs, (std::vector<std::string>{"b", "c"}));
}

TEST_F(Scheduler, AHandlerCancellingAnObjectWhoseCompletionIsHeldBackKeepsItFromRunning) {
    Recorder a(runs, "a"), b(runs, "b"), c(runs, "c");
    b.cancels = &c;
    a.set_active();
    b.set_active();
    c.set_active();
    b.notify();
    c.notify();
    // Both completions are off the queue and held back when b's handler cancels c, so cancelling
    // has to reach the held ones as well as those still queued.
    a.cancel();
    EXPECT_EQ(runs, std::vector<std::string>{"b"});
    EXPECT_FALSE(c.is_active());
    MessageLoop::run_for(50);
    EXPECT_EQ(runs, std::vector<std::string>{"b"});
}

namespace {

// Its cancel never completes it; the program is asked to quit instead.
class QuitsOnCancel : public CActive {
protected:
    void RunL() override {}
    void DoCancel() override { PostQuitMessage(7); }
};

}

TEST_F(Scheduler, AQuitEndsACancelsWaitAndStaysForTheLoopOutside) {
    QuitsOnCancel object;
    object.set_active();
    object.cancel();
    EXPECT_FALSE(object.is_active());
    MSG message;
    // Taking the quit off the queue shows that cancel put it back with its exit code, and keeps it
    // from ending the loops of later tests.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
}

namespace {

// Its cancel asks the program to quit, or completes it when told to.
class QuitsOrCompletesOnCancel : public CActive {
public:
    ~QuitsOrCompletesOnCancel() override { cancel(); }
    int runs = 0;
    bool quit_on_cancel = true;

protected:
    void RunL() override { ++runs; }
    void DoCancel() override {
        if (quit_on_cancel) PostQuitMessage(0);
        else notify();
    }
};

// Completes the object as the quit is taken from the queue: its completion
// arrives too late for the cancel that waited for it.
CActive* completed_at_quit = nullptr;

LRESULT CALLBACK complete_at_quit(int code, WPARAM wparam, LPARAM lparam) {
    const MSG* message = reinterpret_cast<const MSG*>(lparam);
    // Other codes do not promise a message to look at. The object must still be active, as
    // completing an idle one breaks a rule.
    if (code == HC_ACTION && message->message == WM_QUIT && completed_at_quit && completed_at_quit->is_active()) {
        completed_at_quit->notify();
        // Cleared so that it completes the object once, and so that the test can tell it happened.
        completed_at_quit = nullptr;
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

}

// Every completion at stake is queued before each check: dispatching what
// is queued shows whether one completes the activation.
TEST_F(Scheduler, ACompletionFromBeforeACancelNeverCompletesALaterActivation) {
    // Is never fulfilled, so dispatching goes on until nothing is left in the queue.
    const auto nothing_else = [] { return false; };
    QuitsOrCompletesOnCancel object;
    object.set_active();
    HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, complete_at_quit, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(hook);
    completed_at_quit = &object;
    // Cancel asks for a quit and takes it from the queue, at which point the hook completes the
    // object. The wait is already ending, so that completion stays queued behind the cancelled
    // activation.
    object.cancel();
    UnhookWindowsHookEx(hook);
    ASSERT_EQ(completed_at_quit, nullptr) << "completed as the cancel took the quit";
    MSG message;
    // Removes the quit that cancel put back, so the later steps do not run into it.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&message, scheduler_window(), completion_message, completion_message, PM_NOREMOVE))
        << "the old completion is queued";

    // The object has the same address as before, so the address alone cannot tell the old
    // completion from one for this activation.
    object.set_active();
    MessageLoop::dispatch_waiting(nothing_else);
    ASSERT_EQ(object.runs, 0) << "the new activation is not completed yet";
    ASSERT_TRUE(object.is_active());

    // A cancel's wait passes over an old completion to its own.
    hook = SetWindowsHookExW(WH_GETMESSAGE, complete_at_quit, nullptr, GetCurrentThreadId());
    completed_at_quit = &object;
    object.cancel();
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // From here cancel completes the object itself. The queue then holds the old completion ahead
    // of the new one, and the wait has to pass over the first and end at the second.
    object.quit_on_cancel = false;
    object.set_active();
    object.cancel();
    // A last activation shows that neither of the two was left behind to complete it.
    object.set_active();
    MessageLoop::dispatch_waiting(nothing_else);
    ASSERT_EQ(object.runs, 0);
    ASSERT_TRUE(object.is_active());

    object.notify();
    EXPECT_TRUE(MessageLoop::run_until([&] { return object.runs == 1; }));
    MessageLoop::dispatch_waiting(nothing_else);
    EXPECT_EQ(object.runs, 1) << "each activation completes once";
    EXPECT_FALSE(PeekMessageW(&message, scheduler_window(), completion_message, completion_message, PM_NOREMOVE));
}

TEST_F(Scheduler, CancellingAnIdleObjectDoesNothing) {
    Recorder a(runs, "a");
    a.cancel();
    MSG message;
    // DoCancel would notify, so an empty queue shows that an idle object's cancel leaves no
    // completion behind.
    EXPECT_FALSE(PeekMessageW(&message, scheduler_window(), completion_message, completion_message, PM_NOREMOVE));
}

TEST_F(Scheduler, IgnoresCompletionsForAddressesThatAreNotActive) {
    Recorder idle(runs, "idle"), active(runs, "active");
    active.set_active();
    HWND window = scheduler_window();
    ASSERT_TRUE(window);
    // Any process may post to the window; none of these addresses may be touched.
    PostMessageW(window, completion_message, 0x1234, 0);
    PostMessageW(window, completion_message, 0, 0);
    // A real object this time, but an idle one: existing is not enough, it has to be marked
    // active.
    PostMessageW(window, completion_message, reinterpret_cast<WPARAM>(&idle), 0);
    MessageLoop::run_for(50);
    EXPECT_TRUE(runs.empty());
    EXPECT_TRUE(active.is_active());
    // Also while a cancel waits.
    PostMessageW(window, completion_message, 0x5678, 0);
    active.cancel();
    EXPECT_TRUE(runs.empty());
}

TEST_F(Scheduler, ASecondCompletionOfOneActivationIsIgnored) {
    Recorder a(runs, "a");
    a.set_active();
    // Both completions are signalled before the loop runs, so the second is already there when the
    // first is handled.
    Notifier worker(a, 2);
    worker.start();
    worker.wait();
    MessageLoop::run_for(100);
    EXPECT_EQ(runs, std::vector<std::string>{"a"});
}

// The first column names the rule that scheduler_child.exe is to break, the others the place and
// message its report must carry. The suite has a name of its own because GoogleTest does not allow
// TEST and TEST_F to share one.
TEST(SchedulerRules, EachBrokenRuleEndsInAFatalReport) {
    const struct { const wchar_t* rule; const wchar_t* place; const wchar_t* message; } cases[] = {
        {L"set_active_twice", L"CActiveScheduler::set_active", L"Object is already active"},
        {L"destroy_active", L"CActive::~CActive()", L"Active object is already active"},
        {L"notify_idle", L"CActiveScheduler::notify()", L"Active object is not active"},
        {L"end_with_active", L"", L"Some active objects still live while scheduler is terminating"},
        {L"no_window", L"CActiveScheduler::CActiveScheduler", L"Cannot create the scheduler's window"},
        {L"second_application", L"Application::Application", L"instance != 0"},
        {L"no_application", L"CActiveScheduler::get", L"No application object"},
    };
    for (const auto& c : cases) expect_fatal_report(L"scheduler_child.exe", c.rule, c.place, c.message);
}
