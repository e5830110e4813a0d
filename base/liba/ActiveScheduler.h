#pragma once

#include <cstdint>
#include <memory>

#include "liba/Active.h"
#include "liba/Stopwatch.h"
#include "liba/Timer.h"

// Runs the completions of active objects and serves the one-shot timers,
// through a hidden window of the user-interface thread: a completion is
// WM_USER+5 posted to it with the object's address and the serial of the
// activation it completes, and all timers share its window timer. One per
// process, owned by os::Application.
class CActiveScheduler : liba::Nocopy {
public:
    // Registers the hidden window's class with the module; a window that
    // cannot be made is a fatal report.
    explicit CActiveScheduler(void* module_handle);
    virtual ~CActiveScheduler();

    // The process's scheduler, the application object's; a fatal report
    // while there is none.
    static CActiveScheduler& get();

    void set_active(CActive& object);
    // From any thread.
    void notify(CActive& object);
    // Waits for the object's own completion, holding back those of others,
    // which then run in the order they arrived.
    void cancel(CActive& object);
    // Runs the completion of the object that a WM_USER+5 names; an address
    // that is not on the active list, or a completion of an earlier
    // activation (one that a cancel left queued), is logged and ignored.
    int process_actives(CActive* object, std::uint32_t serial);
    // Completes the due timers and arms the window timer for the next.
    void check_timers();
    // The clock the timers run by: the tick counter, unless a test sets a
    // clock of its own to drive them (null: the tick counter again).
    void set_clock(liba::Stopwatch::Clock clock);
    std::uint32_t now() const;

    void add_timer(liba::Timer::Impl& timer);
    // False when the timer was not on the list.
    bool remove_timer(liba::Timer::Impl& timer);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};
