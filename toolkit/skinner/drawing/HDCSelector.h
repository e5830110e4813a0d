#pragma once

#include <windows.h>

#include "liba/Nocopy.h"

namespace skinner {

// A memory device context compatible with another one, holding one bitmap
// for the scope. Without a bitmap there is no context. A bitmap that cannot
// be selected is fatal.
class HDCSelector : liba::Nocopy {
public:
    HDCSelector(HDC compatible, HBITMAP bitmap);
    ~HDCSelector();

    HDC get() const { return dc_; }
    operator HDC() const { return dc_; }

private:
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

}
