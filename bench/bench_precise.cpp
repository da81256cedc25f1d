// The precise sky: one chart of ten bodies from Swiss Ephemeris (target under 200 µs).
#include <benchmark/benchmark.h>

#include <cstddef>

#include "sky/precise.h"
#include "sky/sky.h"

namespace {

using revo::sky::DateTime;
using revo::sky::PreciseLongitudes;
using revo::sky::PreciseSource;
using revo::sky::Zone;

void Label(benchmark::State& state, PreciseSource source) {
    state.SetLabel(source == PreciseSource::DataFiles ? "data files" : "built-in ephemeris");
}

// Charts of the given instants in turn, labelled with the ephemeris that made them.
template <std::size_t N>
void RunCharts(benchmark::State& state, const DateTime (&dates)[N]) {
    const Zone zone{9, 0};
    std::size_t k = 0;
    PreciseSource source = PreciseSource::Builtin;
    for (auto _ : state) {
        auto out = PreciseLongitudes(dates[k], zone);
        k = (k + 1) % N;
        if (out) source = out->source;
        benchmark::DoNotOptimize(out);
    }
    Label(state, source);
}

// The same instant again and again, as the two passes of a single reading are.
void BM_PreciseChart(benchmark::State& state) {
    const DateTime dates[] = {{2000, 1, 1, 21, 0}};
    RunCharts(state, dates);
}
BENCHMARK(BM_PreciseChart)->Unit(benchmark::kMicrosecond);

// Two people years apart in turn, as a compatibility reading is.
void BM_PreciseChartTwoDates(benchmark::State& state) {
    const DateTime dates[] = {{1975, 4, 12, 8, 30}, {2004, 11, 3, 19, 45}};
    RunCharts(state, dates);
}
BENCHMARK(BM_PreciseChartTwoDates)->Unit(benchmark::kMicrosecond);

// A date outside the data files: the built-in ephemeris.
void BM_PreciseChartBuiltin(benchmark::State& state) {
    const DateTime dates[] = {{1500, 6, 1, 12, 0}};
    RunCharts(state, dates);
}
BENCHMARK(BM_PreciseChartBuiltin)->Unit(benchmark::kMicrosecond);

// The model's chart of the same instant, for comparison.
void BM_ModelChart(benchmark::State& state) {
    const DateTime dt{2000, 1, 1, 21, 0};
    const Zone zone{9, 0};
    for (auto _ : state) {
        const revo::sky::TimeBase time = revo::sky::ComputeTimeBase(dt, zone);
        benchmark::DoNotOptimize(
            revo::sky::ComputeChart(dt, zone, time, revo::sky::SkyKind::Model));
    }
}
BENCHMARK(BM_ModelChart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
