/*
 * Sends real key presses and compares what a KeyboardHook sees with what still arrives at a
 * focused window. type() injects the keys from a second thread while the test thread keeps its
 * message loop running for hook and window. The hook's record and reached_window are then
 * compared, so FrontWindow, which empties the latter, has to exist before typing starts.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>
#include <utility>
#include <vector>

#include "os/KeyboardHook.h"
#include "support/DesktopLock.h"
#include "support/MessageLoop.h"

namespace {

using Keys = std::vector<std::pair<unsigned, bool>>;

// Keys no other test presses, so that parallel test programs do not disturb.
const unsigned passed_key = 'J';
const unsigned swallowed_key = 'K';

bool is_ours(unsigned key) { return key == passed_key || key == swallowed_key; }

// The keys go to whichever window of the desktop has the focus: test
// programs that type take turns.
class KeyboardHookTest : public ::testing::Test {
    // As a fixture member it is held from before the test body until after it, so it outlasts the
    // window and the hooks.
    DesktopLock desktop_;
};

class RecordingHook : public KeyboardHook {
public:
    Keys seen;
    bool OnKeyboardEvent(unsigned virtual_key, bool key_down) override {
        // Foreign keys pass through unrecorded, which keeps the event counts exact even if someone
        // types meanwhile.
        if (!is_ours(virtual_key)) return false;
        seen.emplace_back(virtual_key, key_down);
        return virtual_key == swallowed_key;
    }
};

// Global because window_proc is a plain callback. Windows calls it on the thread that created the
// window, the same one that reads this list, so no lock is needed.
Keys reached_window;

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && is_ours(static_cast<unsigned>(wparam))) {
        reached_window.emplace_back(static_cast<unsigned>(wparam), message == WM_KEYDOWN);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// A focused window in front, as the application that the user types into.
class FrontWindow {
public:
    FrontWindow() {
        WNDCLASSW window_class = {};
        window_class.lpfnWndProc = window_proc;
        window_class.hInstance = GetModuleHandleW(nullptr);
        window_class.lpszClassName = L"KeyboardHookTestWindow";
        // Runs once per FrontWindow; after the first time the class already exists and the call
        // changes nothing.
        RegisterClassW(&window_class);
        window_ = CreateWindowExW(0, L"KeyboardHookTestWindow", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                                  100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // Other test programs may have windows of their own in front.
        MessageLoop::run_until([this] {
            // Repeated on each poll, since Windows may refuse the foreground at first.
            SetForegroundWindow(window_);
            SetFocus(window_);
            return GetForegroundWindow() == window_ && GetFocus() == window_;
        }, 2000);
        MessageLoop::run_for(50);
        // Emptied only after the loop has run a little longer, so that late messages do not count
        // for the test.
        reached_window.clear();
    }
    ~FrontWindow() { DestroyWindow(window_); }
private:
    HWND window_;
};

// Presses and releases each key from another thread, as the keyboard would,
// while this thread serves the hook.
template <class Done>
void type(std::vector<unsigned> keys, Done done) {
    std::thread keyboard([keys] {
        for (unsigned key : keys) {
            INPUT input[2] = {};
            input[0].type = input[1].type = INPUT_KEYBOARD;
            input[0].ki.wVk = input[1].ki.wVk = static_cast<WORD>(key);
            input[1].ki.dwFlags = KEYEVENTF_KEYUP;
            // Press and release go in one call, so no other input can come between them. Each key
            // therefore makes two events, and two keys make the 4 that a test waits for.
            SendInput(2, input, sizeof(INPUT));
        }
    });
    MessageLoop::run_until(done);
    keyboard.join();
    // The hook sees a key before the window does, so done can hold while messages are still on
    // their way. This delivers them and also brings out any key that should have been swallowed.
    MessageLoop::run_for(100);
}

void type(std::vector<unsigned> keys, const RecordingHook& hook, std::size_t expected_events) {
    type(std::move(keys), [&] { return hook.seen.size() >= expected_events; });
}

}

TEST_F(KeyboardHookTest, SeesEveryKeyAndSwallowedKeysReachNoWindow) {
    FrontWindow front;
    RecordingHook hook;
    type({passed_key, swallowed_key}, hook, 4);
    EXPECT_EQ(hook.seen, (Keys{{passed_key, true}, {passed_key, false}, {swallowed_key, true}, {swallowed_key, false}}));
    EXPECT_EQ(reached_window, (Keys{{passed_key, true}, {passed_key, false}}));
}

TEST_F(KeyboardHookTest, ASecondHookWhileOneIsActiveInstallsNothing) {
    FrontWindow front;
    RecordingHook first;
    {
        RecordingHook second;
        type({passed_key}, first, 2);
        EXPECT_TRUE(second.seen.empty());
    }
    // Only the hook's record is emptied. reached_window keeps the pair from the first round, and
    // the swallowed key must add nothing to it.
    first.seen.clear();
    type({swallowed_key}, first, 2);
    EXPECT_EQ(first.seen, (Keys{{swallowed_key, true}, {swallowed_key, false}})) << "the first hook stays in place";
    EXPECT_EQ(reached_window, (Keys{{passed_key, true}, {passed_key, false}}));
}

TEST_F(KeyboardHookTest, AGoneHookSwallowsNothing) {
    FrontWindow front;
    {
        RecordingHook hook;
    }
    // There is no hook left to count events, so the wait looks at the window's own list.
    type({swallowed_key}, [] { return reached_window.size() >= 2; });
    EXPECT_EQ(reached_window, (Keys{{swallowed_key, true}, {swallowed_key, false}}));
}
