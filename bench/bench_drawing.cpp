// The wheel of a compatibility reading and the frames of the twinkling star field, both drawn
// into the window's image at 1920 x 1080 logical pixels.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include "drawing/drawing.h"
#include "drawing/start_screen.h"
#include "platform/image_surface.h"
#include "platform/services.h"
#include "sky/tables.h"
#include "support/fakes.h"

namespace {

using namespace revo;

reading::PassPlan Pass(double first, const reading::ChartValues& values, int weekday) {
    reading::PassPlan p;
    p.values = values;
    p.chart.weekday = weekday;
    for (int b = sky::Mercury; b <= sky::Moon; ++b) p.chart.longitudes[b] = first + 33.3 * b;
    return p;
}

reading::ReadingPlan CompatibilityPlan() {
    reading::ReadingPlan plan;
    plan.compatibility = true;
    plan.passes = {Pass(12.5,
                        {Value::number(1980), Value::number(5), Value::number(3), Value::number(14),
                         Value::number(5)},
                        6),
                   Pass(101.25,
                        {Value::text("2009"), Value::text("1"), Value::text("20"),
                         Value::text("14"), Value::text("5")},
                        2)};
    plan.firstLabel = "花子";
    plan.secondLabel = "今日の星回り";
    return plan;
}

// Both passes of one compatibility reading.
void BM_DrawWheelCompatibility(benchmark::State& state) {
    platform::ImageSurface surface(QSize(1920, 1080));
    const reading::ReadingPlan plan = CompatibilityPlan();
    const reading::Settings settings;
    for (auto _ : state) {
        drawing::DrawWheel(surface, 1, plan, settings);
        drawing::DrawWheel(surface, 2, plan, settings);
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}
BENCHMARK(BM_DrawWheelCompatibility)->Unit(benchmark::kMillisecond);

// One twinkling frame (one star blotted out, six painted); the clock stands still, so the
// twinkling never ends. items_per_second is the frame rate the drawing alone allows.
void BM_TwinkleFrame(benchmark::State& state) {
    platform::ImageSurface surface(QSize(1920, 1080));
    testing::FixedClock clock;
    platform::SystemRandom random;
    drawing::StartScreen screen(surface, clock, random, surface.widthTwips(),
                                surface.heightTwips());
    screen.paint();
    for (auto _ : state) {
        screen.frame();
        benchmark::DoNotOptimize(surface.image().constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwinkleFrame)->Unit(benchmark::kMicrosecond);

// The start screen's painting: gradient, title and the 1000 stars.
void BM_PaintStartScreen(benchmark::State& state) {
    platform::ImageSurface surface(QSize(1920, 1080));
    platform::SystemClock clock;
    platform::SystemRandom random;
    for (auto _ : state) {
        drawing::StartScreen screen(surface, clock, random, surface.widthTwips(),
                                    surface.heightTwips());
        screen.paint();
        benchmark::DoNotOptimize(surface.image().constBits());
    }
}
BENCHMARK(BM_PaintStartScreen)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
