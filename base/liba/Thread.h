#pragma once

#include <atomic>

#include "liba/InplaceImpl.h"
#include "liba/Nocopy.h"

namespace liba {

struct ThreadImpl;

// A worker thread running run() once, with COM initialised for it. The
// owner stops it and waits for it before the object goes.
class Thread : Nocopy, InplaceImpl<ThreadImpl, 8> {
public:
    Thread();
    virtual ~Thread();

    // False when a thread is already held (running, or ended and not waited for).
    bool start();
    // Sets the stop flag; a sleeping body must also be woken by its owner.
    void stop() { stopping_.store(true); }
    bool is_stopping() const { return stopping_.load(); }
    // Waits for the thread to end, then lets go of it; at once when none is held.
    void wait();

protected:
    virtual int run() = 0;

private:
    static unsigned long __stdcall thread_proc(void* self);

    std::atomic<bool> stopping_{false};
};

// A manual-reset event, not signalled when made.
class Event : Nocopy {
public:
    Event();
    ~Event();
    void set();
    void reset();
    void wait();
    void* handle() const { return handle_; }
private:
    void* handle_;
};

}
