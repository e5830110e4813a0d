/*
 * Measures elapsed seconds on a wrapping millisecond counter.
 */
#include "liba/Stopwatch.h"

namespace liba {

namespace {

double seconds_between(std::uint32_t start, std::uint32_t now) {
    // Unsigned subtraction survives a wrap: from 0xFFFFFF00 to 0x00000100 is 0x200, or 512 ms,
    // giving 0.512.
    return static_cast<std::uint32_t>(now - start) * 0.001;
}

// Started during static initialisation, before the program's entry runs.
const Stopwatch application_stopwatch;

}

Stopwatch::Stopwatch(Clock clock) : clock_(clock), start_(clock()) {}

double Stopwatch::elapsed() const { return seconds_between(start_, clock_()); }

double Stopwatch::lap() {
    // One reading serves as both end and new start, so successive laps lose no time.
    std::uint32_t now = clock_();
    double seconds = seconds_between(start_, now);
    start_ = now;
    return seconds;
}

double app_time() { return application_stopwatch.elapsed(); }

}
