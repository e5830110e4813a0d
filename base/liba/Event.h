#pragma once

#include "liba/Nocopy.h"

namespace liba {

// A manual-reset event, not signalled when made.
class Event : Nocopy {
public:
    Event();
    ~Event();
    // Stays signalled until reset.
    void set();
    void reset();
    // Until signalled, without time-out; does not reset.
    void wait();
    void* handle() const { return handle_; }

private:
    void* handle_;
};

}
