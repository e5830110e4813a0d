#pragma once

#include "liba/Nocopy.h"

namespace os {

// COM for the calling thread, multithreaded apartment, for the scope.
class ComInit : liba::Nocopy {
public:
    ComInit();
    ~ComInit();
private:
    bool initialised_;
};

}
