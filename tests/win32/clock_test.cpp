/*
 * Checks the real clock by ranges and order, since the moment of the run can't be known
 * beforehand.
 */
#include "win32/clock.h"

#include <gtest/gtest.h>

namespace revo::win32 {
namespace {

TEST(Win32Clock, GivesAPlausibleLocalMinuteAndACounterThatNeverGoesBack) {
    const SystemClock clock;
    const LocalMinute now = clock.now();
    EXPECT_GE(now.year, 2000);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour <= 23);
    EXPECT_TRUE(now.minute >= 0 && now.minute <= 59);
    double last = clock.monotonicSeconds();
    EXPECT_GE(last, 0.0);
    // Readings taken this close together may be equal, so a repeat passes and only a step
    // backwards fails.
    for (int i = 0; i < 1000; ++i) {
        const double t = clock.monotonicSeconds();
        EXPECT_GE(t, last);
        last = t;
    }
}

}  // namespace
}  // namespace revo::win32
