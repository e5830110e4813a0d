#pragma once

#include "liba/Nocopy.h"

namespace os {

// A directory search of the platform, closed when the holder goes.
class FindHandle : liba::Nocopy {
public:
    // Takes over a handle from the search's start; a failed start's value is fine.
    explicit FindHandle(void* handle) : handle_(handle) {}
    ~FindHandle() { close(); }

    bool valid() const;
    void* get() const { return handle_; }
    void close();

private:
    void* handle_;
};

}
