// 設定…, the settings dialog, as every window shows it: the names' language, the zone as it
// reads (GMT+9:00: a sign, hours and minutes), the precise sky with whether it can be chosen and
// why not; and the choice its OK hands to Session::applySettings. Each window builds the
// controls (their texts in messages.h) and copies the form into them and back.
#pragma once

#include <string>

#include "reading/settings.h"

namespace revo::session {

// The largest offset the dialog shows: 23 hours and 59 minutes either way.
inline constexpr int kLargestZoneOffsetMinutes = 23 * 60 + 59;

struct SettingsForm {
    bool japanese = false;  // 日本語 chosen, else English
    bool west = false;      // the zone's sign: "-" (west of Greenwich), else "+"
    int hours = 9;          // 0..23
    int minutes = 0;        // 0..59, shown with two digits
    bool preciseSky = false;
    bool preciseSkyEnabled = true;
    std::string preciseSkyReason;  // shown under the precise sky when it cannot be chosen
    bool operator==(const SettingsForm&) const = default;
};

// Whether this program can give the precise sky: it is built in and its ephemeris answers.
struct PreciseSkyOffer {
    bool builtIn = false;
    bool available = false;
};
// This program's offer (sky::PreciseSkyBuiltIn, sky::PreciseSkyAvailable).
PreciseSkyOffer ThisProgramsPreciseSky();

// What the dialog shows for the settings now. A zone the file gives in another form (0 hours
// and 30 minutes, which lie west; hours with a fraction) is shown as the offset it is, to the
// minute, kept within 23:59 either way; one that is no number shows +9:00. Without the precise
// sky it is off and disabled, with the reason.
SettingsForm FormOf(const reading::SettingsChoice& current, const PreciseSkyOffer& offer);

// The choice the form makes, which OK writes: the zone's hours and minutes as the file holds
// them (reading::ZoneOfOffset), the precise sky only where it can be chosen. Hours and minutes
// out of their ranges are kept within them.
reading::SettingsChoice ChoiceOf(const SettingsForm& form);

// The minutes as the dialog shows them: two digits (05).
std::string MinutesText(int minutes);

}  // namespace revo::session
