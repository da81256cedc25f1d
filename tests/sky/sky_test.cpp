#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sky/sky.h"
#include "sky/tables.h"

namespace revo::sky {
namespace {

const Zone kJapan{9, 0};

TEST(TimeBaseTest, DayCountsFromTheEpoch) {
    const struct {
        const char* name;
        DateTime dt;
        double Di;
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
        EXPECT_EQ(ComputeTimeBase(c.dt, kJapan).Di, c.Di) << c.name;
    }
    EXPECT_EQ(ComputeTimeBase({2001, 3, 3, 0, 0}, kJapan).Di, 6771);
}

TEST(TimeBaseTest, TropicalYearsInUniversalTime) {
    const TimeBase epoch = ComputeTimeBase({1982, 8, 19, 0, 0}, kJapan);
    EXPECT_DOUBLE_EQ(epoch.Ti, -0.375 / koutennenniti);
    const TimeBase y2000 = ComputeTimeBase({2000, 1, 1, 12, 0}, kJapan);
    EXPECT_DOUBLE_EQ(y2000.Ti, 6344.125 / koutennenniti);
    EXPECT_EQ(ComputeTimeBase({1982, 8, 19, 9, 0}, kJapan).Ti, 0);
    EXPECT_DOUBLE_EQ(ComputeTimeBase({1982, 8, 19, 25, 0}, kJapan).Ti,
                     ComputeTimeBase({1982, 8, 20, 1, 0}, kJapan).Ti);

    EXPECT_EQ(y2000.kouseinen, 1.0 / 25868 + 1);
    EXPECT_EQ(y2000.kintennen, 1.0 / 18000 + (1.0 / 25868 + 1));
}

TEST(TimeBaseTest, ZoneMinutesTakeTheSignOfTheHours) {
    // At 1982-08-19 00:00 local time, U = -Z, so Ti = -Z / koutennenniti.
    const struct {
        Zone zone;
        double Z;  // hours
    } cases[] = {
        {{9, 0}, 9},    {{-3, 30}, -3.5},
        {{5, 30}, 5.5}, {{0, 30}, -0.5},  // 0 hours shows "-", so the minutes count westward
        {{-5, 0}, -5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ComputeTimeBase({1982, 8, 19, 0, 0}, c.zone).Ti, -(c.Z / 24) / koutennenniti,
                    1e-15)
            << c.zone.Dho << ":" << c.zone.Dmi;
    }
}

TEST(WeekdayTest, KnownDays) {
    EXPECT_EQ(Weekday(0), 4);       // 1982-08-19, Thursday
    EXPECT_EQ(Weekday(6344), 6);    // 2000-01-01, Saturday
    EXPECT_EQ(Weekday(15170), 5);   // 2024-03-01, Friday
    EXPECT_EQ(Weekday(-4613), 4);   // 1970-01-01, Thursday
    EXPECT_EQ(Weekday(-30121), 4);  // 1900-03-01, Thursday
}

TEST(WeekdayTest, NextDayIsNextWeekdayOnBothSidesOfTheEpoch) {
    for (double Di = -800000; Di < 800000; Di += 997) {
        for (int k = 0; k < 8; ++k) {
            const int w = Weekday(Di + k);
            ASSERT_GE(w, 0);
            ASSERT_LE(w, 6);
            ASSERT_EQ(Weekday(Di + k + 1), (w + 1) % 7) << Di + k;
        }
    }
}

struct BodyLongitude {
    Body body;
    double longitude;
};

void ExpectLongitudes(const DateTime& dt, std::initializer_list<BodyLongitude> expected) {
    const Chart chart = ComputeChart(dt, kJapan);
    for (const BodyLongitude& e : expected) {
        EXPECT_NEAR(chart.GeoLong[e.body], e.longitude, 0.005) << "body " << e.body;
    }
}

TEST(LongitudeTest, ReferenceChart2000) {
    ExpectLongitudes({2000, 1, 1, 12, 0}, {{Mercury, 271.27},
                                           {Venus, 240.06},
                                           {Sun, 280.00},
                                           {Mars, 327.43},
                                           {Jupiter, 23.34},
                                           {Saturn, 39.19},
                                           {Uranus, 315.96},
                                           {Neptune, 304.50},
                                           {Pluto, 251.96},
                                           {Moon, 218.16}});
}

TEST(LongitudeTest, ReferenceChart2024) {
    ExpectLongitudes({2024, 3, 1, 0, 0},
                     {{Sun, 340.17}, {Mercury, 341.78}, {Jupiter, 39.23}, {Saturn, 338.06}});
}

TEST(LongitudeTest, MoonBeforeAndAfterItsCorrection) {
    const struct {
        const char* name;
        DateTime dt;
        double uncorrected, c, result;
    } cases[] = {
        {"epoch instant", {1982, 8, 19, 9, 0}, 145.43, 0.91, 144.52},
        {"2000-01-01 12:00", {2000, 1, 1, 12, 0}, 217.80, -0.36, 218.16},
    };
    for (const auto& c : cases) {
        const TimeBase tb = ComputeTimeBase(c.dt, kJapan);
        const MoonParts moon = ComputeMoonParts(tb.Ti, tb.kintennen);
        EXPECT_NEAR(moon.uncorrected, c.uncorrected, 0.005) << c.name;
        EXPECT_NEAR(moon.correction, c.c, 0.005) << c.name;
        EXPECT_NEAR(ComputeLongitudes(tb.Ti, tb.kintennen)[Moon], c.result, 0.005) << c.name;
    }
}

TEST(LongitudeTest, EccentricAnomalyAtTheEpochIsTheEpochTable) {
    const double kintennen = 1.0 / 18000 + (1.0 / 25868 + 1);
    const Orbits atEpoch = ComputeOrbits(0, kintennen);
    for (int i = Mercury; i <= Moon; ++i) {
        EXPECT_NEAR(atEpoch.EccAnomaly[i], atEpoch.EpochAnomaly[i], 0.011) << "body " << i;
    }
    // Bodies with a fixed epoch anomaly, eccentricity and period come back after whole periods,
    // also before the epoch.
    for (int i : {Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto}) {
        for (double turns : {1.0, 7.0, -3.0}) {
            const Orbits later = ComputeOrbits(turns * StartElements().PeriodYears[i], kintennen);
            EXPECT_NEAR(later.EccAnomaly[i], atEpoch.EpochAnomaly[i], 0.011)
                << "body " << i << " after " << turns << " periods";
        }
    }
}

TEST(LongitudeTest, EveryLongitudeLiesInTheCircleLongBeforeAndAfterTheEpoch) {
    const double kintennen = 1.0 / 18000 + (1.0 / 25868 + 1);
    for (double Ti = -6000; Ti <= 6000; Ti += 1.37) {
        const Longitudes l = ComputeLongitudes(Ti, kintennen);
        for (int i = Mercury; i <= Moon; ++i) {
            ASSERT_GE(l[i], 0) << "Ti " << Ti << " body " << i;
            ASSERT_LT(l[i], 360) << "Ti " << Ti << " body " << i;
        }
        const Orbits o = ComputeOrbits(Ti, kintennen);
        ASSERT_GE(o.NodeLong[Moon], 0) << Ti;
        ASSERT_LT(o.NodeLong[Moon], 360) << Ti;
    }
}

TEST(DirectionTest, Quadrants) {
    const struct {
        double dx, dy, degrees;
    } cases[] = {
        {1, 0, 0},     {-1, 0, 180},  {0, 1, 90},           {0, -1, 270},
        {0, 0, 0},     {-0.0, 2, 90}, {1, 1, 45},           {-1, 1, 135},
        {-1, -1, 225}, {1, -1, 315},  {3, 4, 53.130102354},
    };
    for (const auto& c : cases) {
        // p0 is not the exact pi, so whole angles are off by a few 1e-11 degrees.
        EXPECT_NEAR(Direction(c.dx, c.dy), c.degrees, 1e-9) << c.dx << ", " << c.dy;
    }
}

TEST(DirectionTest, NeverReaches360) {
    // Just below the +x axis: the arctangent is a tiny negative number, 2*p0 added to it rounds
    // to 2*p0 itself, and p1 * 2*p0 is 360. The longitude must still be a valid one.
    for (double dy : {-1e-300, -1e-20, -4.9e-324}) {
        const double l = Direction(1, dy);
        EXPECT_GE(l, 0) << dy;
        EXPECT_LT(l, 360) << dy;
        EXPECT_EQ(SignOf(l), l < 30 ? 1 : 12);
    }
    EXPECT_LT(Direction(-1, 1e-300), 360);
}

TEST(MoonCorrectionTest, BackIntoTheCircle) {
    const struct {
        double uncorrected, c, result;
    } cases[] = {
        {0.2, 0.5, 359.7},
        {359.8, -0.5, 0.3},
        {100, 1.25, 98.75},
        {0, 1e-17, 0},  // -1e-17 + 360 rounds to 360, which is 0 again
        {359.99999999999994, -1e-13, 0},
    };
    for (const auto& c : cases) {
        const double l = CorrectMoon(c.uncorrected, c.c);
        EXPECT_NEAR(l, c.result, 1e-9) << c.uncorrected << " - " << c.c;
        EXPECT_GE(l, 0);
        EXPECT_LT(l, 360);
    }
}

TEST(ChartTest, ModelKindIsTheModelsChart) {
    const DateTime dt{2000, 1, 1, 12, 0};
    const Chart plain = ComputeChart(dt, kJapan);
    const ChartOutcome outcome = ComputeChart(dt, kJapan, SkyKind::Model);
    ASSERT_TRUE(outcome.chart.has_value());
    EXPECT_TRUE(outcome.error.empty());
    EXPECT_EQ(outcome.chart->GeoLong, plain.GeoLong);
    EXPECT_EQ(outcome.chart->time.Di, 6344);
    EXPECT_EQ(outcome.chart->weekday, 6);
}

TEST(ChartTest, PreciseKindKeepsTheModelsTimeBaseOrSaysWhyNot) {
    const DateTime dt{2000, 1, 1, 12, 0};
    const Chart model = ComputeChart(dt, kJapan);
    const ChartOutcome outcome = ComputeChart(dt, kJapan, SkyKind::Precise);
    if (!outcome.chart) {
        EXPECT_FALSE(outcome.error.empty());
        return;
    }
    EXPECT_EQ(outcome.chart->time.Di, model.time.Di);
    EXPECT_EQ(outcome.chart->time.Ti, model.time.Ti);
    EXPECT_EQ(outcome.chart->weekday, model.weekday);
}

}  // namespace
}  // namespace revo::sky
