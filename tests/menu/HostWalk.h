#pragma once
// Runs the desktop host on one of the sample package's touch scripts, as
// scripts/run does, on a fresh data directory of the test's own: the walks
// through the menu check what the player would see and what the run saved.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <utility>

#include "app/AppDelegate.h"
#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "host/HostFixture.h"
#include "support/Screen.h"

namespace menu_test {

class HostWalk : public host_test::HostFixture {
protected:
    HostWalk() : HostFixture("host-walk") {}

    // The built package, or an empty path outside ctest (the caller skips).
    static std::filesystem::path builtAssets() {
        const char* build = std::getenv("HOLDLINE_BUILD_DIR");
        return build ? std::filesystem::path(build) / "assets" : std::filesystem::path();
    }
    static std::filesystem::path artefacts() {
        const std::filesystem::path dir = holdline_test::artefactsDir("artefacts");
        std::filesystem::create_directories(dir);
        return dir;
    }

    // Runs `holdline --frames frames --seed 1 --script scripts/<script>` and
    // any further arguments on the built package; the exit code goes to
    // code, the log is returned and the errors stay in err.
    std::string walk(const std::string& script, int frames, const std::vector<std::string>& more, int& code) {
        const std::filesystem::path assets = builtAssets();
        std::vector<std::string> args = {"--frames", std::to_string(frames), "--seed", "1", "--script",
                                         (assets / "scripts" / script).string()};
        args.insert(args.end(), more.begin(), more.end());
        host::setHostApplication(desktopHostApplication());
        code = runHost(args, assets, "data");
        return out.str();
    }

    std::filesystem::path data() const { return tmp / "data"; }

    // The host's arguments for screenshots at these frames, each file in the
    // artefacts folder, an older copy removed first.
    static std::vector<std::string> screenshotArgs(const std::vector<std::pair<int, std::string>>& shots) {
        std::vector<std::string> args;
        for (const auto& [frame, name] : shots) {
            const std::filesystem::path file = artefacts() / name;
            std::filesystem::remove(file);
            args.push_back("--screenshot");
            args.push_back(std::to_string(frame) + ":" + file.string());
        }
        return args;
    }
    static bool pictureKept(const std::string& name) { return std::filesystem::exists(artefacts() / name); }

    // A coded file the walk saved in its data folder, read as the game reads
    // it; empty (and a failure) when it is missing.
    std::string savedAfterWalk(const std::string& name) {
        engine::FileUtils::getInstance()->setSearchPaths({builtAssets().string()});
        EXPECT_TRUE(engine::FileUtils::getInstance()->setWritablePath(data().string() + "/"));
        std::string saved;
        EXPECT_TRUE(DataController::readDataFromCodedFile(name, saved)) << name;
        return saved;
    }
};

}  // namespace menu_test
