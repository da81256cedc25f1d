// One chart of a reading pass: the time base and the ten longitudes of the model.
#include <benchmark/benchmark.h>

#include "sky/sky.h"

namespace {

void BM_ComputeChart(benchmark::State& state) {
    const revo::sky::Zone zone{9, 0};
    revo::sky::DateTime dt{2000, 1, 1, 12, 0};
    for (auto _ : state) {
        const revo::sky::TimeBase time = revo::sky::ComputeTimeBase(dt, zone);
        auto chart = revo::sky::ComputeChart(dt, zone, time, revo::sky::SkyKind::Model);
        benchmark::DoNotOptimize(chart);
        dt.minute = dt.minute < 59 ? dt.minute + 1 : 0;  // a different instant every time
    }
}
BENCHMARK(BM_ComputeChart);

}  // namespace

BENCHMARK_MAIN();
