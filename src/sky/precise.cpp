// The precise sky through Swiss Ephemeris. The library keeps global state and is not
// thread-safe; like the rest of the program it is used from the window's thread only.
//
// Which ephemeris is read: when the system's data package has put its files (*.se1) into the
// ephemeris folder, the library reads them (SEFLG_SWIEPH; Debian's basic set covers 1800-2399)
// and falls back by itself to its built-in Moshier ephemeris for other dates; without the files
// the built-in ephemeris is used throughout (SEFLG_MOSEPH, about -3000 to +3000). Each outcome
// says which one gave its positions.
//
// The library is not linked: it is loaded on first use (swiss_ephemeris.h), so that a start
// that shows no precise chart never loads it, and a system without it still runs the model.
#include "sky/precise.h"

#include <swephexp.h>

#include <cmath>
#include <filesystem>
#include <system_error>
#include <utility>

#include "sky/swiss_ephemeris.h"
#include "sky/tables.h"
#include "value/value.h"

#ifndef REVO_SWE_EPHE_DIR
#define REVO_SWE_EPHE_DIR "/usr/share/libswe/ephe"
#endif

namespace revo::sky {
namespace {

// Swiss Ephemeris' body numbers under the program's body index Mercury..Moon (row Sun: the Sun).
constexpr int kSweBody[11] = {-1,        SE_MERCURY, SE_VENUS,   SE_SUN,   SE_MARS, SE_JUPITER,
                              SE_SATURN, SE_URANUS,  SE_NEPTUNE, SE_PLUTO, SE_MOON};

// Far beyond every ephemeris; instants past it are refused before the library sees them (its
// messages print the Julian day in full and would not fit its message buffer).
constexpr double kFarJulianDay = 1e8;
// Years beyond this cannot be handed to the calendar as whole numbers; they are far out anyway.
constexpr double kFarYear = 1e6;

bool HasEphemerisFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".se1") return true;
    }
    return false;
}

// Chooses the ephemeris once, on first use, and points the library at the data folder only (its
// default path also searches the current folder, which is the program folder of the user's
// files).
int EphemerisFlags(const SwissEphemeris& swe) {
    static const int flags = [&swe] {
        const bool files = HasEphemerisFiles(REVO_SWE_EPHE_DIR);
        swe.setEphePath(REVO_SWE_EPHE_DIR);
        return files ? SEFLG_SWIEPH : SEFLG_MOSEPH;
    }();
    return flags;
}

bool IsLeapYear(double y) {
    return std::fmod(y, 4) == 0 && (std::fmod(y, 100) != 0 || std::fmod(y, 400) == 0);
}

SkyFailure Refused(SkyCode code, std::string detail = {}) {
    SkyFailure failure;
    failure.code = code;
    failure.detail = std::move(detail);
    return failure;
}

// The library's message without the line ends and blanks that it leaves in it; empty when it
// gave none.
std::string LibraryMessage(const char* serr) {
    std::string s(serr);
    for (char& c : s) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

Outcome<double, SkyFailure> PreciseJulianDayUt(const DateTime& dt, const Zone& zone) {
    const SwissEphemeris* swe = LoadSwissEphemeris();
    if (swe == nullptr) return Refused(SkyCode::LibraryNotLoaded, SwissEphemerisFailure());
    for (double v : {dt.year, dt.month, dt.day, dt.hour, dt.minute, zone.hours, zone.minutes}) {
        if (!std::isfinite(v)) return Refused(SkyCode::DateNotANumber);
    }
    const double m = RoundHalfEven(dt.month);
    if (m < 0 || m > 12) return Refused(SkyCode::MonthOutOfRange);
    if (std::fabs(dt.year) > kFarYear) return Refused(SkyCode::FarBeyondCalendar);

    const double wholeYear = std::floor(dt.year);
    const double yearFraction = dt.year - wholeYear;
    const int month = m == 0 ? 1 : static_cast<int>(m);
    // Day 1 of the month, 0h; the day, hour and minute then count on from it.
    double jd = swe->julday(static_cast<int>(wholeYear), month, 1, 0.0, SE_GREG_CAL);
    if (yearFraction != 0) {
        // The model's day count takes a year with a fraction as 365 days a year and as a common
        // year; so does this one.
        jd += 365 * yearFraction;
        if (month >= 3 && IsLeapYear(wholeYear)) jd -= 1;
    }
    const double s = zone.hours > 0 ? 1 : -1;
    const double z = zone.hours / 24 + s * zone.minutes / 24 / 60;
    jd = ((jd + (dt.day - 1)) + dt.hour / 24) + dt.minute / 24 / 60 - z;
    if (!std::isfinite(jd) || std::fabs(jd) > kFarJulianDay) {
        return Refused(SkyCode::FarBeyondCalendar);
    }
    return jd;
}

Outcome<PreciseSky, SkyFailure> PreciseLongitudes(const DateTime& dt, const Zone& zone) {
    auto instant = PreciseJulianDayUt(dt, zone);
    if (!instant) return std::move(instant).failure();
    const double jd = *instant;
    const SwissEphemeris& swe = *LoadSwissEphemeris();  // there: the day needed it

    int flags = EphemerisFlags(swe);
    Longitudes longitudes{};
    bool allFromFiles = true;
    for (int i = Mercury; i <= Moon; ++i) {
        double x[6] = {};
        char serr[4 * AS_MAXCH] = "";
        // Default flags: apparent positions of date (light time, aberration, nutation).
        int got = swe.calcUt(jd, kSweBody[i], flags, x, serr);
        if (got < 0 && flags != SEFLG_MOSEPH) {
            // A date that the files do not cover and the library did not take over itself.
            serr[0] = '\0';
            got = swe.calcUt(jd, kSweBody[i], SEFLG_MOSEPH, x, serr);
        }
        if (got < 0) return Refused(SkyCode::EphemerisFailed, LibraryMessage(serr));
        if (!std::isfinite(x[0])) return Refused(SkyCode::ResultNotANumber);
        if ((got & SEFLG_SWIEPH) == 0) {
            // The files do not cover this date: the other bodies go straight to the built-in
            // ephemeris instead of looking for the missing files again.
            allFromFiles = false;
            flags = SEFLG_MOSEPH;
        }

        double lon = std::fmod(x[0], 360.0);
        if (lon < 0) lon += 360;
        if (lon >= 360) lon = 0;
        longitudes[i] = lon;
    }
    return PreciseSky{longitudes, allFromFiles ? PreciseSource::DataFiles : PreciseSource::Builtin};
}

bool PreciseSkyAvailable() {
    const SwissEphemeris* swe = LoadSwissEphemeris();
    if (swe == nullptr) return false;
    // Asked once: the library, once loaded, stays the same.
    static const bool available = [swe] {
        constexpr double kJ2000 = 2451545.0;
        double x[6] = {};
        char serr[4 * AS_MAXCH] = "";
        return swe->calcUt(kJ2000, SE_SUN, EphemerisFlags(*swe), x, serr) >= 0 &&
               std::isfinite(x[0]);
    }();
    return available;
}

bool PreciseSkyBuiltIn() {
    return SwissEphemerisInstalled();
}

std::string PreciseSkyName() {
    return "Swiss Ephemeris";
}

}  // namespace revo::sky
