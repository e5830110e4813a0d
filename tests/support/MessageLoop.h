#pragma once

#include <windows.h>

// A test's own get-translate-dispatch loop for the calling thread.
class MessageLoop {
public:
    // Dispatches until done() holds or the time is up; done()'s last answer.
    template <class Done>
    static bool run_until(Done done, DWORD timeout_ms = 5000) {
        const DWORD start = GetTickCount();
        while (!done()) {
            const DWORD elapsed = GetTickCount() - start;
            if (elapsed >= timeout_ms) return done();
            dispatch_waiting(done);
            if (done()) return true;
            // Also for messages that were queued before the wait.
            MsgWaitForMultipleObjectsEx(0, nullptr, timeout_ms - elapsed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
        return true;
    }

    // Dispatches for the whole time.
    static void run_for(DWORD ms) {
        run_until([] { return false; }, ms);
    }

    // Dispatches what is queued now, one message at a time, stopping early when done() holds.
    template <class Done>
    static void dispatch_waiting(Done done) {
        MSG message;
        while (!done() && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }

    // Dispatches one queued message; false when none was queued.
    static bool dispatch_one() {
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) return false;
        TranslateMessage(&message);
        DispatchMessageW(&message);
        return true;
    }
};
