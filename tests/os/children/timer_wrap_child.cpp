// Runs a 0.4 s timer across the wrap of the tick counter. This program's own
// liba::tick_count takes the place of the platform's (the linker takes the
// program's definition first): it runs with the platform's clock but stands
// 200 ms before the wrap at the start. Ends with 0 when the timer fired after
// 0.4 s, 1 when it fired early, 2 when it did not fire within 3 s, 3 when the
// program's counter is not the one in use.
#include <windows.h>

#include "liba/Stopwatch.h"
#include "liba/Timer.h"
#include "os/Application.h"

namespace liba {

std::uint32_t tick_count() {
    static const std::uint32_t offset = 0xFFFFFFFFu - 200u - GetTickCount();
    return GetTickCount() + offset;
}

}

namespace {

struct Expiry : liba::Timer::Listener {
    bool fired = false;
    void on_timer(liba::Timer&) override { fired = true; }
};

}

int main() {
    os::Application application(GetModuleHandleW(nullptr));
    Expiry expiry;
    liba::Timer timer(&expiry);
    if (liba::tick_count() < 0xFFFFFF00u) return 3;
    const DWORD began = GetTickCount();
    timer.start(0.4);
    while (!expiry.fired && GetTickCount() - began < 3000) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (!expiry.fired && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    if (!expiry.fired) return 2;
    // Wine's tick counter may lag the clock by a few milliseconds.
    return GetTickCount() - began >= 400 - 16 ? 0 : 1;
}
