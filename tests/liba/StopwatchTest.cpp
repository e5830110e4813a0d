/*
 * Checks the stopwatch against a counter the test sets by hand, and the application time against
 * the real clock.
 */
#include <gtest/gtest.h>

#include "liba/Stopwatch.h"

namespace {

std::uint32_t fake_now = 0;
std::uint32_t fake_clock() { return fake_now; }

TEST(Stopwatch, MeasuresSecondsAcrossTheCounterWrap) {
    const struct {
        std::uint32_t start;
        std::uint32_t later;
        double seconds;
    } cases[] = {
        {1000, 2500, 1.5},
        {0, 0, 0.0},
        {0xffffffffu - 999, 500, 1.5},  // the counter wrapped in between
        {0xffffffffu, 0, 0.001},
        {5, 4, 4294967.295},             // just short of a whole wrap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        fake_now = c.start;
        liba::Stopwatch watch(&fake_clock);
        fake_now = c.later;
        // From 4294966296 to 500 the unsigned difference is 1500 milliseconds, so a single wrap
        // does no harm.
        EXPECT_DOUBLE_EQ(watch.elapsed(), c.seconds);
        // A lap gives the same time and restarts the watch, hence the zero that follows.
        EXPECT_DOUBLE_EQ(watch.lap(), c.seconds);
        EXPECT_DOUBLE_EQ(watch.elapsed(), 0.0);
        fake_now += 250;
        EXPECT_DOUBLE_EQ(watch.elapsed(), 0.25);
    }
}

TEST(Stopwatch, ApplicationTimeCountsFromTheStart) {
    double first = liba::app_time();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 600.0);
    EXPECT_GE(liba::app_time(), first);
}

}
