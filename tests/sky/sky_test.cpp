/*
 * Checks how a local date and zone become a time base, and how weekdays and charts follow from it.
 * ComputeTimeBase gives two counts from 1982-08-19: whole local calendar days, which Weekday
 * takes, and tropical years in Universal Time, which the model's longitudes take. ComputeChart is
 * handed the time base already computed, together with the same date and zone. The precise sky
 * depends on the build and its ephemeris, so its test accepts either a chart or a failure with its
 * reason.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sky/model.h"
#include "sky/precise.h"
#include "sky/sky.h"
#include "sky/tables.h"

namespace revo::sky {
namespace {

const Zone kJapan{9, 0};

// The hour plays no part in this count: noon on 2000-01-01 gives 6344, the same as midnight. The
// empty record counts as the day before 1 January of year 0, since month 0 reads as January and
// day 0 lies one before day 1.
TEST(TimeBaseTest, DayCountsFromTheEpoch) {
    const struct {
        const char* name;
        DateTime dt;
        double days;
    } cases[] = {
        {"epoch", {1982, 8, 19, 0, 0}, 0},
        {"2000-01-01", {2000, 1, 1, 12, 0}, 6344},
        {"2024-03-01", {2024, 3, 1, 0, 0}, 15170},
        {"1900 is no leap year", {1900, 3, 1, 0, 0}, -30121},
        {"2000 is a leap year", {2000, 3, 1, 0, 0}, 6404},
        {"before the epoch", {1970, 1, 1, 0, 0}, -4613},
        {"empty record", {0, 0, 0, 0, 0}, -724142},
        {"month 0 is January", {2000, 0, 1, 0, 0}, 6344},
        {"month rounds half to even", {2000, 2.5, 1, 0, 0}, 6344 + 31},
        {"the day counts on", {2001, 2, 31, 0, 0}, 6771},  // = 2001-03-03
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeTimeBase(c.dt, kJapan).daysFromEpoch, c.days) << c.name;
    }
    EXPECT_EQ(ComputeTimeBase({2001, 3, 3, 0, 0}, kJapan).daysFromEpoch, 6771);
}

TEST(TimeBaseTest, TropicalYearsInUniversalTime) {
    const TimeBase epoch = ComputeTimeBase({1982, 8, 19, 0, 0}, kJapan);
    // Midnight in Japan is 9 hours before midnight UT, and -9/24 is -0.375 days.
    EXPECT_DOUBLE_EQ(epoch.yearsFromEpoch, -0.375 / kTropicalYearDays);
    const TimeBase y2000 = ComputeTimeBase({2000, 1, 1, 12, 0}, kJapan);
    // Noon in Japan is 03:00 UT, which adds 3/24 = 0.125 to the 6344 days.
    EXPECT_DOUBLE_EQ(y2000.yearsFromEpoch, 6344.125 / kTropicalYearDays);
    EXPECT_EQ(ComputeTimeBase({1982, 8, 19, 9, 0}, kJapan).yearsFromEpoch, 0);
    // Hour 25 is not cut off but runs on into the next day, as 01:00 on the 20th.
    EXPECT_DOUBLE_EQ(ComputeTimeBase({1982, 8, 19, 25, 0}, kJapan).yearsFromEpoch,
                     ComputeTimeBase({1982, 8, 20, 1, 0}, kJapan).yearsFromEpoch);
}

TEST(TimeBaseTest, ZoneMinutesTakeTheSignOfTheHours) {
    // At 1982-08-19 00:00 local time the instant in UT lies the zone's offset before the epoch.
    const struct {
        Zone zone;
        double offsetHours;  // east of Greenwich
    } cases[] = {
        {{9, 0}, 9},    {{-3, 30}, -3.5},
        {{5, 30}, 5.5}, {{0, 30}, -0.5},  // 0 hours shows "-", so the minutes count westward
        {{-5, 0}, -5},
    };
    for (const auto& c : cases) {
        // For -3:30 the expected value is positive, 3.5/24 of a day: local midnight west of
        // Greenwich comes after the epoch.
        EXPECT_NEAR(ComputeTimeBase({1982, 8, 19, 0, 0}, c.zone).yearsFromEpoch,
                    -(c.offsetHours / 24) / kTropicalYearDays, 1e-15)
            << c.zone.hours << ":" << c.zone.minutes;
    }
}

// Sunday is 0. The epoch is a Thursday, so the result is days + 4 modulo 7: 6344 leaves 2, which
// gives 6.
TEST(WeekdayTest, KnownDays) {
    EXPECT_EQ(Weekday(0), 4);       // 1982-08-19, Thursday
    EXPECT_EQ(Weekday(6344), 6);    // 2000-01-01, Saturday
    EXPECT_EQ(Weekday(15170), 5);   // 2024-03-01, Friday
    EXPECT_EQ(Weekday(-4613), 4);   // 1970-01-01, Thursday
    EXPECT_EQ(Weekday(-30121), 4);  // 1900-03-01, Thursday
}

// A plain remainder turns negative for days well before the epoch, hence the check of the range 0
// to 6. The span takes in the empty record's -724142, and as 997 leaves 3 modulo 7, the starting
// days pass through every weekday.
TEST(WeekdayTest, NextDayIsNextWeekdayOnBothSidesOfTheEpoch) {
    for (double days = -800000; days < 800000; days += 997) {
        for (int k = 0; k < 8; ++k) {
            const int w = Weekday(days + k);
            ASSERT_GE(w, 0);
            ASSERT_LE(w, 6);
            ASSERT_EQ(Weekday(days + k + 1), (w + 1) % 7) << days + k;
        }
    }
}

TEST(ChartTest, ModelKindIsTheModelsChart) {
    const DateTime dt{2000, 1, 1, 12, 0};
    const TimeBase time = ComputeTimeBase(dt, kJapan);
    const auto outcome = ComputeChart(dt, kJapan, time, SkyKind::Model);
    ASSERT_TRUE(outcome.ok());
    // Compared exactly: the chart must hand on the model's longitudes for the given years
    // unchanged.
    EXPECT_EQ(outcome->longitudes, ModelLongitudes(time.yearsFromEpoch));
    EXPECT_EQ(outcome->time.daysFromEpoch, 6344);
    EXPECT_EQ(outcome->weekday, 6);
}

TEST(ChartTest, PreciseKindKeepsTheModelsTimeBaseOrSaysWhyNot) {
    const DateTime dt{2000, 1, 1, 12, 0};
    const TimeBase time = ComputeTimeBase(dt, kJapan);
    const Chart model = *ComputeChart(dt, kJapan, time, SkyKind::Model);
    const auto outcome = ComputeChart(dt, kJapan, time, SkyKind::Precise);
    if (!outcome) {
        // Only the library can refuse an ordinary date, and it says why; a program built
        // without it refuses every one, with the code that says so.
        if (!PreciseSkyBuiltIn()) {
            EXPECT_EQ(outcome.failure().code, SkyCode::NotBuiltIn);
            return;
        }
        EXPECT_EQ(outcome.failure().code, SkyCode::EphemerisFailed);
        EXPECT_FALSE(outcome.failure().detail.empty());
        return;
    }
    // Only the time base and weekday must agree with the model; the longitudes are left out, since
    // the two skies may differ there.
    EXPECT_EQ(outcome->time.daysFromEpoch, model.time.daysFromEpoch);
    EXPECT_EQ(outcome->time.yearsFromEpoch, model.time.yearsFromEpoch);
    EXPECT_EQ(outcome->weekday, model.weekday);
}

}  // namespace
}  // namespace revo::sky
