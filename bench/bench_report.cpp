// One compatibility reading's document: composing it and writing its file into a temporary
// program folder (real CP932 codec and disk, a recording browser).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/services.h"
#include "report/report.h"
#include "sky/tables.h"
#include "support/fakes.h"

namespace {

// Times the report path in stages on one fixed two-person plan: composing the document, encoding
// it, writing it, and composing, naming and writing together. The plan and the folder are made
// before the timed loops, so each figure covers just the calls inside its loop. Both benchmarks
// that touch the disk go through Writer, which owns the folder and the services it needs.
revo::reading::ReadingPlan CompatibilityPlan() {
    revo::reading::ReadingPlan plan;
    plan.compatibility = true;
    plan.firstLabel = "山田　花子";
    plan.secondLabel = "鈴木";
    plan.chosenRecordAfter = 5;
    for (int k = 0; k < 2; ++k) {
        auto& pass = plan.passes[k];
        // The first pass gets record 2, year 1990, month 5 and weekday 4; the second gets record
        // 5, 1983, 6 and 2. Record 5 matches chosenRecordAfter above.
        pass.record = k == 0 ? 2 : 5;
        pass.values = {revo::Value::number(1990 - 7 * k), revo::Value::number(5 + k),
                       revo::Value::number(17), revo::Value::number(8), revo::Value::number(30)};
        pass.chart.weekday = 4 - 2 * k;
        // Longitudes climb by 35.5 per index in the first pass and fall from 359.9 by 17.3 in the
        // second, so index 2 would give 71.0 and 325.3.
        for (int b = revo::sky::Mercury; b <= revo::sky::Moon; ++b)
            pass.chart.longitudes[b] = k == 0 ? 35.5 * b : 359.9 - 17.3 * b;
    }
    return plan;
}

class Folder {
  public:
    // The name is fixed, so leftovers of a run that ended early are cleared first. Only one Folder
    // may live at a time, because a second would empty the first one's directory.
    Folder() : path_(std::filesystem::temp_directory_path() / "revo_bench_report") {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Folder() { std::filesystem::remove_all(path_); }
    std::string path() const { return path_.string(); }

  private:
    std::filesystem::path path_;
};

void BM_ComposeCompatibility(benchmark::State& state) {
    const auto plan = CompatibilityPlan();
    for (auto _ : state) benchmark::DoNotOptimize(revo::report::ComposeDocument(plan, 0));
}
BENCHMARK(BM_ComposeCompatibility)->Unit(benchmark::kMicrosecond);

// A temporary program folder with the real disk and codec, and a recording browser.
struct Writer {
    // Declared first, so it is destroyed last and the directory outlives the other members.
    Folder folder;
    revo::platform::DiskFileSystem disk;
    revo::platform::Cp932Codec codec;
    revo::testing::RecordingBrowser browser;

    bool write(const std::string& name, const std::string& doc) {
        // One browser serves every iteration; clearing keeps its list from growing during the run.
        browser.paths.clear();
        return revo::report::WriteReport(revo::ProgramFolder(folder.path(), disk, codec), name, doc,
                                         browser)
            .ok();
    }
};

void BM_WriteCompatibility(benchmark::State& state) {
    const auto plan = CompatibilityPlan();
    // Document and name are made once, so the loop times the write alone, to the same file name
    // each time.
    const std::string doc = revo::report::ComposeDocument(plan, 0);
    const std::string name = revo::report::ReportFileName(plan);
    Writer writer;
    for (auto _ : state) benchmark::DoNotOptimize(writer.write(name, doc));
    // Counts the composed string's bytes before encoding, not the bytes that reach the disk.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_WriteCompatibility)->Unit(benchmark::kMicrosecond);

// The share of the CP932 encoding in the write.
void BM_EncodeCompatibility(benchmark::State& state) {
    const std::string doc = revo::report::ComposeDocument(CompatibilityPlan(), 0);
    revo::platform::Cp932Codec codec;
    for (auto _ : state) benchmark::DoNotOptimize(codec.encode(doc));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_EncodeCompatibility)->Unit(benchmark::kMicrosecond);

// What a reading costs here: compose, name and write.
void BM_ComposeAndWriteCompatibility(benchmark::State& state) {
    const auto plan = CompatibilityPlan();
    Writer writer;
    for (auto _ : state) {
        const std::string doc = revo::report::ComposeDocument(plan, 0);
        benchmark::DoNotOptimize(writer.write(revo::report::ReportFileName(plan), doc));
    }
}
BENCHMARK(BM_ComposeAndWriteCompatibility)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
