// The precise sky: apparent geocentric ecliptic longitudes of date from an accurate ephemeris.
#pragma once

#include <optional>
#include <string>

#include "sky/sky.h"

namespace revo::sky {

struct PreciseOutcome {
    std::optional<Longitudes> GeoLong;  // bodies 1..10 in [0, 360), index 0 unused
    std::string error;                  // Japanese, with the library's reason, when none
};

// The local date and time turned into Universal Time with the zone's offset, as the model does.
PreciseOutcome PreciseLongitudes(const DateTime& dt, const Zone& zone);

// The name of the ephemeris, for the wheel's note.
std::string PreciseSkyName();

}  // namespace revo::sky
