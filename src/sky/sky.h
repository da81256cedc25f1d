// The sky of one instant: time base, weekday and the geocentric ecliptic longitudes of the
// Keplerian model.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace revo::sky {

// The time-zone offset of the dates the user types: Dho hours (signed), Dmi minutes (applied
// with the sign that the caption shows: + exactly when Dho > 0).
struct Zone {
    double Dho = 9;
    double Dmi = 0;
};

// A local date and time as numbers: year, month, day, hour, minute.
struct DateTime {
    double year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

struct TimeBase {
    double Di = 0;  // whole days from 1982-08-19 to the local date
    double Ti = 0;  // tropical years from 1982-08-19 0h UT to the instant in UT
    double kouseinen = 0;
    double kintennen = 0;
};

// The month must round (half to even) to 0..12; month 0 counts as January. A month outside
// that range counts as 0 here (a reading refuses it before it gets this far).
TimeBase ComputeTimeBase(const DateTime& dt, const Zone& zone);
// Weekday number 0..6 (0 = Sunday) of a day count.
int Weekday(double Di);

// GeoLong(Mercury..Moon) of the instant Ti, each in [0, 360); index 0 (Earth) is unused.
using Longitudes = std::array<double, 11>;
Longitudes ComputeLongitudes(double Ti, double kintennen);

// Direction of the vector (dx, dy) in degrees, in [0, 360): 0 along +x, 90 along +y. With dx
// exactly 0 it is 90 for dy > 0, 270 for dy < 0 and 0 for dy = 0.
double Direction(double dx, double dy);

// The Moon's longitude after its periodic correction c, brought back into [0, 360).
double CorrectMoon(double uncorrected, double c);

// The working tables of the orbit computation of one instant (Mercury..Moon; index 0 unused).
struct Orbits {
    std::array<double, 11> Eccen{}, PeriLong{}, NodeLong{}, PeriodYears{};  // elements in use
    std::array<double, 11> EpochAnomaly{};                                  // degrees
    std::array<double, 11> EpochPeriTime{};                                 // tropical years
    std::array<double, 11> EccAnomaly{};                                    // degrees, at Ti
    std::array<double, 11> HelioX{}, HelioY{};  // AU, about the Sun (the Earth for the Moon)
};
Orbits ComputeOrbits(double Ti, double kintennen);

// Pieces of the Moon for tests: the longitude before the periodic correction, and c.
struct MoonParts {
    double uncorrected = 0;
    double correction = 0;
};
MoonParts ComputeMoonParts(double Ti, double kintennen);

// One chart: what a pass of a reading computes from its date and time.
struct Chart {
    TimeBase time;
    int weekday = 0;
    Longitudes GeoLong{};
};
Chart ComputeChart(const DateTime& dt, const Zone& zone);

// Which sky a reading uses: the program's own Keplerian model (the default) or the precise
// ephemeris.
enum class SkyKind { Model, Precise };

// The chart, or the reason (Japanese, for the user) why this instant has no sky.
struct ChartOutcome {
    std::optional<Chart> chart;
    std::string error;
};
// The same day count and weekday for both kinds; the longitudes from the chosen sky.
ChartOutcome ComputeChart(const DateTime& dt, const Zone& zone, SkyKind kind);
// The same with the time base of this instant already computed (ComputeTimeBase(dt, zone)).
ChartOutcome ComputeChart(const DateTime& dt, const Zone& zone, const TimeBase& time, SkyKind kind);

}  // namespace revo::sky
