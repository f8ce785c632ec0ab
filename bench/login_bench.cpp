// The login scene's two worker bodies on the built sample package: the
// first-run install followed by the table load, and the load alone (every
// later start). The package is the build's "assets" folder next to this
// program; the writable directory is a fresh temporary folder.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/DataController.h"
#include "data/WeaponInfo.h"
#include "engine/FileUtils.h"
#include "login/LoginScene.h"

namespace {

namespace fs = std::filesystem;

class SamplePackage {
public:
    SamplePackage() {
        std::error_code ec;
        const fs::path package = fs::read_symlink("/proc/self/exe", ec).parent_path() / "assets";
        if (ec || !fs::exists(package / "Tables")) {
            ok = false;
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "holdline-login-bench-XXXXXX").string();
        if (!mkdtemp(&pattern[0])) std::abort();
        _dir = pattern;
        engine::FileUtils::getInstance()->setSearchPaths({package.string()});
        engine::FileUtils::getInstance()->setWritablePath(_dir.string());
    }
    ~SamplePackage() {
        std::error_code ec;
        if (!_dir.empty()) fs::remove_all(_dir, ec);
    }
    bool ok = true;

private:
    fs::path _dir;
};

void BM_FirstRunInstallAndLoad(benchmark::State& state) {
    SamplePackage package;
    if (!package.ok) return state.SkipWithError("build the assets target first");
    auto flags = std::make_shared<LoginWorkFlags>();
    for (auto _ : state) {
        state.PauseTiming();
        DataController::copyRestComplete();  // as before a first start: the marker asks for the install
        state.ResumeTiming();
        LoginScene::doCopyStaticList(flags);
        LoginScene::doReadData(flags);
    }
    if (DataController::needToCopy() || WeaponInfo::infoList.empty()) state.SkipWithError("nothing installed");
}
BENCHMARK(BM_FirstRunInstallAndLoad)->Unit(benchmark::kMillisecond);

void BM_LoadAlone(benchmark::State& state) {
    SamplePackage package;
    if (!package.ok) return state.SkipWithError("build the assets target first");
    auto flags = std::make_shared<LoginWorkFlags>();
    LoginScene::doCopyStaticList(flags);
    for (auto _ : state) LoginScene::doReadData(flags);
    if (WeaponInfo::infoList.empty()) state.SkipWithError("nothing loaded");
}
BENCHMARK(BM_LoadAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
