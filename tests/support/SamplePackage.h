#pragma once
// Opening the built sample package for a scene test: empty animation, frame
// and texture caches, a fresh audio record, no bridge handlers, the engine
// searching the package only and writing under a data directory, and the
// data layer's clock read from the test. And, for a fixture of its own
// switched to the package for a while, searching it alone and going back.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "data/DataController.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "host/Bridge.h"

namespace holdline_test {

inline void clearCaches() {
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

// Sets *package to the package folder and opens it as above. Skips the test
// where the package lacks `probe` (a path inside it), or fails it where the
// data directory cannot be written; the caller's SetUp returns on
// IsSkipped() || HasFatalFailure().
inline void openSamplePackage(const std::filesystem::path& probe, const std::filesystem::path& dataDir,
                              std::function<int64_t()> now, std::string* package) {
    clearCaches();
    engine::AudioEngine::getInstance()->reset();
    host::Bridge::unregisterAll();
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    *package = (std::filesystem::path(build ? build : ".") / "assets").string();
    if (!std::filesystem::exists(std::filesystem::path(*package) / probe))
        GTEST_SKIP() << "the built sample package is needed (run through ctest)";
    engine::FileUtils::getInstance()->setSearchPaths({*package});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(dataDir.string() + "/"));
    DataController::setTimeSourceForTests(std::move(now));
}

// Switches the engine to the built package: empty frame and texture caches
// (the package's frames, not the fixture's) and the package searched alone,
// the search paths before kept in *oldPaths for leaveBuiltPackage; sets
// *package, where given, to the package folder. Skips the test outside
// ctest, which names the build, or fails it where the package lacks `probe`
// (a path inside it); the caller's SetUp returns on
// IsSkipped() || HasFatalFailure().
inline void searchBuiltPackage(const std::filesystem::path& probe, std::vector<std::string>* oldPaths,
                               std::filesystem::path* package = nullptr) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "run through ctest to check the built package";
    const std::filesystem::path assets = std::filesystem::path(build) / "assets";
    ASSERT_TRUE(std::filesystem::exists(assets / probe)) << "build the assets target";
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    *oldPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    if (package) *package = assets;
}

// Strict frame look-ups off and the search paths from before back (none
// where searchBuiltPackage stopped short).
inline void leaveBuiltPackage(const std::vector<std::string>& oldPaths) {
    engine::SpriteFrameCache::getInstance()->setStrict(false);
    if (!oldPaths.empty()) engine::FileUtils::getInstance()->setSearchPaths(oldPaths);
}

}  // namespace holdline_test
