#pragma once

#include <cstdint>

#include "liba/ActiveScheduler.h"
#include "liba/Stopwatch.h"
#include "support/MessageLoop.h"

// Stops the clock of the one-shot timers for as long as it lives: a timer
// falls due only when the test moves the clock on, however slow the machine.
// Needs the application object (its scheduler).
class DrivenTimers {
public:
    DrivenTimers() {
        now() = liba::tick_count();
        CActiveScheduler::get().set_clock(&DrivenTimers::read);
    }
    ~DrivenTimers() { CActiveScheduler::get().set_clock(nullptr); }
    DrivenTimers(const DrivenTimers&) = delete;
    DrivenTimers& operator=(const DrivenTimers&) = delete;

    // Dispatches what is queued, then moves the clock on and runs the
    // listeners of the timers due by then.
    void advance(std::uint32_t ms) {
        dispatch_queued();
        now() += ms;
        CActiveScheduler::get().check_timers();
        dispatch_queued();
    }

private:
    static void dispatch_queued() {
        while (MessageLoop::dispatch_one()) {
        }
    }
    static std::uint32_t& now() {
        static std::uint32_t value = 0;
        return value;
    }
    static std::uint32_t read() { return now(); }
};
