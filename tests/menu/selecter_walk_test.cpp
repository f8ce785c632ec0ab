// The walk of the desktop host from a first start into a campaign battle
// (assets/scripts/selecter_walk.touch) on the built package: offline into
// the menu, the home page's campaign cell, level slot 1-1, slot box 1, the
// first gun of the grid and start. The selector's picture 20 frames after
// it was opened is kept in the build folder's artefacts.

#include <filesystem>
#include <string>

#include "HostWalk.h"
#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "profile/UserInfo.h"

namespace {

namespace fs = std::filesystem;

using SelecterWalk = menu_test::HostWalk;

TEST_F(SelecterWalk, TheScriptEquipsTheFirstGridGunAndStartsLevelOneOne) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path assets = builtAssets();
    ASSERT_TRUE(fs::exists(assets / "scripts" / "selecter_walk.touch")) << "build the assets target";
    const fs::path picture = artefacts() / "selecter_walk.png";
    fs::remove(picture);

    int code = -1;
    const std::string log = walk("selecter_walk.touch", 400, {"--screenshot", "302:" + picture.string()}, code);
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
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(data().string() + "/"));
    UserInfo saved;
    saved.preloadData();
    EXPECT_EQ(saved._action, 55);
    std::string weapons;
    ASSERT_TRUE(DataController::readDataFromCodedFile("userdata_weaponids", weapons));
    EXPECT_EQ(weapons.rfind("101;", 0), 0u) << weapons;
}

}  // namespace
