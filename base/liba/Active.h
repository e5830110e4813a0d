#pragma once

#include <atomic>

#include "liba/Nocopy.h"

class CActiveScheduler;

// An object that waits for something to be finished, here or on another
// thread. Whoever finishes it completes it with notify(); the scheduler then
// runs RunL() on the user-interface thread, from the ordinary message loop.
// Each activation is completed once; an object must be idle when it goes.
class CActive : liba::Nocopy {
public:
    CActive() = default;
    virtual ~CActive();

    bool is_active() const { return state_.load() == active; }
    void set_active();
    // From any thread.
    void notify();
    // When active: ends the activation without running RunL().
    void cancel();

protected:
    virtual void RunL() = 0;
    // Must see to it that the current activation's completion reaches the
    // scheduler (by notify(), unless it is already on its way), so that a
    // waiting cancel can end.
    virtual void DoCancel() = 0;

private:
    friend class CActiveScheduler;
    // A worker that completes an idle object (its RunL() still running)
    // leaves it completed_while_idle; marking it active again then completes
    // it at once, so the completion is neither fatal nor lost.
    enum State { idle, active, completed_while_idle };
    std::atomic<int> state_{idle};
};
