#pragma once

#include <atomic>
#include <cstdint>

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

    bool is_active() const { return state_of(word_.load()) == active; }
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
    enum State : std::uint32_t { idle, active, completed_while_idle };
    // The state in the low two bits and above them the serial of the latest
    // activation, which every completion carries: one left over from before
    // a cancel is told from the completion of a later activation. One word,
    // so that a worker reads both at once.
    std::atomic<std::uint32_t> word_{idle};

    static State state_of(std::uint32_t word) { return static_cast<State>(word & 3); }
    static std::uint32_t serial_of(std::uint32_t word) { return word >> 2; }
    // Serials wrap within their 30 bits.
    static std::uint32_t next_serial(std::uint32_t word) { return (serial_of(word) + 1) & (~std::uint32_t(0) >> 2); }
    static std::uint32_t make_word(std::uint32_t serial, State state) { return serial << 2 | state; }
};
