// Reference tables and constants of the readings: the bodies, the signs 1..12 (1 = 白羊宮) and
// the weekdays 0..6 (0 = Sunday).
#pragma once

#include <array>
#include <string_view>

namespace revo::sky {

// The body index, the same in every table and computation.
enum Body : int {
    Earth = 0,  // names only: it has no position of its own
    Mercury = 1,
    Venus = 2,
    // Row 3 holds the Earth's orbit: its orbital elements are the Earth's, and the longitude
    // computed under it is the Sun's, seen from the Earth.
    Sun = 3,
    Mars = 4,
    Jupiter = 5,
    Saturn = 6,
    Uranus = 7,
    Neptune = 8,
    Pluto = 9,
    Moon = 10,
};

inline constexpr double p0 = 3.14159265359;     // the program's pi, in every angle conversion
inline constexpr double p1 = 360.0 / (p0 * 2);  // degrees per radian
inline constexpr double koutennenniti = 365.24219029;  // days per tropical year

// The column of the names in the language je: 0 Japanese, any other value 1 (English, Latin).
inline constexpr int NameColumn(int je) {
    return je == 0 ? 0 : 1;
}

// PlanetTbl(column, body): column 0 Japanese name, 1 English name, 2 theme word.
std::string_view PlanetTbl(int column, int body);
// SignTbl(column, sign): column 0 Japanese name, 1 Latin name, 2 character text.
std::string_view SignTbl(int column, int sign);
// WeekdayTbl(column, weekday): column 0 Japanese, 1 English.
std::string_view WeekdayTbl(int column, int weekday);

// ReportOrder(1..10): the order in which readings list the bodies (position 0 is unused).
inline constexpr std::array<int, 11> ReportOrder = {Earth, Sun,    Moon,   Jupiter, Venus, Mercury,
                                                    Mars,  Saturn, Uranus, Neptune, Pluto};

// Mean orbital elements as stored at start-up; entries that each reading computes are 0 here.
struct Elements {
    std::array<double, 11> SemiAxis, Eccen, Incl, PeriLong, NodeLong, PeriodYears;
};
const Elements& StartElements();

// Sign number 1..12 of a longitude in [0, 360).
int SignOf(double longitude);

}  // namespace revo::sky
