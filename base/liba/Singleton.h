#pragma once

#include "liba/Gluck.h"

namespace liba {

// Gives a class one process-wide instance that any code reaches through
// instance(). A second instance while one exists is a broken invariant.
template <class T>
class Singleton {
public:
    static T* instance() { return instance_; }

protected:
    Singleton() {
        if (instance_) gluck(L"Singleton::Singleton()", L"Singleton is already instantiated");
        instance_ = static_cast<T*>(this);
    }
    ~Singleton() { instance_ = nullptr; }

    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    inline static T* instance_ = nullptr;
};

}
