#include "sky/sky.h"

#include <cmath>

#include "sky/model.h"
#include "sky/precise.h"
#include "sky/tables.h"
#include "value/value.h"

namespace revo::sky {

namespace {

// Days from 1 January of year 1 (day 0) to 1982-08-19, the epoch.
constexpr double kEpochDay = 723775;

// The days of the year before day 1 of month 1..12; index 0 stays 0, so that month 0 counts as
// January. leapDay is 1 in a leap year.
std::array<double, 13> DaysBeforeMonth(double leapDay) {
    std::array<double, 13> days{};
    days[1] = 0;
    days[2] = 31;
    constexpr std::array<double, 10> kMarchOn = {59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    for (int k = 0; k < 10; ++k) days[k + 3] = kMarchOn[k] + leapDay;
    return days;
}

// 1 when the year has a leap day, else 0. Each term is 1 when the year divides evenly by its
// divisor and 0 otherwise, so a whole year divisible by 4 has a leap day unless it is divisible
// by 100 but not by 400; a year with a fraction has none.
double LeapDay(double year) {
    return Floor(1 - year / 4 + Floor(year / 4)) - Floor(1 - year / 100 + Floor(year / 100)) +
           Floor(1 - year / 400 + Floor(year / 400));
}

}  // namespace

TimeBase ComputeTimeBase(const DateTime& dt, const Zone& zone) {
    const double year = dt.year;

    // The days of the years before this one, counted from year 1.
    const double daysBeforeYear = 365 * (year - 1) + Floor((year - 1) / 4) -
                                  Floor((year - 1) / 100) + Floor((year - 1) / 400);
    const double leapDay = LeapDay(year);

    // A month that does not round to 0..12 is refused by the reading before it gets here; it
    // reads the empty entry.
    const std::array<double, 13> daysBefore = DaysBeforeMonth(leapDay);
    const double month = RoundHalfEven(dt.month);
    const double beforeMonth =
        (month >= 0 && month <= 12) ? daysBefore[static_cast<int>(month)] : 0;

    TimeBase tb;
    // The day is not checked against the length of the month here: 31 February counts on into
    // March (a reading refuses it before it gets this far).
    tb.daysFromEpoch = ((daysBeforeYear + beforeMonth) + dt.day) - 1 - kEpochDay;
    // The zone's minutes take the sign that the caption shows.
    const double sign = zone.hours > 0 ? 1 : -1;
    const double zoneDays = zone.hours / 24 + sign * zone.minutes / 24 / 60;
    const double daysUt = (tb.daysFromEpoch + dt.hour / 24) + dt.minute / 24 / 60 - zoneDays;
    tb.yearsFromEpoch = daysUt / kTropicalYearDays;
    return tb;
}

int Weekday(double daysFromEpoch) {
    if (!std::isfinite(daysFromEpoch)) return 0;
    // Day 3 from the epoch, 1982-08-22, was a Sunday. The rounding absorbs the error of the
    // division.
    const double weeks = (daysFromEpoch - 3) / 7;
    const double w = RoundHalfEven((weeks - Floor(weeks)) * 7 + 7);
    return static_cast<int>(Remainder(w, 7));
}

Outcome<Chart, SkyFailure> ComputeChart(const DateTime& dt, const Zone& zone, const TimeBase& time,
                                        SkyKind kind) {
    Chart chart;
    chart.time = time;
    chart.weekday = Weekday(time.daysFromEpoch);
    if (kind == SkyKind::Model) {
        chart.longitudes = ModelLongitudes(time.yearsFromEpoch);
        return chart;
    }
    auto precise = PreciseLongitudes(dt, zone);
    if (!precise) return std::move(precise).failure();
    chart.longitudes = precise->longitudes;
    return chart;
}

}  // namespace revo::sky
