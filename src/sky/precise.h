// The precise sky: apparent geocentric ecliptic longitudes of date from an accurate ephemeris.
#pragma once

#include <optional>
#include <string>

#include "sky/sky.h"

namespace revo::sky {

// Where the positions of a precise chart came from: the ephemeris files of the system's data
// package, or the ephemeris built into the library (used when the files are not installed or
// do not cover the date).
enum class PreciseSource { DataFiles, Builtin };

struct PreciseSky {
    Longitudes longitudes{};                        // Mercury..Moon in [0, 360), index 0 unused
    PreciseSource source = PreciseSource::Builtin;  // DataFiles only when every body came from them
};

// The local date and time turned into Universal Time with the zone's offset, as the model does.
// A failure gives the library's own message as its detail.
Outcome<PreciseSky, SkyFailure> PreciseLongitudes(const DateTime& dt, const Zone& zone);

// Whether this build has the precise sky at all: false where it is built without the Swiss
// Ephemeris (the Windows program), and then every precise chart is refused.
bool PreciseSkyBuiltIn();

// The name of the ephemeris, for the wheel's note.
std::string PreciseSkyName();

// The instant of a local date and time as a Julian day in Universal Time, counted as the model
// counts: the month rounded (half to even) to 0..12, month 0 as January, days, hours and minutes
// out of range counting on, a year with a fraction adding 365 days a year (and counting as a
// common year). No day when the values are not finite numbers, the month is outside 0..12 or
// the instant lies far beyond every ephemeris.
Outcome<double, SkyFailure> PreciseJulianDayUt(const DateTime& dt, const Zone& zone);

}  // namespace revo::sky
