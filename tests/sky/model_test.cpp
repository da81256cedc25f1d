// The program's Keplerian model: orbits, longitudes and the Moon's correction.
#include "sky/model.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "sky/sky.h"
#include "sky/tables.h"

namespace revo::sky {
namespace {

// Nine hours east of Greenwich, so the model's time zero, 1982-08-19 00:00 UT, is 09:00 on this
// clock.
const Zone kJapan{9, 0};

// One expected longitude in degrees. A chart may list only some of the bodies, and those it leaves
// out are not checked.
struct BodyLongitude {
    Body body;
    double longitude;
};

// Takes the same path as a chart: local time to years from the epoch, then all longitudes at once.
// The tolerance of 0.005 is half a unit in the last of the two decimals given in the expected
// values.
void ExpectLongitudes(const DateTime& dt, std::initializer_list<BodyLongitude> expected) {
    const Longitudes longitudes = ModelLongitudes(ComputeTimeBase(dt, kJapan).yearsFromEpoch);
    for (const BodyLongitude& e : expected) {
        EXPECT_NEAR(longitudes[e.body], e.longitude, 0.005) << "body " << e.body;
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

// Checks the Moon in stages, so that a failure shows which one is off: the direction from the
// ecliptic coordinates, the correction, and the final longitude, which is the first minus the
// second. At the epoch 145.43 - 0.91 = 144.52. In 2000 the correction is negative and so adds:
// 217.80 + 0.36 = 218.16.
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
        const double T = ComputeTimeBase(c.dt, kJapan).yearsFromEpoch;
        const Orbits o = ModelOrbits(T);
        EXPECT_NEAR(Direction(o.eclipticX[Moon], o.eclipticY[Moon]), c.uncorrected, 0.005)
            << c.name;
        EXPECT_NEAR(MoonCorrection(T), c.c, 0.005) << c.name;
        EXPECT_NEAR(ModelLongitudes(T)[Moon], c.result, 0.005) << c.name;
    }
}

// With zero years elapsed the solved anomaly must give back the tabulated one, for the Sun and
// Moon as well. The Sun and Moon are left out of the second loop, which relies on whole periods.
TEST(LongitudeTest, EccentricAnomalyAtTheEpochIsTheEpochTable) {
    const Orbits atEpoch = ModelOrbits(0);
    for (int i = Mercury; i <= Moon; ++i) {
        EXPECT_NEAR(atEpoch.eccentricAnomaly[i], atEpoch.epochAnomaly[i], 0.011) << "body " << i;
    }
    // Bodies with a fixed epoch anomaly, eccentricity and period come back after whole periods,
    // also before the epoch.
    for (int i : {Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto}) {
        // The negative count puts the instant before the epoch, where the mean anomaly must still
        // be brought back into one turn correctly.
        for (double turns : {1.0, 7.0, -3.0}) {
            const Orbits later = ModelOrbits(turns * MeanElements().periodYears[i]);
            EXPECT_NEAR(later.eccentricAnomaly[i], atEpoch.epochAnomaly[i], 0.011)
                << "body " << i << " after " << turns << " periods";
        }
    }
}

// The step of 1.37 years is no whole number, so the roughly 8760 instants fall at varying points
// of the year. The range is half-open: 0 is allowed and 360 is not, because a longitude of 360
// would lie past the twelfth sign.
TEST(LongitudeTest, EveryLongitudeLiesInTheCircleLongBeforeAndAfterTheEpoch) {
    for (double years = -6000; years <= 6000; years += 1.37) {
        const Longitudes l = ModelLongitudes(years);
        for (int i = Mercury; i <= Moon; ++i) {
            ASSERT_GE(l[i], 0) << "years " << years << " body " << i;
            ASSERT_LT(l[i], 360) << "years " << years << " body " << i;
        }
        const Orbits o = ModelOrbits(years);
        ASSERT_GE(o.elements.nodeLongitude[Moon], 0) << years;
        ASSERT_LT(o.elements.nodeLongitude[Moon], 360) << years;
    }
}

// Angles run from the +x axis towards +y. Division by a zero dx must not matter: (0, 2) gives 90
// even with a negative zero, and the undefined direction (0, 0) counts as 0.
TEST(DirectionTest, Quadrants) {
    const struct {
        double dx, dy, degrees;
    } cases[] = {
        {1, 0, 0},     {-1, 0, 180},  {0, 1, 90},           {0, -1, 270},
        {0, 0, 0},     {-0.0, 2, 90}, {1, 1, 45},           {-1, 1, 135},
        {-1, -1, 225}, {1, -1, 315},  {3, 4, 53.130102354},
    };
    for (const auto& c : cases) {
        // The program's pi is not the exact one, so whole angles are off by a few 1e-11 degrees.
        EXPECT_NEAR(Direction(c.dx, c.dy), c.degrees, 1e-9) << c.dx << ", " << c.dy;
    }
}

TEST(DirectionTest, NeverReaches360) {
    // Just below the +x axis: the arctangent is a tiny negative number, 2 pi added to it rounds
    // to 2 pi itself, and 2 pi in degrees is 360. The longitude must still be a valid one.
    for (double dy : {-1e-300, -1e-20, -4.9e-324}) {
        const double l = Direction(1, dy);
        EXPECT_GE(l, 0) << dy;
        EXPECT_LT(l, 360) << dy;
        // Both ends of the circle are accepted here, either close to 0 or just below 360, but the
        // sign must match the end that was chosen.
        EXPECT_EQ(SignOf(l), l < 30 ? 1 : 12);
    }
    EXPECT_LT(Direction(-1, 1e-300), 360);
}

// The correction is subtracted and the result folded back once it leaves the circle: 0.2 - 0.5 =
// -0.3 becomes 359.7, and 359.8 + 0.5 = 360.3 becomes 0.3.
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
        // The comparison is not circular: a result just under 360 would miss an expected 0 by a
        // full turn.
        EXPECT_NEAR(l, c.result, 1e-9) << c.uncorrected << " - " << c.c;
        EXPECT_GE(l, 0);
        EXPECT_LT(l, 360);
    }
}

}  // namespace
}  // namespace revo::sky
