// Loading and saving the record file in a real folder, and its text on its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/services.h"
#include "store/record_file.h"
#include "support/fakes.h"

namespace {

using namespace revo;

// Times the record file on six sample records: a load and save round trip, each half alone, and
// formatting plus parsing in memory. Each disk benchmark makes its own Folder with a fresh
// directory, and those that load save the samples first so that there is a file to read.
reading::RecordStore SixRecords() {
    reading::RecordStore s;
    // Covers an empty label, a comma and quotes inside the text, and in the fifth a character that
    // CP932 lacks.
    const char* labels[] = {"", "花子", "山田,太郎", "①㈱髙", "𠮷野", "\"引用\""};
    for (int r = 1; r <= 6; ++r) {
        const double values[] = {1950.0 + 7 * r, 1.0 + r, 3.0 * r, 12.5, 30.0 + r};
        // Records and fields count from 1 but the array from 0; record 2 becomes 1964, 3, 6, 12.5,
        // 32.
        for (int f = 1; f <= 5; ++f) s.birthNumbers[r][f] = values[f - 1];
        s.labels[r] = labels[r - 1];
    }
    // Leaves one field without a value, where 18 stood.
    s.birthNumbers[6][3].reset();
    return s;
}

// A temporary program folder on the disk and its record file.
class Folder {
  public:
    ~Folder() { std::filesystem::remove_all(path); }
    // Members initialise in declaration order: programFolder needs path, disk and codec, and file
    // needs programFolder, so this order must stay.
    const std::string path = Make();
    platform::DiskFileSystem disk;
    platform::Cp932Codec codec;
    const ProgramFolder programFolder{path, disk, codec};
    store::RecordFile file{programFolder};

  private:
    static std::string Make() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "revo-bench-store-XXXXXX").string();
        // mkdtemp fills in the X's in place and creates the directory, hence the writable string.
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }
};

void BM_LoadAndSaveRecords(benchmark::State& state) {
    Folder folder;
    if (!folder.file.save(SixRecords())) std::abort();
    for (auto _ : state) {
        auto records = folder.file.load();
        if (!records || !folder.file.save(*records)) {
            // SkipWithError does not leave the loop by itself, so the break must follow.
            state.SkipWithError("load or save failed");
            break;
        }
    }
}
BENCHMARK(BM_LoadAndSaveRecords)->Unit(benchmark::kMicrosecond);

void BM_LoadRecords(benchmark::State& state) {
    Folder folder;
    if (!folder.file.save(SixRecords())) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(folder.file.load());
}
BENCHMARK(BM_LoadRecords)->Unit(benchmark::kMicrosecond);

void BM_SaveRecords(benchmark::State& state) {
    Folder folder;
    const reading::RecordStore records = SixRecords();
    for (auto _ : state) benchmark::DoNotOptimize(folder.file.save(records));
}
BENCHMARK(BM_SaveRecords)->Unit(benchmark::kMicrosecond);

// The text alone, without the disk and the code page.
void BM_FormatAndParseText(benchmark::State& state) {
    platform::Cp932Codec codec;
    const reading::RecordStore records = SixRecords();
    for (auto _ : state) {
        const std::string text = store::FormatRecordFile(records, codec);
        benchmark::DoNotOptimize(store::ParseRecordFile(text, codec));
    }
}
BENCHMARK(BM_FormatAndParseText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
