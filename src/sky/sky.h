// The sky of one instant: time base, weekday and the geocentric ecliptic longitudes, from the
// program's Keplerian model or from the precise ephemeris.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "value/outcome.h"

namespace revo::sky {

// The time-zone offset of the dates the user types.
struct Zone {
    double hours = 9;    // signed; east of Greenwich when above 0
    double minutes = 0;  // written without sign: they take the sign that the wheel's caption
                         // shows, + exactly when the hours are above 0
};

// A local date and time as numbers: year, month, day, hour, minute.
struct DateTime {
    double year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The time of an instant counted from the epoch, 1982-08-19 (a Thursday).
struct TimeBase {
    double daysFromEpoch = 0;   // whole local calendar days from 1982-08-19 to the local date
    double yearsFromEpoch = 0;  // tropical years from 1982-08-19 0h UT to the instant in UT
};

// The calendar is the Gregorian one, also before its introduction. The month must round (half
// to even) to 0..12; month 0 counts as January. A month outside that range counts as 0 here (a
// reading refuses it before it gets this far). Days, hours and minutes out of range count on.
TimeBase ComputeTimeBase(const DateTime& dt, const Zone& zone);
// Weekday number 0..6 (0 = Sunday) of a day count from the epoch.
int Weekday(double daysFromEpoch);

// Longitudes of Mercury..Moon, each in [0, 360); index 0 (the Earth) is unused.
using Longitudes = std::array<double, 11>;

// One chart: what a pass of a reading computes from its date and time.
struct Chart {
    TimeBase time;
    int weekday = 0;
    Longitudes longitudes{};
};

// Which sky a reading uses: the program's own Keplerian model (the default) or the precise
// ephemeris.
enum class SkyKind { Model, Precise };

// Why an instant has no precise sky.
enum class SkyCode {
    DateNotANumber,     // a value of the date or the zone is not a finite number
    MonthOutOfRange,    // the month, rounded, lies outside 0..12
    FarBeyondCalendar,  // the instant lies far beyond every ephemeris
    EphemerisFailed,    // the ephemeris library refused it (its message is the detail)
    ResultNotANumber,   // the library gave a longitude that is no number
    NotBuiltIn,         // this build has no ephemeris (the Windows program)
    LibraryNotLoaded    // the ephemeris library could not be loaded (the system's words)
};
using SkyFailure = Failure<SkyCode>;

// The chart of a local date and time whose time base, ComputeTimeBase(dt, zone), is known:
// the same day count and weekday for both kinds, the longitudes from the chosen sky.
Outcome<Chart, SkyFailure> ComputeChart(const DateTime& dt, const Zone& zone, const TimeBase& time,
                                        SkyKind kind);

}  // namespace revo::sky
