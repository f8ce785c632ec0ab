#pragma once
// The engine on the built sample package for a benchmark: logging muted, a
// fresh director, the clock in the given mode, empty art caches, a fresh
// audio record, no bridge handlers, the package searched alone and a data
// directory of its own holding the package's tables (as the update step
// leaves them). Going, it resets the director, puts the clock back in
// stepped mode, empties the caches, removes the data directory and lets
// logging through again.
//
// The package is found by packageDir(). error() is empty when all is in place.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/PackageDir.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "host/Bridge.h"

class PackageWorld {
public:
    // `probe` is a path inside the package that the benchmark needs;
    // `name` starts the data directory's name.
    PackageWorld(const std::filesystem::path& probe, const std::string& name, engine::Clock::Mode mode) {
        namespace fs = std::filesystem;
        engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Director::getInstance()->reset();
        if (!engine::Clock::setMode(mode)) {
            _error = "the clock cannot change its mode";
            return;
        }
        const fs::path package = packageDir();
        if (!fs::exists(package / probe)) {
            _error = "no built sample package at " + package.string() + " (build the assets target)";
            return;
        }
        std::string pattern = (fs::temp_directory_path() / (name + ".XXXXXX")).string();
        if (!mkdtemp(&pattern[0])) {
            _error = "no data directory";
            return;
        }
        _data = pattern;
        clearCaches();
        engine::AudioEngine::getInstance()->reset();
        host::Bridge::unregisterAll();
        engine::FileUtils::getInstance()->setSearchPaths({package.string()});
        engine::FileUtils::getInstance()->setWritablePath(_data.string() + "/");
        for (const auto& table : fs::directory_iterator(package / "Tables"))
            fs::copy_file(table.path(), _data / table.path().filename());
    }
    ~PackageWorld() {
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::Stepped);
        clearCaches();
        host::Bridge::unregisterAll();
        engine::FileUtils::getInstance()->setSearchPaths({});
        std::error_code ignored;
        if (!_data.empty()) std::filesystem::remove_all(_data, ignored);
        engine::setLogSink(nullptr);
    }
    PackageWorld(const PackageWorld&) = delete;
    PackageWorld& operator=(const PackageWorld&) = delete;

    const std::string& error() const { return _error; }

    static void clearCaches() {
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }

private:
    std::string _error;
    std::filesystem::path _data;
};
