#pragma once

#include <cstdint>

namespace liba {

// The platform's millisecond tick counter; it wraps after 2^32 ms.
std::uint32_t tick_count();

// Seconds from a start on the tick counter. Intervals are taken modulo
// 2^32 ms, so one wrap of the counter between start and reading is harmless.
class Stopwatch {
public:
    using Clock = std::uint32_t (*)();

    explicit Stopwatch(Clock clock = &tick_count);

    double elapsed() const;
    // The elapsed time, then a fresh start.
    double lap();

private:
    Clock clock_;
    std::uint32_t start_;
};

// Seconds since the program started; log lines stamp themselves with it.
double app_time();

}
