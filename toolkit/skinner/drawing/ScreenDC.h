#pragma once

#include <windows.h>

#include "liba/Nocopy.h"

namespace skinner {

// The screen's device context, borrowed for the scope.
class ScreenDC : liba::Nocopy {
public:
    ScreenDC() : dc_(GetDC(nullptr)) {}
    ~ScreenDC() { ReleaseDC(nullptr, dc_); }

    HDC get() const { return dc_; }
    operator HDC() const { return dc_; }
    int bits_per_pixel() const { return GetDeviceCaps(dc_, BITSPIXEL); }

private:
    HDC dc_;
};

}
