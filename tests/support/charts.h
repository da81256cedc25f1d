// The chart of a local date and time in one call: its time base, then its sky, as each pass of a
// reading computes them.
#pragma once

#include "sky/sky.h"

namespace revo::sky {

inline Outcome<Chart, SkyFailure> ComputeChart(const DateTime& dt, const Zone& zone, SkyKind kind) {
    return ComputeChart(dt, zone, ComputeTimeBase(dt, zone), kind);
}

// The model's chart, which every instant has.
inline Chart ComputeChart(const DateTime& dt, const Zone& zone) {
    return *ComputeChart(dt, zone, SkyKind::Model);
}

}  // namespace revo::sky
