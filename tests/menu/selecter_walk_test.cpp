// The walk of the desktop host from a first start into a campaign battle
// (assets/scripts/selecter_walk.touch) on the built package: offline into
// the menu, the home page's campaign cell, level slot 1-1, slot box 1, the
// first gun of the grid and start. The selector's picture 20 frames after
// it was opened is kept in the build folder's artefacts.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "data/DataController.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "host/DesktopHost.h"
#include "profile/UserInfo.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class SelecterWalk : public ::testing::Test {
protected:
    void TearDown() override {
        host::setHostApplication({});
        engine::UserDefault::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::RealTime);
    }
    holdline_test::TempDir tmp{"selecter-walk"};
};

TEST_F(SelecterWalk, TheScriptEquipsTheFirstGridGunAndStartsLevelOneOne) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path assets = fs::path(build) / "assets";
    const fs::path script = assets / "scripts" / "selecter_walk.touch";
    ASSERT_TRUE(fs::exists(script)) << "build the assets target";
    const fs::path artefacts = fs::path(build) / "artefacts";
    fs::create_directories(artefacts);
    const fs::path picture = artefacts / "selecter_walk.png";
    fs::remove(picture);

    host::setHostApplication(desktopHostApplication());
    engine::Director::getInstance()->reset();
    std::ostringstream out, err;
    const int code = host::runDesktopHost({"--assets", assets.string(), "--data", (tmp / "data").string(), "--frames",
                                           "400", "--seed", "1", "--script", script.string(), "--screenshot",
                                           "302:" + picture.string()},
                                          out, err);
    const std::string log = out.str();
    for (const char* page : {"MenuMainPage", "MenuChapterPage"})
        if (log.find(std::string("menu: ") + page + " is not built yet") != std::string::npos)
            GTEST_SKIP() << "the walk goes through " << page << ", which is not built yet";
    ASSERT_EQ(code, 0) << err.str() << log;
    EXPECT_TRUE(fs::exists(picture));

    // The last scene of the run is the battle.
    const size_t last = log.rfind("\nframe ");
    ASSERT_NE(last, std::string::npos) << log;
    const std::string lastScene = log.substr(last + 1, log.find('\n', last + 1) - last - 1);
    EXPECT_NE(lastScene.find(": scene BattleScene"), std::string::npos) << log;

    // The profile the run saved: level 1000's stamina spent, the first grid
    // gun (the machine gun of family 101) in the first place of the list.
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath((tmp / "data").string() + "/"));
    UserInfo saved;
    saved.preloadData();
    EXPECT_EQ(saved._action, 55);
    std::string weapons;
    ASSERT_TRUE(DataController::readDataFromCodedFile("userdata_weaponids", weapons));
    EXPECT_EQ(weapons.rfind("101;", 0), 0u) << weapons;
}

}  // namespace
