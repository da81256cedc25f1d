#include "reading/settings.h"

#include "value/value.h"

namespace revo::reading {

std::string ZoneSignText(double zoneHours) {
    return zoneHours > 0 ? "+" : "-";
}

std::string ZoneMinutesText(double zoneMinutes) {
    return zoneMinutes == 0 ? "00" : SignedNumber(zoneMinutes);
}

std::array<std::string, 3> SettingsBoxTexts(const Settings& s) {
    return {PlainNumber(s.record0LabelAngle * 180 / sky::kProgramPi),
            PlainNumber(s.record1LabelAngle * 180 / sky::kProgramPi),
            PlainNumber(s.record2LabelNumber)};
}

}  // namespace revo::reading
