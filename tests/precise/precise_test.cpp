// The precise sky: positions of Swiss Ephemeris at the instant of a local date and time.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "reading/settings.h"
#include "session/messages.h"
#include "session/session.h"
#include "sky/precise.h"
#include "sky/sky.h"
#include "sky/swiss_ephemeris.h"
#include "sky/tables.h"

namespace revo::sky {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const Zone kJapan{9, 0};
const Zone kGreenwich{0, 0};

// 2000-01-01 12:00 UT, apparent longitudes of date, Mercury..Moon.
constexpr Longitudes kJ2000 = {0,       271.8893, 241.5658, 280.3689, 327.9633, 25.2530,
                               40.3956, 314.8092, 303.1930, 251.4547, 223.3238};

std::string Names(const Longitudes& l) {
    std::string s;
    for (int i = Mercury; i <= Moon; ++i) s += std::to_string(i) + ":" + std::to_string(l[i]) + " ";
    return s;
}

bool DataFilesInstalled() {
    const std::filesystem::path dir = REVO_SWE_EPHE_DIR;
    return std::filesystem::exists(dir / "sepl_18.se1") &&
           std::filesystem::exists(dir / "semo_18.se1");
}

TEST(PreciseSky, ReferenceInstantMatchesTheEphemeris) {
    // 21:00 at the zone 9:00 is 12:00 UT.
    const auto out = PreciseLongitudes({2000, 1, 1, 21, 0}, kJapan);
    ASSERT_TRUE(out) << out.failure().detail;
    const Longitudes& l = out->longitudes;
    EXPECT_NEAR(l[Moon], 223.324, 0.01);
    EXPECT_NEAR(l[Venus], 241.566, 0.01);
    EXPECT_NEAR(l[Jupiter], 25.253, 0.01);
    // Every body under its own index.
    for (int i = Mercury; i <= Moon; ++i) EXPECT_NEAR(l[i], kJ2000[i], 0.01) << "body " << i;
}

// The library of this build brings its own ephemeris, so the dialog can offer the precise sky.
TEST(PreciseSky, AvailableWithTheLibrary) {
    EXPECT_TRUE(PreciseSkyAvailable());
}

// A system without the library (its file set to one that is not there): the program does not
// offer the precise sky, a settings file that asks for it gets the model with the notice, and a
// precise chart says why it has none. Once the library is there again, the same longitudes.
TEST(PreciseSky, WithoutTheLibraryTheModelIsUsedAndTheReasonGiven) {
    const std::string installed = SwissEphemerisFile();
    const std::string missing = "/nonexistent/libswe.so.2.0";
    for (const bool loadedBefore : {false, true}) {
        SCOPED_TRACE(loadedBefore ? "after the library was loaded" : "before any use");
        if (loadedBefore) {
            ASSERT_TRUE(PreciseLongitudes({2000, 1, 1, 21, 0}, kJapan));
        }
        UseSwissEphemerisFile(missing);
        EXPECT_FALSE(PreciseSkyBuiltIn());
        EXPECT_FALSE(PreciseSkyAvailable());

        reading::Settings settings;
        settings.preciseSky = true;
        EXPECT_EQ(session::FollowPreciseSky(settings, PreciseSkyBuiltIn()),
                  std::string(session::kPreciseSkyNotBuiltIn));
        EXPECT_FALSE(settings.preciseSky);

        const auto out = PreciseLongitudes({2000, 1, 1, 21, 0}, kJapan);
        ASSERT_FALSE(out);
        EXPECT_EQ(out.failure().code, SkyCode::LibraryNotLoaded);
        EXPECT_NE(out.failure().detail.find(missing), std::string::npos) << out.failure().detail;
        EXPECT_NE(session::PreciseSkyMessage(out.failure()).find("libswe2.0"), std::string::npos);

        UseSwissEphemerisFile(installed);
        EXPECT_TRUE(PreciseSkyBuiltIn());
        const auto again = PreciseLongitudes({2000, 1, 1, 21, 0}, kJapan);
        ASSERT_TRUE(again) << again.failure().detail;
        for (int i = Mercury; i <= Moon; ++i)
            EXPECT_NEAR(again->longitudes[i], kJ2000[i], 0.01) << "body " << i;
    }
}

TEST(PreciseSky, NameForTheWheel) {
    EXPECT_EQ(PreciseSkyName(), "Swiss Ephemeris");
}

TEST(PreciseSky, SourceIsTheDataFilesWhereTheyAreInstalled) {
    const auto now = PreciseLongitudes({2000, 1, 1, 21, 0}, kJapan);
    ASSERT_TRUE(now) << now.failure().detail;
    EXPECT_EQ(now->source,
              DataFilesInstalled() ? PreciseSource::DataFiles : PreciseSource::Builtin);
    // The basic files end in 2399 and start in 1800: outside, the built-in ephemeris takes over.
    for (double year : {1500.0, 2600.0}) {
        const auto out = PreciseLongitudes({year, 6, 1, 0, 0}, kJapan);
        ASSERT_TRUE(out) << year << ": " << out.failure().detail;
        EXPECT_EQ(out->source, PreciseSource::Builtin) << year;
    }
}

// Local dates and zones that all name 2000-01-01 12:00 UT, the way the model counts them.
struct SameInstantCase {
    const char* name;
    DateTime dt;
    Zone zone;
};

void PrintTo(const SameInstantCase& c, std::ostream* os) {
    *os << c.name;
}

class PreciseSameInstant : public ::testing::TestWithParam<SameInstantCase> {};

TEST_P(PreciseSameInstant, GivesTheReferenceSky) {
    const SameInstantCase& c = GetParam();
    const auto ref = PreciseLongitudes({2000, 1, 1, 12, 0}, kGreenwich);
    const auto out = PreciseLongitudes(c.dt, c.zone);
    ASSERT_TRUE(ref) << ref.failure().detail;
    ASSERT_TRUE(out) << out.failure().detail;
    // The Moon moves about 0.5 degrees an hour: a minute off shows.
    for (int i = Mercury; i <= Moon; ++i) {
        EXPECT_NEAR(out->longitudes[i], ref->longitudes[i], 1e-7)
            << "body " << i << "\n got " << Names(out->longitudes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreciseSameInstant,
    ::testing::Values(
        SameInstantCase{"Zone9", {2000, 1, 1, 21, 0}, {9, 0}},
        // The zone's minutes take the sign that the caption shows: "-" for hours <= 0.
        SameInstantCase{"ZoneMinus3h30", {2000, 1, 1, 8, 30}, {-3, 30}},
        SameInstantCase{"Zone5h30", {2000, 1, 1, 17, 30}, {5, 30}},
        SameInstantCase{"ZoneZeroHoursThirtyMinutesIsWest", {2000, 1, 1, 11, 30}, {0, 30}},
        SameInstantCase{"HourCountsOn", {1999, 12, 31, 36, 0}, kGreenwich},
        SameInstantCase{"MinuteCountsOn", {2000, 1, 1, 11, 60}, kGreenwich},
        SameInstantCase{"DayCountsOn", {1999, 12, 32, 12, 0}, kGreenwich},
        SameInstantCase{"DayZeroIsTheDayBefore", {2000, 1, 0, 36, 0}, kGreenwich},
        SameInstantCase{"NegativeHour", {2000, 1, 2, -12, 0}, kGreenwich},
        SameInstantCase{"FractionalDay", {2000, 1, 1.5, 0, 0}, kGreenwich},
        SameInstantCase{"MonthZeroIsJanuary", {2000, 0, 1, 12, 0}, kGreenwich},
        SameInstantCase{"MonthHalfRoundsToEvenZero", {2000, 0.5, 1, 12, 0}, kGreenwich},
        SameInstantCase{"MonthRoundsDown", {2000, 1.4, 1, 12, 0}, kGreenwich},
        // 1999-02-31 is 1999-03-03 (a common year); 304 more days reach 2000-01-01.
        SameInstantCase{"FebruaryCountsOn", {1999, 2, 31 + 304, 12, 0}, kGreenwich},
        // A leap year: 2000-02-30 is 2000-03-01.
        SameInstantCase{"LeapFebruary", {2000, 2, 30 - 60, 12, 0}, kGreenwich}),
    [](const auto& info) { return std::string(info.param.name); });

// A year with a fraction counts as the model counts it: 365 days a year, as a common year.
TEST(PreciseSky, YearWithAFractionCountsAsTheModel) {
    struct Case {
        DateTime odd, plain;
    };
    const std::vector<Case> cases = {
        // 2000-01-01 + 182.5 days = 2000-07-01 12:00.
        {{2000.5, 1, 1, 0, 0}, {2000, 7, 1, 12, 0}},
        // March of 2000.5 has no leap day before it: 2000-03-01 - 1 + 182.5 days.
        {{2000.5, 3, 1, 0, 0}, {2000, 8, 29, 12, 0}},
        // -0.5 is year -1 and half a year.
        {{-0.5, 1, 1, 0, 0}, {-1, 7, 2, 12, 0}},
    };
    for (const Case& c : cases) {
        const auto odd = PreciseJulianDayUt(c.odd, kGreenwich);
        const auto plain = PreciseJulianDayUt(c.plain, kGreenwich);
        ASSERT_TRUE(odd && plain) << c.odd.year;
        EXPECT_DOUBLE_EQ(*odd, *plain) << c.odd.year << "-" << c.odd.month;
    }
}

TEST(PreciseSky, JulianDayOfTheReferenceInstant) {
    EXPECT_DOUBLE_EQ(*PreciseJulianDayUt({2000, 1, 1, 21, 0}, kJapan), 2451545.0);
    // The empty record: year 0, month 0, day 0 is the day before 0000-01-01 (a leap year).
    EXPECT_DOUBLE_EQ(*PreciseJulianDayUt({0, 0, 0, 0, 0}, kGreenwich), 1721058.5);
    EXPECT_DOUBLE_EQ(*PreciseJulianDayUt({1582, 10, 4, 0, 0}, kGreenwich), 2299149.5);
}

TEST(PreciseSky, LongitudesStayInRange) {
    // A sweep over the range of the built-in ephemeris, a month and a few hours apart.
    for (double year = -2990; year <= 2990; year += 97) {
        for (double month : {1.0, 4.0, 7.0, 11.0}) {
            const auto out = PreciseLongitudes({year, month, 13, 7, 41}, kJapan);
            ASSERT_TRUE(out) << year << ": " << out.failure().detail;
            for (int i = Mercury; i <= Moon; ++i) {
                EXPECT_GE(out->longitudes[i], 0) << year << " body " << i;
                EXPECT_LT(out->longitudes[i], 360) << year << " body " << i;
            }
        }
    }
}

// The edges of what the library can compute.
TEST(PreciseSky, EdgesOfTheEphemeris) {
    for (DateTime dt : {DateTime{-2999, 1, 1, 0, 0}, DateTime{3003, 4, 29, 0, 0}}) {
        const auto out = PreciseLongitudes(dt, kGreenwich);
        EXPECT_TRUE(out) << dt.year << ": " << out.failure().detail;
    }
    for (DateTime dt : {DateTime{-3001, 1, 1, 0, 0}, DateTime{3003, 5, 2, 0, 0}}) {
        const auto out = PreciseLongitudes(dt, kGreenwich);
        ASSERT_FALSE(out) << dt.year;
        EXPECT_EQ(out.failure().code, SkyCode::EphemerisFailed) << dt.year;
    }
}

struct RefusalCase {
    const char* name;
    DateTime dt;
    Zone zone;
    SkyCode code;
    const char* detail;  // part of the library's own words, "" when it has no say
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class PreciseRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PreciseRefusal, SaysWhyAndGivesTheLibrarysWordsOnOneLine) {
    const RefusalCase& c = GetParam();
    const auto out = PreciseLongitudes(c.dt, c.zone);
    ASSERT_FALSE(out);
    const SkyFailure& failure = out.failure();
    EXPECT_EQ(failure.code, c.code);
    EXPECT_NE(failure.detail.find(c.detail), std::string::npos) << failure.detail;
    EXPECT_EQ(failure.detail.find('\n'), std::string::npos) << failure.detail;
    if (c.code != SkyCode::EphemerisFailed) {
        EXPECT_TRUE(failure.detail.empty()) << failure.detail;
    } else {
        // Without the blanks around it that the library leaves.
        ASSERT_FALSE(failure.detail.empty());
        EXPECT_NE(failure.detail.front(), ' ');
        EXPECT_NE(failure.detail.back(), ' ');
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreciseRefusal,
    ::testing::Values(
        // The library's own reason for years beyond its range.
        RefusalCase{"YearTooLate", {3500, 1, 1, 0, 0}, kJapan, SkyCode::EphemerisFailed, "outside"},
        RefusalCase{
            "YearTooEarly", {-3500, 1, 1, 0, 0}, kJapan, SkyCode::EphemerisFailed, "outside"},
        RefusalCase{"YearFarOut", {1e300, 1, 1, 0, 0}, kJapan, SkyCode::FarBeyondCalendar, ""},
        RefusalCase{"YearFarBack", {-1e9, 1, 1, 0, 0}, kJapan, SkyCode::FarBeyondCalendar, ""},
        RefusalCase{"DayFarOut", {2000, 1, 1e300, 0, 0}, kJapan, SkyCode::FarBeyondCalendar, ""},
        RefusalCase{"HoursAddUpToInfinity",
                    {2000, 1, 1.79e308, 1e308, 0},
                    kJapan,
                    SkyCode::FarBeyondCalendar,
                    ""},
        RefusalCase{"YearNaN", {kNaN, 1, 1, 0, 0}, kJapan, SkyCode::DateNotANumber, ""},
        RefusalCase{"MinuteInfinite", {2000, 1, 1, 0, kInf}, kJapan, SkyCode::DateNotANumber, ""},
        RefusalCase{"ZoneNaN", {2000, 1, 1, 0, 0}, {kNaN, 0}, SkyCode::DateNotANumber, ""},
        RefusalCase{
            "ZoneMinutesInfinite", {2000, 1, 1, 0, 0}, {9, -kInf}, SkyCode::DateNotANumber, ""},
        RefusalCase{"Month13", {2000, 13, 1, 0, 0}, kJapan, SkyCode::MonthOutOfRange, ""},
        RefusalCase{"MonthRoundsTo13", {2000, 12.6, 1, 0, 0}, kJapan, SkyCode::MonthOutOfRange, ""},
        RefusalCase{"MonthNegative", {2000, -0.6, 1, 0, 0}, kJapan, SkyCode::MonthOutOfRange, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreciseSky, MonthsAtTheEdgesAreAccepted) {
    // 12.5 rounds to 12 and -0.5 to 0 (halves to even).
    const auto dec = PreciseJulianDayUt({2000, 12.5, 1, 0, 0}, kGreenwich);
    const auto jan = PreciseJulianDayUt({2000, -0.5, 1, 0, 0}, kGreenwich);
    ASSERT_TRUE(dec && jan);
    EXPECT_DOUBLE_EQ(*dec, *PreciseJulianDayUt({2000, 12, 1, 0, 0}, kGreenwich));
    EXPECT_DOUBLE_EQ(*jan, *PreciseJulianDayUt({2000, 1, 1, 0, 0}, kGreenwich));
}

}  // namespace
}  // namespace revo::sky
