// Reference tables and constants of the readings: the bodies, the signs 1..12 (1 = 白羊宮), the
// weekdays 0..6 (0 = Sunday), the mean orbital elements and the units of time and angle.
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

// The value of pi in every angle conversion of the program: this twelve-decimal number, not the
// double nearest to pi. With it the longitudes, and so the signs, the documents and the wheel's
// positions, stay byte-equal to their documented format.
inline constexpr double kProgramPi = 3.14159265359;
inline constexpr double kDegreesPerRadian = 360.0 / (kProgramPi * 2);

// Days in a tropical year: the unit of the time from the epoch that the orbits run on.
inline constexpr double kTropicalYearDays = 365.24219029;
// The sidereal year, and the anomalistic year (the Earth's orbital period from perihelion to
// perihelion, which the model uses), both in tropical years.
inline constexpr double kSiderealYear = 1.0 / 25868 + 1;
inline constexpr double kAnomalisticYear = 1.0 / 18000 + kSiderealYear;

// The language of the names: Japanese, or English (the Latin names for the signs).
enum class Language { Japanese, English };
// The language that the settings' language value chooses: 0 Japanese, any other English.
inline constexpr Language NameLanguage(int setting) {
    return setting == 0 ? Language::Japanese : Language::English;
}

// The texts below are empty for an index outside their table (and for a language that is
// neither of the two).

// The name of a body ("水　星", "Mercury"). The Japanese names keep their filler blanks: an
// ideographic space between the two characters of Mercury .. Saturn, and "月" followed by two
// ideographic spaces and one ASCII space for the Moon, so that the names line up in the window.
std::string_view BodyName(Language language, int body);
// The theme word that a reading attaches to a body ("性格" for the Sun); the Earth has none.
std::string_view BodyTheme(int body);
// The name of sign 1..12 ("白羊宮", "Aries").
std::string_view SignName(Language language, int sign);
// The character text that a reading prints for the Sun's sign 1..12.
std::string_view SignCharacter(int sign);
// The name of weekday 0..6 ("日", "Sun"; 0 = Sunday).
std::string_view WeekdayName(Language language, int weekday);

// The order in which readings list the bodies, positions 1..10 (position 0 is unused): Sun,
// Moon, Jupiter, Venus, Mercury, Mars, Saturn, Uranus, Neptune, Pluto.
inline constexpr std::array<int, 11> kReadingOrder = {
    Earth, Sun, Moon, Jupiter, Venus, Mercury, Mars, Saturn, Uranus, Neptune, Pluto};

// Mean orbital elements by body (index 0, the Earth, is unused; row Sun is the Earth's orbit).
struct OrbitalElements {
    std::array<double, 11> semiMajorAxis;  // AU (the Moon's about the Earth)
    std::array<double, 11> eccentricity;
    std::array<double, 11> inclination;          // to the ecliptic, degrees
    std::array<double, 11> perihelionLongitude;  // degrees
    std::array<double, 11> nodeLongitude;        // of the ascending node, degrees
    std::array<double, 11> periodYears;          // orbital period, tropical years
};
// The fixed elements; the entries that depend on the instant (Mercury's perihelion and node,
// the Earth's orbit but its axis and inclination, the Moon's eccentricity, perigee and node) are
// 0 here and computed for each instant.
const OrbitalElements& MeanElements();

// Sign number 1..12 of a longitude in [0, 360).
int SignOf(double longitude);

}  // namespace revo::sky
