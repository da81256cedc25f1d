/*
 * Splits the dialog's choice from the settings and merges it back, and turns zone and label values
 * into text. Zone minutes take their sign from the hours, so ZoneOffsetMinutes and ZoneOfOffset
 * must keep one rule to undo each other.
 */
#include "reading/settings.h"

#include <cstdlib>

#include "value/value.h"

namespace revo::reading {

std::string ZoneSignText(double zoneHours) {
    return zoneHours > 0 ? "+" : "-";
}

std::string ZoneMinutesText(double zoneMinutes) {
    return zoneMinutes == 0 ? "00" : SignedNumber(zoneMinutes);
}

SettingsChoice ChoiceOf(const Settings& s) {
    return {s.language, s.zoneHours, s.zoneMinutes, s.preciseSky};
}

// Works on its own copy, so the caller's settings stay unchanged.
Settings WithChoice(Settings s, const SettingsChoice& choice) {
    s.language = choice.language;
    s.zoneHours = choice.zoneHours;
    s.zoneMinutes = choice.zoneMinutes;
    s.preciseSky = choice.preciseSky;
    return s;
}

double ZoneOffsetMinutes(double zoneHours, double zoneMinutes) {
    // 5 hours and 30 minutes give 300 + 30 = 330.
    return zoneHours * 60 + (zoneHours > 0 ? 1 : -1) * zoneMinutes;
}

sky::Zone ZoneOfOffset(int offsetMinutes) {
    const int hours = offsetMinutes / 60;  // toward zero: -210 gives -3
    // The remainder of -210 is -30; the hours already carry that sign, so only its size is kept.
    const int rest = std::abs(offsetMinutes % 60);
    // Without hours the minutes count west: an offset east needs them negative.
    const int minutes = hours == 0 && offsetMinutes > 0 ? -rest : rest;
    return sky::Zone{static_cast<double>(hours), static_cast<double>(minutes)};
}

std::array<std::string, 3> SettingsBoxTexts(const Settings& s) {
    return {PlainNumber(s.record0LabelAngle * 180 / sky::kProgramPi),
            PlainNumber(s.record1LabelAngle * 180 / sky::kProgramPi),
            PlainNumber(s.record2LabelNumber)};
}

}  // namespace revo::reading
