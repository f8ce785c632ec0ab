// The login workers in real time: a scene that goes while its install or
// its table load still runs leaves the worker writing only into the flag
// block they share, and the worker still ends its work.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>
#include <thread>

#include "LoginFixture.h"
#include "data/DataController.h"
#include "data/WeaponInfo.h"
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace login_test {
namespace {

struct GoneCase {
    const char* name;
    bool installed;  // false: the install worker runs first
};

class WorkerOutlivesScene : public LoginFixture, public ::testing::WithParamInterface<GoneCase> {
protected:
    void TearDown() override {
        waitForWorkers();
        LoginFixture::TearDown();
    }
    static bool waitForWorkers() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (engine::Clock::liveWorkers() > 0) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }

// A weapon table long enough that its load outlasts a frame by far.
constexpr size_t kLongTable = 20000;

TEST_P(WorkerOutlivesScene, TheSceneIsDestroyedWhileItsWorkerRuns) {
    if (GetParam().installed) {
        preinstall("12");
        std::vector<std::string> rows;
        DataController::readStringLinesFromCodedFile(WeaponInfo::kFile, rows);
        ASSERT_FALSE(rows.empty());
        rows.resize(kLongTable, rows.front());
        ASSERT_TRUE(DataController::writeStaticTable(WeaponInfo::kFile, rows));
    }
    WeaponInfo::infoList.clear();
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    director()->runWithScene(LoginScene::createScene(true));
    // Two frames: the install (when needed) is under way, or the load has
    // just been started by the first poll.
    step(GetParam().installed ? 2 : 1);
    auto* other = engine::Scene::create();
    other->addChild(engine::Layer::create());
    director()->replaceScene(other);
    step(1);
    EXPECT_EQ(LoginScene::last_login_scene, nullptr) << "the login scene is gone";
    if (GetParam().installed) {
        EXPECT_GT(engine::Clock::liveWorkers(), 0u) << "while the load still runs";
    }
    ASSERT_TRUE(waitForWorkers());
    if (GetParam().installed) {
        EXPECT_EQ(WeaponInfo::infoList.size(), kLongTable) << "the load ran to its end";
    } else {
        EXPECT_EQ(marker(), "12") << "the install ran to its end";
    }
}

INSTANTIATE_TEST_SUITE_P(Workers, WorkerOutlivesScene,
                         ::testing::Values(GoneCase{"Load", true}, GoneCase{"Install", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace login_test
