#pragma once
// A run of the desktop host in a fresh temporary folder (removed with the
// fixture) with an empty "assets" folder, the engine reset before and
// after; at the end the first scene factory, host application, settings
// and clock mode are put back.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "host/DesktopHost.h"
#include "support/TempDir.h"

namespace host_test {

using Args = std::vector<std::string>;

class HostFixture : public ::testing::Test {
protected:
    // The folder's name starts with prefix.
    explicit HostFixture(const char* prefix) : tmp(prefix) {}

    void SetUp() override {
        engine::Director::getInstance()->reset();
        std::filesystem::create_directories(tmp / "assets");
    }
    void TearDown() override {
        host::setFirstSceneFactory(nullptr);
        host::setHostApplication({});
        engine::UserDefault::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::RealTime);
    }
    // Runs the host on a fresh engine with args after "--assets" (the
    // folder's own when assets is empty) and "--data" tmp/data; its output
    // goes to out and err.
    int runHost(const Args& args, const std::filesystem::path& assets, const std::string& data) {
        Args all{"--assets", (assets.empty() ? tmp / "assets" : assets).string(), "--data", (tmp / data).string()};
        all.insert(all.end(), args.begin(), args.end());
        engine::Director::getInstance()->reset();
        out.str("");
        err.str("");
        return host::runDesktopHost(all, out, err);
    }

    holdline_test::TempDir tmp;
    std::ostringstream out, err;
};

}  // namespace host_test
