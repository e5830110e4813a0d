#pragma once

#include <atomic>

#include "liba/Event.h"
#include "liba/InplaceImpl.h"
#include "liba/Nocopy.h"

namespace liba {

struct ThreadImpl;

// A worker thread running run() once, with COM (multithreaded apartment)
// initialised for it. Its owner stops it, wakes it if it sleeps and waits
// for it before any member the body uses goes: destroying a Thread whose
// thread still runs is a fatal error.
class Thread : Nocopy, InplaceImpl<ThreadImpl, 8> {
public:
    Thread();
    virtual ~Thread();

    // False when a thread is already held (running, or ended and not waited
    // for), or when it cannot be created.
    bool start();
    // Sets the stop flag; a sleeping body must also be woken by its owner.
    void stop() { stopping_.store(true); }
    bool is_stopping() const { return stopping_.load(); }
    // Waits for the thread to end, then lets go of it; at once when none is held.
    void wait();

protected:
    // The body; its result is ignored.
    virtual int run() = 0;

private:
    static unsigned long __stdcall thread_proc(void* self);

    std::atomic<bool> stopping_{false};
    // From start until the body and its COM scope are done.
    std::atomic<bool> running_{false};
};

}
