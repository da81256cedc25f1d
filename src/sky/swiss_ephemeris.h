// Swiss Ephemeris as the precise sky uses it: the library's file is loaded the first time a
// precise chart (or the settings dialog's offer) needs it, not at start-up, and a system without
// it still runs with the model. Where the program is built with the library (Linux); a build
// without it has precise_unavailable.cpp instead.
#pragma once

#include <swephexp.h>

#include <string>

namespace revo::sky {

// The library's functions that the precise sky calls.
struct SwissEphemeris {
    decltype(&swe_calc_ut) calcUt = nullptr;
    decltype(&swe_julday) julday = nullptr;
    decltype(&swe_set_ephe_path) setEphePath = nullptr;
};

// Whether the library's file is there (or already loaded), without loading it.
bool SwissEphemerisInstalled();

// The library, loaded on the first call; nothing when it cannot be loaded, and then
// SwissEphemerisFailure() says why in the system's words. Once loaded it stays loaded.
const SwissEphemeris* LoadSwissEphemeris();
std::string SwissEphemerisFailure();

// The library's file: the one the program was built with until this is called. A library that
// was loaded stays loaded and is used again once its file is set again (tests set a file that
// is not there to see what a system without the library gets).
void UseSwissEphemerisFile(const std::string& file);
std::string SwissEphemerisFile();

}  // namespace revo::sky
