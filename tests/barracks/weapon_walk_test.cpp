// The weapon page walk of the desktop host (assets/scripts/weapon_page.touch)
// on the built package: first start offline, the market, machine gun 101
// upgraded for 1000 gold, a drag to 102 bought for 500 gold, the reward
// box closed and the shotguns listed. The pictures are kept in the build
// folder's artefacts.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "menu/HostWalk.h"
#include "profile/UserInfo.h"

namespace {

namespace fs = std::filesystem;

using WeaponWalk = menu_test::HostWalk;

TEST_F(WeaponWalk, TheScriptUpgrades101AndBuys102) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path assets = builtAssets();
    ASSERT_TRUE(fs::exists(assets / "scripts" / "weapon_page.touch")) << "build the assets target";
    const std::vector<std::pair<int, std::string>> pictures = {
        {280, "weapon_panel.png"}, {312, "weapon_upgrade.png"}, {500, "weapon_reward.png"}, {660, "weapon_shotguns.png"}};

    int code = -1;
    const std::string log = walk("weapon_page.touch", 700, screenshotArgs(pictures), code);
    ASSERT_EQ(code, 0) << err.str() << log;
    for (const auto& [frame, name] : pictures) EXPECT_TRUE(pictureKept(name)) << name;
    const size_t home = log.find("menu: page MenuMainPage");
    ASSERT_NE(home, std::string::npos) << log;
    EXPECT_NE(log.find("menu: page MenuShopPage", home), std::string::npos) << log;

    // The profile the run saved: 1000 gold for the upgrade of 101, 500 for
    // the purchase of 102.
    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(data().string() + "/"));
    UserInfo saved;
    saved.preloadData();
    EXPECT_EQ(saved._gold, 3500);
    EXPECT_EQ(saved.getWeaponIdByName(101), 10102);
    EXPECT_EQ(saved.getWeaponIdByName(102), 10201);
    EXPECT_EQ(saved.getWeaponIdByName(103), -1) << "103 is still not owned";
}

}  // namespace
