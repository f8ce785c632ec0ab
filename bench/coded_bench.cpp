// The coded data form on a 64 KiB text (in memory and through the twin
// files), and reading a 100-row table file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "engine/FileUtils.h"

namespace {

namespace fs = std::filesystem;

// Profile-like text: records of numbers joined by ';' and ':'.
std::string sampleText(size_t size) {
    std::string text;
    // The text is the same on every run, since each record depends on i alone: i = 1 gives
    // "7919:1;", and i = 13 gives 102947 % 100000, so "2947:1;". At 64 KiB, i stays below 10,000,
    // so the product fits in an int.
    for (int i = 0; text.size() < size; ++i) text += std::to_string(i * 7919 % 100000) + ":" + std::to_string(i % 3) + ";";
    // The last record usually overshoots, so the cut gives exactly size bytes and may end
    // mid-record.
    text.resize(size);
    return text;
}

// A fresh writable directory for one benchmark.
class ScratchDir {
public:
    // mkdtemp fills in the X's in place, hence the mutable string. The writable path belongs to
    // the shared FileUtils instance, so keep one ScratchDir alive at a time.
    ScratchDir() {
        std::string pattern = (fs::temp_directory_path() / "holdline-bench-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) std::abort();
        _path = pattern;
        engine::FileUtils::getInstance()->setWritablePath(_path.string());
    }
    ~ScratchDir() {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        fs::remove_all(_path, ec);
    }

private:
    fs::path _path;
};

constexpr size_t kTextSize = 64 * 1024;

void BM_EncodeData64K(benchmark::State& state) {
    const std::string text = sampleText(kTextSize);
    for (auto _ : state) benchmark::DoNotOptimize(coded::encodeData(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EncodeData64K);

void BM_DecodeData64K(benchmark::State& state) {
    // Encoded once, outside the timed loop, so that only decoding is measured.
    const std::string codedText = coded::encodeData(sampleText(kTextSize));
    for (auto _ : state) benchmark::DoNotOptimize(coded::decodeData(codedText));
    // Throughput counts coded bytes here, but plain bytes in the encode benchmark.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(codedText.size()));
}
BENCHMARK(BM_DecodeData64K);

// Both copies written, then read back through the fallback-aware read.
void BM_CodedFileWriteRead64K(benchmark::State& state) {
    ScratchDir dir;
    const std::string text = sampleText(kTextSize);
    std::string back;
    for (auto _ : state) {
        DataController::writeCodedDataToFile("userdata_bench", text);
        DataController::readDataFromCodedFile("userdata_bench", back);
    }
    // Compared after the loop to keep the check untimed; it sees only the last iteration's read.
    if (back != text) state.SkipWithError("the file did not read back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CodedFileWriteRead64K);

void BM_ReadTable100Rows(benchmark::State& state) {
    ScratchDir dir;
    std::vector<std::string> rows;
    // Only the first two columns vary: i = 7 starts "1007,107", i = 42 starts "1042,1042".
    for (int i = 0; i < 100; ++i)
        rows.push_back(std::to_string(1000 + i) + ",10" + std::to_string(i) + ",0,1,3000,250,60,0:1;1:5;2:9,-1,1");
    DataController::writeStaticTable("static_table_bench.csv", rows);
    int64_t bytes = 2;
    for (const std::string& row : rows) bytes += static_cast<int64_t>(row.size()) + 2;
    std::vector<std::string> back;
    for (auto _ : state) DataController::readStringLinesFromCodedFile("static_table_bench.csv", back);
    // back is reused across iterations, so this also fails if reads append instead of replacing.
    if (back != rows) state.SkipWithError("the table did not read back");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
}
BENCHMARK(BM_ReadTable100Rows);

}  // namespace

BENCHMARK_MAIN();
