// The precise sky where the program is built without the Swiss Ephemeris (the Windows program:
// Debian packages the library for Linux only). Every precise chart is refused with the reason.
#include "sky/precise.h"

namespace revo::sky {

namespace {

SkyFailure NotBuiltIn() {
    SkyFailure failure;
    failure.code = SkyCode::NotBuiltIn;
    return failure;
}

}  // namespace

Outcome<PreciseSky, SkyFailure> PreciseLongitudes(const DateTime& /*dt*/, const Zone& /*zone*/) {
    return NotBuiltIn();
}

bool PreciseSkyBuiltIn() {
    return false;
}

bool PreciseSkyAvailable() {
    return false;
}

std::string PreciseSkyName() {
    return {};
}

Outcome<double, SkyFailure> PreciseJulianDayUt(const DateTime& /*dt*/, const Zone& /*zone*/) {
    return NotBuiltIn();
}

}  // namespace revo::sky
