// Reference tables and constants of the readings. Body index 0..10: 0 Earth, 1 Mercury,
// 2 Venus, 3 Sun (orbital elements of the Earth's orbit), 4 Mars, 5 Jupiter, 6 Saturn,
// 7 Uranus, 8 Neptune, 9 Pluto, 10 Moon. Sign 1..12 (1 = 白羊宮). Weekday 0..6 (0 = Sunday).
#pragma once

#include <array>
#include <string_view>

namespace revo::sky {

inline constexpr double p0 = 3.14159265359;     // the program's pi, in every angle conversion
inline constexpr double p1 = 360.0 / (p0 * 2);  // degrees per radian
inline constexpr double koutennenniti = 365.24219029;  // days per tropical year

// PlanetTbl(column, body): column 0 Japanese name, 1 English name, 2 theme word.
std::string_view PlanetTbl(int column, int body);
// SignTbl(column, sign): column 0 Japanese name, 1 Latin name, 2 character text.
std::string_view SignTbl(int column, int sign);
// WeekdayTbl(column, weekday): column 0 Japanese, 1 English.
std::string_view WeekdayTbl(int column, int weekday);

// ReportOrder(1..10): the order in which readings list the bodies (Sun, Moon, Jupiter, ...).
inline constexpr std::array<int, 11> ReportOrder = {0, 3, 10, 5, 2, 1, 4, 6, 7, 8, 9};

// Mean orbital elements as stored at start-up; entries that each reading computes are 0 here.
struct Elements {
    std::array<double, 11> SemiAxis, Eccen, Incl, PeriLong, NodeLong, PeriodYears;
};
const Elements& StartElements();

// Sign number 1..12 of a longitude in [0, 360).
int SignOf(double longitude);

}  // namespace revo::sky
