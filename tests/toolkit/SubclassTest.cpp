/*
 * Checks how several ControlSubclass objects share one window. The common window_proc takes the
 * place of the window's procedure, offers each message to the attached objects from the newest to
 * the oldest, hands an unclaimed one to the previous procedure, and gives way to that procedure
 * after the last detach. Watcher objects write their names to the fixture's seen list and
 * previous_proc writes message numbers to seen_by_previous, so the two lists together show who was
 * reached and in what order. The later tests attach, detach or delete objects while a dispatch is
 * running.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skinner/platform/ControlSubclass.h"

namespace {

// Numbers from WM_APP up are left to applications, so the system sends none of its own that could
// be mistaken for the probe.
const UINT probe = WM_APP + 1;
// Differs from 0, the result for a window without entry, and from the 5 and 7 that the watchers
// claim with.
const LRESULT previous_result = 42;

// What the window's own procedure saw.
std::vector<UINT> seen_by_previous;

// Whatever is not the probe must go on to DefWindowProcW; without its answer to WM_NCCREATE the
// window could not even be created.
LRESULT CALLBACK previous_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    seen_by_previous.push_back(message);
    if (message == probe) return previous_result;
    return DefWindowProcW(window, message, wparam, lparam);
}

// Keeps a reference to the list, so the list must outlive the watcher; the fixture's member does.
class Watcher : public skinner::ControlSubclass {
public:
    Watcher(std::vector<std::string>& seen, std::string name) : seen_(seen), name_(std::move(name)) {}

    // Claims with this result when set.
    bool claims = false;
    // Returned whether or not the message is claimed, so a test can show that the result of an
    // object that passes the message on is ignored.
    LRESULT result = 0;
    // Runs inside on_message for the probe.
    std::function<void()> during;

    // Logs just the probe and WM_DESTROY, as the system's other messages would blur the order. The
    // name is written before during runs, so names from a nested dispatch come after it.
    LRESULT on_message(UINT message, WPARAM, LPARAM, bool& pass_on) override {
        if (message == probe || message == WM_DESTROY) seen_.push_back(name_);
        if (message == probe && during) during();
        if (claims) pass_on = false;
        return result;
    }

private:
    std::vector<std::string>& seen_;
    std::string name_;
};

// Watchers are locals of the test body and are gone before TearDown destroys the window, so they
// detach from a window that still exists.
class Subclassing : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW window_class = {};
        window_class.lpfnWndProc = previous_proc;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"SubclassTestWindow";
        // Fails harmlessly from the second test on in the same process: the class is still
        // registered then, with the same procedure.
        RegisterClassW(&window_class);
        window = make_window();
        // Cleared after the window is made, because creation itself sends messages to
        // previous_proc.
        seen_by_previous.clear();
    }
    void TearDown() override {
        if (IsWindow(window)) DestroyWindow(window);
    }
    static HWND make_window() {
        return CreateWindowExW(0, L"SubclassTestWindow", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               GetModuleHandleW(nullptr), nullptr);
    }
    LRESULT send() { return SendMessageW(window, probe, 0, 0); }
    // The W form matches the window's class. For a window of the other character set Windows may
    // return a handle in place of the address, and the comparisons would fail.
    WNDPROC procedure() const { return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)); }
    bool previous_saw(UINT message) const {
        return std::find(seen_by_previous.begin(), seen_by_previous.end(), message) != seen_by_previous.end();
    }

    HWND window = nullptr;
    std::vector<std::string> seen;
};

using Names = std::vector<std::string>;

}

TEST_F(Subclassing, EveryObjectSeesTheMessageNewestFirstThenThePreviousProcedure) {
    Watcher first(seen, "first"), second(seen, "second");
    first.subclass(window);
    second.subclass(window);
    EXPECT_EQ(send(), previous_result);
    EXPECT_EQ(seen, (Names{"second", "first"}));
    EXPECT_TRUE(previous_saw(probe));
}

TEST_F(Subclassing, OfSeveralClaimsTheEarliestAttachedWins) {
    // First is attached earlier and answers 5, second answers 7. Second is called first, yet with
    // both claiming the result is 5; if second alone claims it is 7, and with no claim the
    // previous procedure's 42 comes through.
    const struct { bool first_claims, second_claims; LRESULT result; } cases[] = {
        {true, true, 5}, {false, true, 7}, {true, false, 5}, {false, false, previous_result},
    };
    for (const auto& c : cases) {
        // Made anew in each pass: their destructors detach them, so the next pass starts with the
        // plain window.
        Watcher first(seen, "first"), second(seen, "second");
        first.claims = c.first_claims;
        first.result = 5;
        second.claims = c.second_claims;
        second.result = 7;
        first.subclass(window);
        second.subclass(window);
        seen.clear();
        seen_by_previous.clear();
        EXPECT_EQ(send(), c.result);
        EXPECT_EQ(seen, (Names{"second", "first"})) << "every object sees a claimed message too";
        EXPECT_EQ(previous_saw(probe), !c.first_claims && !c.second_claims);
    }
}

// While one object is left, the common procedure has to stay in place; the last one to leave puts
// the old one back. A repeated unsubclass changes nothing.
TEST_F(Subclassing, ThePreviousProcedureComesBackWithTheLastDetach) {
    Watcher first(seen, "first"), second(seen, "second");
    first.subclass(window);
    second.subclass(window);
    EXPECT_EQ(procedure(), &skinner::ControlSubclass::window_proc);
    second.unsubclass();
    EXPECT_EQ(procedure(), &skinner::ControlSubclass::window_proc);
    EXPECT_EQ(second.get_window(), nullptr);
    first.unsubclass();
    EXPECT_EQ(procedure(), &previous_proc);
    first.unsubclass();
    EXPECT_EQ(send(), previous_result);
    EXPECT_TRUE(seen.empty());
}

// Each pass destroys a window of its own and leaves the fixture's alone. A claim keeps WM_DESTROY
// from the previous procedure, but must not keep the objects from being detached, or they would
// hold a dead window handle.
TEST_F(Subclassing, DestroyingTheWindowDetachesEveryObject) {
    for (bool claimed : {false, true}) {
        HWND other = make_window();
        Watcher first(seen, "first"), second(seen, "second");
        second.claims = claimed;
        first.subclass(other);
        second.subclass(other);
        seen.clear();
        seen_by_previous.clear();
        DestroyWindow(other);
        EXPECT_EQ(seen, (Names{"second", "first"}));
        EXPECT_EQ(first.get_window(), nullptr);
        EXPECT_EQ(second.get_window(), nullptr);
        EXPECT_EQ(previous_saw(WM_DESTROY), !claimed);
    }
}

// Attaching twice makes two entries for one object, and a single unsubclass removes both.
TEST_F(Subclassing, AnObjectAttachedTwiceSeesEachMessageTwiceAndLeavesAtOnce) {
    Watcher twice(seen, "twice");
    twice.subclass(window);
    twice.subclass(window);
    send();
    EXPECT_EQ(seen, (Names{"twice", "twice"}));
    twice.unsubclass();
    EXPECT_EQ(procedure(), &previous_proc);
}

TEST_F(Subclassing, AttachingToAnotherWindowLeavesTheFirst) {
    HWND other = make_window();
    {
        // An object belongs to one window at a time, so the second subclass call detaches it from
        // the first window. The block ends the watcher while both windows still exist.
        Watcher watcher(seen, "watcher");
        watcher.subclass(window);
        watcher.subclass(other);
        EXPECT_EQ(procedure(), &previous_proc);
    }
    EXPECT_EQ(send(), previous_result);
    EXPECT_TRUE(seen.empty());
    DestroyWindow(other);
}

TEST_F(Subclassing, AMessageForAWindowWithoutEntryIsDropped) {
    // Called directly for a window that was never subclassed: there is no previous procedure to
    // hand the message to, so the result is 0.
    EXPECT_EQ(skinner::ControlSubclass::window_proc(window, probe, 0, 0), 0);
    EXPECT_TRUE(seen_by_previous.empty());
}

TEST_F(Subclassing, AnObjectDetachedOrDestroyedDuringDispatchIsSkipped) {
    Watcher first(seen, "first");
    auto second = std::make_unique<Watcher>(seen, "second");
    Watcher third(seen, "third");
    first.subclass(window);
    second->subclass(window);
    third.subclass(window);
    // Second is next in line when third deletes it. A dispatch that went through a list of
    // pointers copied at its start would now call a dead object.
    third.during = [&] { second.reset(); };
    send();
    EXPECT_EQ(seen, (Names{"third", "first"}));

    seen.clear();
    // Here the object lives on and is merely detached; it must be skipped all the same.
    third.during = [&] { first.unsubclass(); };
    send();
    EXPECT_EQ(seen, (Names{"third"}));
}

TEST_F(Subclassing, AnObjectAttachedDuringDispatchSeesTheNextMessage) {
    Watcher first(seen, "first"), late(seen, "late");
    first.subclass(window);
    first.during = [&] {
        // The check keeps late from being attached again by the second probe, which would make it
        // see later messages twice.
        if (!late.get_window()) late.subclass(window);
    };
    send();
    EXPECT_EQ(seen, (Names{"first"}));
    seen.clear();
    send();
    EXPECT_EQ(seen, (Names{"late", "first"}));
}

// Both objects leave inside the handler, yet window_proc stays installed until the outer send has
// finished with the entry. First is never reached, and the nested probe finds no object left, so
// seen holds one name and the nested result is 42.
TEST_F(Subclassing, TheEntryGoesOnlyAfterTheOutermostDispatchReturns) {
    Watcher first(seen, "first"), second(seen, "second");
    first.subclass(window);
    second.subclass(window);
    WNDPROC during_dispatch = nullptr;
    LRESULT nested = 0;
    second.during = [&] {
        first.unsubclass();
        second.unsubclass();
        during_dispatch = procedure();
        // A nested message meanwhile goes straight to the previous procedure.
        nested = send();
    };
    EXPECT_EQ(send(), previous_result);
    EXPECT_EQ(during_dispatch, &skinner::ControlSubclass::window_proc);
    EXPECT_EQ(nested, previous_result);
    EXPECT_EQ(procedure(), &previous_proc);
    EXPECT_EQ(seen, (Names{"second"}));
}

TEST_F(Subclassing, AnObjectLeavingDuringANestedDispatchIsSkippedByTheOuterOne) {
    Watcher first(seen, "first"), second(seen, "second");
    first.subclass(window);
    second.subclass(window);
    bool nested = false;
    // The outer probe logs second and sends a nested one. That logs second again, which returns
    // early, and then first, which detaches itself. Back in the outer dispatch first is no longer
    // called, which leaves three names. Second is still attached, so the common procedure stays.
    second.during = [&] {
        if (nested) return;
        nested = true;
        first.during = [&] { first.unsubclass(); };
        send();
    };
    send();
    EXPECT_EQ(seen, (Names{"second", "second", "first"}));
    EXPECT_EQ(procedure(), &skinner::ControlSubclass::window_proc);
    second.unsubclass();
    EXPECT_EQ(procedure(), &previous_proc);
}
