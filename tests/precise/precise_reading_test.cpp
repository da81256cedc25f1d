// The precise sky as a reading sees it: chosen in the settings file, the same time base and
// weekday as the model, and a refusal that stops the reading.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "reading/reading.h"
#include "reading/settings.h"
#include "sky/precise.h"
#include "sky/sky.h"
#include "sky/tables.h"
#include "store/settings_file.h"

namespace revo::sky {
namespace {

using reading::PassPlan;
using reading::PlanOutcome;
using reading::PlanReading;
using reading::ReadingPlan;
using reading::RecordStore;
using reading::Refusal;
using reading::RefusalCode;
using reading::Selection;
using reading::Settings;
using reading::Today;
using store::ParseSettings;

// Carries the flag that ParseSettings read into the argument PlanReading takes, so a test can
// start from settings text and end at a chart.
SkyKind KindOf(const Settings& s) {
    return s.preciseSky ? SkyKind::Precise : SkyKind::Model;
}

// A single reading of record 1.
PlanOutcome ReadRecord1(const DateTime& dt, const Settings& s) {
    RecordStore store;
    // Fields count from 1 for the year to 5 for the minute, so cell 0 stays empty and the year
    // lands at index 1.
    store.birthNumbers[1] = {std::nullopt, dt.year, dt.month, dt.day, dt.hour, dt.minute};
    store.labels[1] = "花子";
    Selection sel;
    sel.chosenRecord = 1;
    // Record 1 is chosen, so today's texts only fill the parameter and are not read. The zone
    // comes from the same settings as the sky, which lets one settings text decide both.
    return PlanReading(sel, Today{"2024", "3", "1", "0", "0"}, store, s.zone(), KindOf(s));
}

// One settings text with the longitudes, in degrees, that a reading under it must show.
struct ReadingCase {
    const char* name;
    const char* settingsFile;
    double moon, venus, jupiter;
};

class PreciseReading : public ::testing::TestWithParam<ReadingCase> {};

// googletest finds this overload through the type's namespace and prints the case's name instead
// of its raw bytes.
void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.name;
}

// 21:00 at the zone 9:00 is 12:00 UT. The local date 2000-01-01 starts at Julian day 2451544.5,
// which is 6344 days after the epoch's 2445200.5.
TEST_P(PreciseReading, SettingsChooseTheSky) {
    const ReadingCase& c = GetParam();
    // ParseSettings receives the text of the file, not a path to it.
    const Settings s = ParseSettings(c.settingsFile);
    const PlanOutcome out = ReadRecord1({2000, 1, 1, 21, 0}, s);
    ASSERT_TRUE(out);
    const ReadingPlan* plan = &*out;
    // A single reading loads the same record in both passes, so one set of numbers holds for both.
    for (const PassPlan& p : plan->passes) {
        // The tolerance is far smaller than the gap between the two skies, about 0.56 degrees for
        // the Moon, 1.06 for Venus and 1.90 for Jupiter. A reading under the wrong sky therefore
        // fails on all three.
        EXPECT_NEAR(p.chart.longitudes[Moon], c.moon, 0.01);
        EXPECT_NEAR(p.chart.longitudes[Venus], c.venus, 0.01);
        EXPECT_NEAR(p.chart.longitudes[Jupiter], c.jupiter, 0.01);
        // The day count and the weekday do not depend on the sky: 2000-01-01 was a Saturday.
        EXPECT_EQ(p.chart.time.daysFromEpoch, 6344);
        EXPECT_EQ(p.chart.weekday, 6);
    }
}

// A seventh value of 1 gives the precise positions, whether commas or line ends separate the
// values. With 0, 2 or no seventh value the model's positions are expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreciseReading,
    ::testing::Values(ReadingCase{.name = "SeventhValueOne",
                                  .settingsFile = "1.5707963267949,0,20,1,9,0,1",
                                  .moon = 223.324,
                                  .venus = 241.566,
                                  .jupiter = 25.253},
                      ReadingCase{
                          .name = "SeventhValueOnItsLine",
                          .settingsFile = "1.5707963267949\r\n0\r\n20\r\n1\r\n9\r\n0\r\n1\r\n",
                          .moon = 223.324,
                          .venus = 241.566,
                          .jupiter = 25.253},
                      ReadingCase{.name = "SixValues",
                                  .settingsFile = "1.5707963267949,0,20,1,9,0",
                                  .moon = 222.765,
                                  .venus = 240.504,
                                  .jupiter = 23.350},
                      ReadingCase{.name = "SeventhValueZero",
                                  .settingsFile = "1.5707963267949,0,20,1,9,0,0",
                                  .moon = 222.765,
                                  .venus = 240.504,
                                  .jupiter = 23.350},
                      ReadingCase{.name = "SeventhValueOther",
                                  .settingsFile = "1.5707963267949,0,20,1,9,0,2",
                                  .moon = 222.765,
                                  .venus = 240.504,
                                  .jupiter = 23.350},
                      ReadingCase{.name = "NoSettingsFile",
                                  .settingsFile = "",
                                  .moon = 222.765,
                                  .venus = 240.504,
                                  .jupiter = 23.350}),
    [](const auto& info) { return std::string(info.param.name); });

// The ephemeris ends in the year 3003, so 3500 has no precise sky. The reading must be refused
// with the sky's own failure kept as its cause, and must not fall back to the model.
TEST(PreciseReading, YearOutsideTheEphemerisRefusesTheReading) {
    Settings s;
    s.preciseSky = true;
    const PlanOutcome out = ReadRecord1({3500, 1, 1, 0, 0}, s);
    ASSERT_FALSE(out);
    const Refusal& refusal = out.failure();
    EXPECT_EQ(refusal.code, RefusalCode::NoSky);
    EXPECT_EQ(refusal.record, 1);
    EXPECT_EQ(refusal.cause.code, SkyCode::EphemerisFailed);
    EXPECT_NE(refusal.cause.detail.find("outside"), std::string::npos) << refusal.cause.detail;
    // The model has a sky for any year.
    EXPECT_TRUE(ReadRecord1({3500, 1, 1, 0, 0}, Settings{}).ok());
}

// The precise sky is read at the very instant that the model's time base names, for ordinary and
// odd dates alike.
TEST(PreciseReading, SameInstantAsTheModelsTimeBase) {
    // Adding the model's days since the epoch to this number gives a Julian day that can be
    // compared directly. For 2000-01-01 21:00 at the zone 9:00 that is 2445200.5 + 6344.5 =
    // 2451545.0.
    constexpr double kEpochJd = 2445200.5;  // 1982-08-19 0h UT
    struct Case {
        DateTime dt;
        Zone zone;
    };
    // These dates go straight to the two time functions, not through PlanReading, so 31 February
    // at 25:61 is counted on instead of refused. A zone of 0 hours and 45 minutes lies west,
    // because minutes take the minus sign when the hours are 0 or less.
    const std::vector<Case> cases = {
        {{2000, 1, 1, 21, 0}, {9, 0}},     {{1982, 8, 19, 0, 0}, {9, 0}},
        {{1970, 1, 1, 0, 0}, {-3, 30}},    {{2024, 3, 1, 0, 0}, {5, 30}},
        {{1900, 3, 1, 12, 34}, {0, 0}},    {{2001, 2, 31, 25, 61}, {9, 0}},
        {{2000, 0, 0, 0, 0}, {9, 0}},      {{0, 0, 0, 0, 0}, {9, 0}},
        {{-2500, 7, 4, 3, 2}, {-11, 15}},  {{2999, 12, 31, 23, 59}, {14, 0}},
        {{2000.25, 5, 10, 6, 0}, {9, 0}},  {{-0.75, 9, 1, 0, 0}, {0, 45}},
        {{1999, 12.5, 1, -30, 0}, {9, 0}}, {{2010, 6, 15.75, 0, -90}, {1, 0}},
    };
    for (const Case& c : cases) {
        const auto jd = PreciseJulianDayUt(c.dt, c.zone);
        ASSERT_TRUE(jd) << c.dt.year;
        const TimeBase tb = ComputeTimeBase(c.dt, c.zone);
        // yearsFromEpoch is in tropical years, so it is multiplied back into days. The tolerance
        // of 1e-6 day is under a tenth of a second, enough for rounding but not for a minute's
        // error.
        EXPECT_NEAR(*jd, kEpochJd + tb.yearsFromEpoch * kTropicalYearDays, 1e-6)
            << c.dt.year << "-" << c.dt.month << "-" << c.dt.day << " " << c.dt.hour << ":"
            << c.dt.minute << " zone " << c.zone.hours << ":" << c.zone.minutes;
    }
}

}  // namespace
}  // namespace revo::sky
