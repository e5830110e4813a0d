/*
 * Gives the system's uptime in milliseconds, wrapping after about 49.7 days.
 */
#include "liba/Stopwatch.h"

#include <windows.h>

namespace liba {

std::uint32_t tick_count() { return GetTickCount(); }

}
