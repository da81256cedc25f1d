// The settings values of the optional settings file rovovira.dat (read and written in
// store/): the three values shown in the label boxes at start-up, the language of the names,
// the time zone of the dates the user types and the choice of the precise sky; and the texts
// the program shows for them.
#pragma once

#include <array>
#include <string>

#include "sky/sky.h"
#include "sky/tables.h"

namespace revo::reading {

struct Settings {
    // Angles in radians, shown in degrees in the label boxes of records 0 and 1 until the
    // record file fills the grid.
    double record0LabelAngle = sky::kProgramPi * 90 / 180;
    double record1LabelAngle = 0;
    double record2LabelNumber = 20;  // shown in the label box of record 2
    // The names of the bodies, signs and weekdays: 0 Japanese, 1 English and Latin (any other
    // value of the file counts as 1).
    int language = 1;
    // The time zone of the dates the user types: hours east of Greenwich, signed, and minutes.
    double zoneHours = 9;
    double zoneMinutes = 0;
    bool preciseSky = false;  // the seventh value 1: the positions of Swiss Ephemeris

    sky::Zone zone() const { return sky::Zone{zoneHours, zoneMinutes}; }
};

// What the settings dialog lets the user choose; the three values of the label boxes stay as
// the settings file has them.
struct SettingsChoice {
    int language = 1;  // 0 Japanese, 1 English and Latin
    double zoneHours = 9;
    double zoneMinutes = 0;
    bool preciseSky = false;
    bool operator==(const SettingsChoice&) const = default;
};

// The choice the settings make now.
SettingsChoice ChoiceOf(const Settings& s);
// The settings with the choice made; the values of the label boxes stay.
Settings WithChoice(Settings s, const SettingsChoice& choice);

// The zone as minutes east of Greenwich: the hours, and the minutes with the sign the caption
// shows (+ exactly when the hours are above 0), so 0 hours and 30 minutes is 30 minutes west.
double ZoneOffsetMinutes(double zoneHours, double zoneMinutes);
// The hours and minutes that give an offset of whole minutes east of Greenwich by that rule:
// -210 is -3 hours and 30 minutes, and +30 is 0 hours and -30 minutes (no hours, so the
// minutes take the sign "-", and -(-30) is 30 east).
sky::Zone ZoneOfOffset(int offsetMinutes);

// The sign with which the zone is shown: "+" when the hours are above 0, otherwise "-" (so a
// zone of 0 hours shows "-").
std::string ZoneSignText(double zoneHours);
// The minutes with which the zone is shown: "00" for 0, otherwise the signed number text
// (" 30", "-30").
std::string ZoneMinutesText(double zoneMinutes);
// The texts shown in the label boxes of records 0, 1 and 2 ("90", "0", "20" by default).
std::array<std::string, 3> SettingsBoxTexts(const Settings& s);

}  // namespace revo::reading
