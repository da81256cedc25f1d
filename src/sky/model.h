// The program's own sky: a purely Keplerian model of mean orbital elements, a few of which drift
// with time, with Kepler's equation solved by a fixed bisection and one periodic correction of
// the Moon. No perturbations, light time, nutation or aberration.
//
// Every number of the model is part of the documented format of the readings: the longitudes
// decide the signs, the degrees and the scores of the documents and the places on the wheel, so
// the constants and the order of the arithmetic stay exactly as they are, even where a shorter
// form would look the same.
#pragma once

#include <array>

#include "sky/sky.h"
#include "sky/tables.h"

namespace revo::sky {

// The orbits of Mercury..Moon at an instant (index 0 unused; row Sun is the Earth's orbit about
// the Sun, row Moon the Moon's about the Earth).
struct Orbits {
    OrbitalElements elements;  // in use at the instant
    // Eccentric anomaly at the epoch, degrees (the Moon's drifts with the instant).
    std::array<double, 11> epochAnomaly{};
    // Time from the last perihelion passage to the epoch, tropical years.
    std::array<double, 11> epochPerihelionTime{};
    // Eccentric anomaly at the instant, degrees, strictly between 0 and 360.
    std::array<double, 11> eccentricAnomaly{};
    // Ecliptic coordinates about the body the orbit goes round, AU: x toward longitude 0, y
    // toward longitude 90.
    std::array<double, 11> eclipticX{}, eclipticY{};
};
Orbits ModelOrbits(double yearsFromEpoch);

// Direction of the vector (dx, dy) in degrees, in [0, 360): 0 along +x, 90 along +y. With dx
// exactly 0 it is 90 for dy > 0, 270 for dy < 0 and 0 for dy = 0.
double Direction(double dx, double dy);

// The periodic correction of the Moon's longitude at the instant, degrees (|c| <= 1.55).
double MoonCorrection(double yearsFromEpoch);
// The Moon's longitude after its correction c is taken off, brought back into [0, 360).
double CorrectMoon(double uncorrected, double c);

// The geocentric longitudes of the model at the instant: the planets and the Sun seen from the
// Earth, the Moon after its correction.
Longitudes ModelLongitudes(double yearsFromEpoch);

}  // namespace revo::sky
