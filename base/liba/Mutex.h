#pragma once

#include "liba/InplaceImpl.h"
#include "liba/Nocopy.h"

namespace liba {

struct MutexImpl;

// A recursive lock (the platform's critical section).
class Mutex : Nocopy, InplaceImpl<MutexImpl, 32> {
public:
    Mutex();
    ~Mutex();
    void lock();
    void unlock();
};

// Holds a Mutex for the scope.
class Lock : Nocopy {
public:
    explicit Lock(Mutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    ~Lock() { mutex_.unlock(); }
private:
    Mutex& mutex_;
};

}
