#include "sky/model.h"

#include <cmath>

#include "value/value.h"

namespace revo::sky {

namespace {

// v reduced to 0..360: 360 x (v / 360 - Floor(v / 360)).
double Reduce360(double v) {
    return 360 * (v / 360 - Floor(v / 360));
}

// Last step of every longitude: a value that rounding left at -0..0 or at 360 comes back into
// [0, 360), so that the sign lookups always find a sign.
double IntoRange(double v) {
    if (v < 0) v = v + 360;
    if (v >= 360) v = v - 360;
    return v;
}

// Several constants below are written as the sums that define them, and are formed as written:
// a sum can differ from its rounded total in the last bit (-74.4887 - 224 + 51.3 is not
// -247.1887), and the longitudes must come out bit for bit as documented.
//
// The drifting terms run on T - 2003: the tropical years from the epoch less the number 2003
// (not a calendar year; about -1980 for present-day instants).

// The mean elements with the entries that depend on the instant T (tropical years from the
// epoch).
OrbitalElements ElementsAt(double T) {
    OrbitalElements el = MeanElements();

    // Mercury's node and perihelion drift slowly.
    el.nodeLongitude[Mercury] = (T - 2003) * (-0.002345577) + 48.327;
    el.perihelionLongitude[Mercury] = (T - 2003) * 0.001914479 + 77.462;

    // The Earth's orbit: its period is the anomalistic year; its node turns back once in 25868
    // years, its perihelion forward once in 18000; its eccentricity swings between 0.01 and 0.05
    // (about 0.0167 today), the two sines taking 2 x (...) radians as written, not 2 pi x (...).
    el.periodYears[Sun] = kAnomalisticYear;
    const double nodeTurns = (T / 25868) * (-1);
    el.nodeLongitude[Sun] = 360 * (nodeTurns - Floor(nodeTurns)) + 0.2448;
    el.perihelionLongitude[Sun] =
        Reduce360(360 * (T - 20.35) / 18000 + (102.9889 + 0.0057 - 0.0236));
    el.eccentricity[Sun] = 0.01 * std::sin(2 * ((T + 817550) / 413000)) + 0.03 +
                           0.01 * std::sin(2 * ((T + 817550) / 100000));

    // The Moon: its node regresses once in 18.599926299321 years, its perigee advances once in
    // 8.850581814628 years. The two small perigee terms are added after the reduction, so the
    // entry can lie a fraction of a degree outside 0..360; the argument of the perihelion brings
    // the difference with the node back into range.
    el.periodYears[Moon] = 0.0754418590789;
    el.eccentricity[Moon] = 0.0548799;
    el.nodeLongitude[Moon] = Reduce360((-74.4887 - 224 + 51.3) - 360 * T / 18.599926299321);
    const double perigee = Reduce360(360 * T / 8.850581814628 + (85.39 + 10));
    el.perihelionLongitude[Moon] =
        perigee + ((T - 2003) / 100) * 0.001766667 - ((T - 2003) / 100) * 0.010633333;
    return el;
}

// The eccentric anomalies at the epoch, degrees; only the Moon's drifts with T.
std::array<double, 11> EpochAnomaliesAt(double T) {
    std::array<double, 11> a{};
    a[Mercury] = 130.979 + 12.397;
    a[Venus] = 325.697 - 3.65;
    a[Sun] = 224.0462 - 0.016;
    a[Mars] = 294.736 - 5.4975;
    a[Jupiter] = 213.207 - 3.5057;
    a[Saturn] = 105.513 + 2.2175 - 0.335;
    a[Uranus] = 66.872 + 2.84;
    a[Neptune] = 231.092 - 11.1;
    a[Pluto] = 350.524 - 3.839;
    a[Moon] = (48.1371 - 0.076 - 0.48) - 0.001638889 * ((T - 2003) / 100);
    return a;
}

// Time from the last perihelion passage to the epoch: Kepler's equation read forwards, the mean
// anomaly at the epoch as a fraction of the period, times the period.
double EpochPerihelionTime(double epochAnomaly, double eccentricity, double periodYears) {
    const double E0 = epochAnomaly / kDegreesPerRadian;
    return ((E0 - eccentricity * std::sin(E0)) * periodYears) / (kProgramPi * 2);
}

// Kepler's equation by bisection: the eccentric anomaly (degrees) at which the fraction of the
// period elapsed since perihelion reaches `phase` (0..1). Fourteen rounds from 180 degrees: the
// last step is 180 / 2^14 = 0.011 degrees, which bounds the error; the number of rounds is part
// of the model, and a finer answer would move the longitudes off their documented values.
double EccentricAnomaly(double phase, double eccentricity) {
    double anomaly = 180;
    double step = 180;
    for (int round = 0; round < 14; ++round) {
        step = step / 2;
        const double reached =
            (anomaly / kDegreesPerRadian - eccentricity * std::sin(anomaly / kDegreesPerRadian)) /
            (kProgramPi * 2);
        if (phase >= reached) {
            anomaly = anomaly + step;
        } else {
            anomaly = anomaly - step;
        }
    }
    return anomaly;
}

struct Point {
    double x, y;
};

// The ecliptic coordinates of body i at its eccentric anomaly (degrees): the place in the orbit
// plane, turned by the argument of the perihelion, tilted by the inclination and turned by the
// node. The height above or below the ecliptic plays no part in the longitude and is not kept.
Point EclipticPosition(const OrbitalElements& el, int i, double eccentricAnomaly) {
    const double a = el.semiMajorAxis[i];
    const double e = el.eccentricity[i];

    // In the orbit plane, from the focus: toward the perihelion, and 90 degrees ahead of it.
    const double E = eccentricAnomaly / kDegreesPerRadian;
    const double orbitX = std::cos(E) * a - e * a;
    const double orbitY = std::sin(E) * std::pow(a * a - (e * a) * (e * a), 0.5);

    // The argument of the perihelion, perihelion less node, brought into 0..360.
    double perihelionArgument = el.perihelionLongitude[i] - el.nodeLongitude[i];
    if (perihelionArgument < 0) perihelionArgument = perihelionArgument + 360;
    if (perihelionArgument > 360) perihelionArgument = perihelionArgument - 360;

    // Along the ascending node, and 90 degrees ahead of it.
    const double w = perihelionArgument / kDegreesPerRadian;
    const double nodeX = std::cos(w) * orbitX - std::sin(w) * orbitY;
    const double nodeY = std::sin(w) * orbitX + std::cos(w) * orbitY;

    const double inclination = el.inclination[i] / kDegreesPerRadian;
    const double node = el.nodeLongitude[i] / kDegreesPerRadian;
    const double tilted = std::cos(inclination) * nodeY;
    return {std::cos(node) * nodeX - std::sin(node) * tilted,
            std::sin(node) * nodeX + std::cos(node) * tilted};
}

}  // namespace

Orbits ModelOrbits(double yearsFromEpoch) {
    const double T = yearsFromEpoch;
    Orbits o;
    o.elements = ElementsAt(T);
    o.epochAnomaly = EpochAnomaliesAt(T);
    const OrbitalElements& el = o.elements;
    for (int i = Mercury; i <= Moon; ++i) {
        o.epochPerihelionTime[i] =
            EpochPerihelionTime(o.epochAnomaly[i], el.eccentricity[i], el.periodYears[i]);
    }
    for (int i = Mercury; i <= Moon; ++i) {
        // Taken modulo 1, so instants long before the epoch have a phase as well.
        const double periods = (T + o.epochPerihelionTime[i]) / el.periodYears[i];
        o.eccentricAnomaly[i] = EccentricAnomaly(periods - Floor(periods), el.eccentricity[i]);
        const Point p = EclipticPosition(el, i, o.eccentricAnomaly[i]);
        o.eclipticX[i] = p.x;
        o.eclipticY[i] = p.y;
    }
    return o;
}

double Direction(double dx, double dy) {
    if (dx == 0) {
        // No quotient for the arctangent: straight along +y or -y, or no direction at all.
        if (dy > 0) return 90;
        if (dy < 0) return 270;
        return 0;
    }
    double lambda = std::atan(dy / dx);
    if (dx < 0) lambda = lambda + kProgramPi;
    if (lambda > kProgramPi * 2) lambda = lambda - kProgramPi * 2;
    if (lambda < 0) lambda = lambda + kProgramPi * 2;
    return IntoRange(kDegreesPerRadian * lambda);
}

double MoonCorrection(double yearsFromEpoch) {
    // A phase that turns once in 411.92 days, its amplitude swinging once in 3231 days.
    const double days = kTropicalYearDays * yearsFromEpoch;
    const double phase = 2 * (kProgramPi * ((days + 29722.37496) / 411.92));
    const double swing = std::sin(2 * (kProgramPi * ((days + 29722.37496) / 3231)));
    return std::sin(phase + std::sin(phase) / 16) * (1.3 - 0.25 * swing);
}

double CorrectMoon(double uncorrected, double c) {
    return IntoRange(uncorrected - c);
}

Longitudes ModelLongitudes(double yearsFromEpoch) {
    const Orbits o = ModelOrbits(yearsFromEpoch);
    Longitudes longitudes{};
    // The planets seen from the Earth, whose orbit row Sun holds; the Sun opposite the Earth.
    for (int i = Mercury; i <= Pluto; ++i) {
        if (i == Sun) continue;
        longitudes[i] =
            Direction(o.eclipticX[i] - o.eclipticX[Sun], o.eclipticY[i] - o.eclipticY[Sun]);
    }
    longitudes[Sun] = Direction(0 - o.eclipticX[Sun], 0 - o.eclipticY[Sun]);
    // The Moon's orbit goes round the Earth already.
    longitudes[Moon] = CorrectMoon(Direction(o.eclipticX[Moon], o.eclipticY[Moon]),
                                   MoonCorrection(yearsFromEpoch));
    return longitudes;
}

}  // namespace revo::sky
