#include "sky/sky.h"

#include <cmath>

#include "sky/precise.h"
#include "sky/tables.h"
#include "value/value.h"

namespace revo::sky {

namespace {

// 360 x (v / 360 - Int(v / 360)): v reduced to 0..360.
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

}  // namespace

TimeBase ComputeTimeBase(const DateTime& dt, const Zone& zone) {
    const double Y = dt.year, M = dt.month, D = dt.day, H = dt.hour, N = dt.minute;

    const double Y0 =
        365 * (Y - 1) + Floor((Y - 1) / 4) - Floor((Y - 1) / 100) + Floor((Y - 1) / 400);
    const double L = Floor(1 - Y / 4 + Floor(Y / 4)) - Floor(1 - Y / 100 + Floor(Y / 100)) +
                     Floor(1 - Y / 400 + Floor(Y / 400));

    std::array<double, 13> DaysBefore{};
    DaysBefore[1] = 0;
    DaysBefore[2] = 31;
    constexpr std::array<double, 10> kLater = {59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    for (int k = 0; k < 10; ++k) DaysBefore[k + 3] = kLater[k] + L;

    // Entry 0 is never filled and counts as zero, so month 0 behaves like January. A month that
    // does not round to 0..12 is refused by the reading before it gets here; it reads entry 0.
    const double m = RoundHalfEven(M);
    const double before = (m >= 0 && m <= 12) ? DaysBefore[static_cast<int>(m)] : 0;

    TimeBase tb;
    tb.Di = ((Y0 + before) + D) - 1 - 723775;
    const double s = zone.Dho > 0 ? 1 : -1;
    const double Z = zone.Dho / 24 + s * zone.Dmi / 24 / 60;
    const double U = (tb.Di + H / 24) + N / 24 / 60 - Z;
    tb.Ti = U / koutennenniti;
    tb.kouseinen = 1.0 / 25868 + 1;
    tb.kintennen = 1.0 / 18000 + tb.kouseinen;
    return tb;
}

int Weekday(double Di) {
    if (!std::isfinite(Di)) return 0;
    const double q = (Di - 3) / 7;
    const double w = RoundHalfEven((q - Floor(q)) * 7 + 7);
    return static_cast<int>(Remainder(w, 7));
}

double Direction(double dx, double dy) {
    if (dx == 0) {
        // No quotient for the arctangent: straight along +y or -y, or no direction at all.
        if (dy > 0) return 90;
        if (dy < 0) return 270;
        return 0;
    }
    double lambda = std::atan(dy / dx);
    if (dx < 0) lambda = lambda + p0;
    if (lambda > p0 * 2) lambda = lambda - p0 * 2;
    if (lambda < 0) lambda = lambda + p0 * 2;
    return IntoRange(p1 * lambda);
}

double CorrectMoon(double uncorrected, double c) {
    return IntoRange(uncorrected - c);
}

Orbits ComputeOrbits(double Ti, double kintennen) {
    const double T = Ti;
    const Elements& start = StartElements();
    Orbits o;
    o.Eccen = start.Eccen;
    o.PeriLong = start.PeriLong;
    o.NodeLong = start.NodeLong;
    o.PeriodYears = start.PeriodYears;

    // Elements that depend on time (row Sun: the Earth's orbit).
    o.PeriodYears[Sun] = kintennen;
    o.NodeLong[Mercury] = (T - 2003) * (-0.002345577) + 48.327;
    {
        const double x = (T / 25868) * (-1);
        o.NodeLong[Sun] = 360 * (x - Floor(x)) + 0.2448;
    }
    o.PeriLong[Mercury] = (T - 2003) * 0.001914479 + 77.462;
    o.PeriLong[Sun] = Reduce360(360 * (T - 20.35) / 18000 + (102.9889 + 0.0057 - 0.0236));
    o.Eccen[Sun] = 0.01 * std::sin(2 * ((T + 817550) / 413000)) + 0.03 +
                   0.01 * std::sin(2 * ((T + 817550) / 100000));

    // The Moon's elements.
    o.PeriodYears[Moon] = 0.0754418590789;
    o.Eccen[Moon] = 0.0548799;
    o.EpochAnomaly[Moon] = (48.1371 - 0.076 - 0.48) - 0.001638889 * ((T - 2003) / 100);
    o.NodeLong[Moon] = Reduce360((-74.4887 - 224 + 51.3) - 360 * T / 18.599926299321);
    {
        const double v = Reduce360(360 * T / 8.850581814628 + (85.39 + 10));
        o.PeriLong[Moon] = v + ((T - 2003) / 100) * 0.001766667 - ((T - 2003) / 100) * 0.010633333;
    }

    // Eccentric anomalies at the epoch, as the sums are formed.
    o.EpochAnomaly[Mercury] = 130.979 + 12.397;
    o.EpochAnomaly[Venus] = 325.697 - 3.65;
    o.EpochAnomaly[Sun] = 224.0462 - 0.016;
    o.EpochAnomaly[Mars] = 294.736 - 5.4975;
    o.EpochAnomaly[Jupiter] = 213.207 - 3.5057;
    o.EpochAnomaly[Saturn] = 105.513 + 2.2175 - 0.335;
    o.EpochAnomaly[Uranus] = 66.872 + 2.84;
    o.EpochAnomaly[Neptune] = 231.092 - 11.1;
    o.EpochAnomaly[Pluto] = 350.524 - 3.839;

    for (int i = Mercury; i <= Moon; ++i) {
        const double E0 = o.EpochAnomaly[i] / p1;
        o.EpochPeriTime[i] = ((E0 - o.Eccen[i] * std::sin(E0)) * o.PeriodYears[i]) / (p0 * 2);
    }

    for (int i = Mercury; i <= Moon; ++i) {
        const double e = o.Eccen[i];
        const double a = start.SemiAxis[i];

        // Kepler's equation by 14 rounds of bisection.
        double KeplerE = 180;
        double KeplerStep = 180;
        const double f = (T + o.EpochPeriTime[i]) / o.PeriodYears[i];
        const double TargetPhase = f - Floor(f);
        for (int round = 0; round < 14; ++round) {
            KeplerStep = KeplerStep / 2;
            const double TrialPhase = (KeplerE / p1 - e * std::sin(KeplerE / p1)) / (p0 * 2);
            if (TargetPhase >= TrialPhase) {
                KeplerE = KeplerE + KeplerStep;
            } else {
                KeplerE = KeplerE - KeplerStep;
            }
        }
        o.EccAnomaly[i] = KeplerE;

        const double E = o.EccAnomaly[i] / p1;
        const double OrbX = std::cos(E) * a - e * a;
        const double OrbY = std::sin(E) * std::pow(a * a - (e * a) * (e * a), 0.5);

        double PeriArg = o.PeriLong[i] - o.NodeLong[i];
        if (PeriArg < 0) PeriArg = PeriArg + 360;
        if (PeriArg > 360) PeriArg = PeriArg - 360;

        const double w = PeriArg / p1;
        const double NodeX = std::cos(w) * OrbX - std::sin(w) * OrbY;
        const double NodeY = std::sin(w) * OrbX + std::cos(w) * OrbY;

        const double incl = start.Incl[i] / p1;
        const double node = o.NodeLong[i] / p1;
        const double v = std::cos(incl) * NodeY;
        o.HelioX[i] = std::cos(node) * NodeX - std::sin(node) * v;
        o.HelioY[i] = std::sin(node) * NodeX + std::cos(node) * v;
    }
    return o;
}

namespace {

MoonParts MoonOf(const Orbits& o, double Ti) {
    MoonParts parts;
    parts.uncorrected = Direction(o.HelioX[Moon], o.HelioY[Moon]);
    const double d = koutennenniti * Ti;
    const double phi = 2 * (p0 * ((d + 29722.37496) / 411.92));
    const double s = std::sin(2 * (p0 * ((d + 29722.37496) / 3231)));
    parts.correction = std::sin(phi + std::sin(phi) / 16) * (1.3 - 0.25 * s);
    return parts;
}

}  // namespace

Longitudes ComputeLongitudes(double Ti, double kintennen) {
    const Orbits o = ComputeOrbits(Ti, kintennen);
    Longitudes GeoLong{};
    // The planets seen from the Earth, whose orbit row Sun holds; the Sun opposite the Earth.
    for (int i = Mercury; i <= Pluto; ++i) {
        if (i == Sun) continue;
        GeoLong[i] = Direction(o.HelioX[i] - o.HelioX[Sun], o.HelioY[i] - o.HelioY[Sun]);
    }
    GeoLong[Sun] = Direction(0 - o.HelioX[Sun], 0 - o.HelioY[Sun]);
    const MoonParts moon = MoonOf(o, Ti);
    GeoLong[Moon] = CorrectMoon(moon.uncorrected, moon.correction);
    return GeoLong;
}

MoonParts ComputeMoonParts(double Ti, double kintennen) {
    return MoonOf(ComputeOrbits(Ti, kintennen), Ti);
}

namespace {

Chart ModelChart(const TimeBase& time) {
    Chart chart;
    chart.time = time;
    chart.weekday = Weekday(time.Di);
    chart.GeoLong = ComputeLongitudes(time.Ti, time.kintennen);
    return chart;
}

}  // namespace

Chart ComputeChart(const DateTime& dt, const Zone& zone) {
    return ModelChart(ComputeTimeBase(dt, zone));
}

ChartOutcome ComputeChart(const DateTime& dt, const Zone& zone, SkyKind kind) {
    return ComputeChart(dt, zone, ComputeTimeBase(dt, zone), kind);
}

ChartOutcome ComputeChart(const DateTime& dt, const Zone& zone, const TimeBase& time,
                          SkyKind kind) {
    if (kind == SkyKind::Model) return {ModelChart(time), {}};
    PreciseOutcome precise = PreciseLongitudes(dt, zone);
    if (!precise.GeoLong) return {std::nullopt, std::move(precise.error)};
    Chart chart;
    chart.time = time;
    chart.weekday = Weekday(time.Di);
    chart.GeoLong = *precise.GeoLong;
    return {chart, {}};
}

}  // namespace revo::sky
