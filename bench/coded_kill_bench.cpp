// A thousand kills of a writer in the middle of its coded twin writes (the
// same rounds as the data tests' kill test, at a larger count). Counters:
// kills, values_lost (must be 0), kills_with_the_main_copy_cut, and
// kills_inside_a_write (those that left a temporary file behind).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "tests/support/CodedKillRun.h"

namespace {

namespace fs = std::filesystem;
using holdline_test::CodedKillRun;

const holdline_test::CodedKillWriterMode g_writerMode;

void BM_ThousandKillsOfTheTwinWriter(benchmark::State& state) {
    std::string pattern = (fs::temp_directory_path() / "holdline-kill-XXXXXX").string();
    if (!mkdtemp(&pattern[0])) {
        state.SkipWithError("no scratch folder");
        return;
    }
    engine::FileUtils::getInstance()->setWritablePath(pattern);
    // Each removal of a kill's temporary says so; only problems are shown.
    const engine::LogSink previous = engine::setLogSink([](engine::LogLevel level, const std::string& tag,
                                                           const std::string& message) {
        if (level != engine::LogLevel::Info) std::fprintf(stderr, "%s: %s\n", tag.c_str(), message.c_str());
    });
    CodedKillRun::Result result;
    for (auto _ : state) result = CodedKillRun::run(pattern, 1000, 2024);
    state.counters["kills"] = result.kills;
    state.counters["values_lost"] = result.valuesLost;
    state.counters["kills_with_the_main_copy_cut"] = result.mainCopyCut;
    state.counters["kills_inside_a_write"] = result.midWrite;
    if (result.valuesLost != 0) state.SkipWithError(result.firstLoss.c_str());
    engine::setLogSink(previous);
    std::error_code ec;
    fs::remove_all(pattern, ec);
}
BENCHMARK(BM_ThousandKillsOfTheTwinWriter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
