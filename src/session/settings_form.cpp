/*
 * Turns the stored settings into the plain values a dialog edits, and back. FormOf splits the zone
 * into sign, hours and minutes, which ChoiceOf joins again. No state is kept: the form itself
 * carries the sky's availability from one to the other.
 */
#include "session/settings_form.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "session/messages.h"
#include "sky/precise.h"

namespace revo::session {

PreciseSkyOffer ThisProgramsPreciseSky() {
    return {sky::PreciseSkyBuiltIn(), sky::PreciseSkyAvailable()};
}

SettingsForm FormOf(const reading::SettingsChoice& current, const PreciseSkyOffer& offer) {
    SettingsForm form;
    form.japanese = current.language == 0;
    const double offset =
        std::round(reading::ZoneOffsetMinutes(current.zoneHours, current.zoneMinutes));
    // Clamped while still a double, because casting NaN or an out-of-range value to int is
    // undefined.
    const int minutes = std::isfinite(offset)
                            ? static_cast<int>(std::clamp(offset, -1.0 * kLargestZoneOffsetMinutes,
                                                          1.0 * kLargestZoneOffsetMinutes))
                            : 9 * 60;
    // The sign is kept apart since zero hours cannot carry it: -30 becomes west, 0 and 30.
    form.west = minutes < 0;
    form.hours = std::abs(minutes) / 60;
    form.minutes = std::abs(minutes) % 60;
    form.preciseSkyEnabled = offer.builtIn && offer.available;
    form.preciseSky = form.preciseSkyEnabled && current.preciseSky;
    if (!form.preciseSkyEnabled)
        form.preciseSkyReason = offer.builtIn ? kNoEphemerisText : kPreciseSkyNotInThisProgramText;
    return form;
}

reading::SettingsChoice ChoiceOf(const SettingsForm& form) {
    const int hours = std::clamp(form.hours, 0, 23), minutes = std::clamp(form.minutes, 0, 59);
    // The sign applies to the whole sum, so west 3:30 gives -210, not -150.
    const sky::Zone zone = reading::ZoneOfOffset((form.west ? -1 : 1) * (hours * 60 + minutes));
    return {form.japanese ? 0 : 1, zone.hours, zone.minutes,
            form.preciseSkyEnabled && form.preciseSky};
}

std::string MinutesText(int minutes) {
    // Above 99 the tens would no longer be one digit.
    const int m = std::clamp(minutes, 0, 59);
    return std::string(1, static_cast<char>('0' + m / 10)) + static_cast<char>('0' + m % 10);
}

}  // namespace revo::session
