// The walk of the desktop host through level 1000 with three guns
// (assets/scripts/three_guns.touch) on the built package: the rocket
// launcher, the sniper rifle and the shotgun equipped in the selector, the
// launcher firing first and the HUD's switch button bringing the rifle,
// the victory and back to the menu. The saved kill records show kills by
// the launcher's family and by one of the others.

#include <filesystem>
#include <string>

#include "HostWalk.h"
#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "profile/UserInfo.h"

namespace {

namespace fs = std::filesystem;

using ThreeGunsWalk = menu_test::HostWalk;

int familyKills(UserInfo& profile, int family) {
    const int weaponId = profile.getWeaponIdByName(family);
    for (const WeaponForKill& w : profile._weapon_kills)
        if (w.weaponId == weaponId) return w.kills;
    return 0;
}

TEST_F(ThreeGunsWalk, TheLauncherAndTheRifleKillAndTheRunEndsInTheMenu) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path assets = builtAssets();
    ASSERT_TRUE(fs::exists(assets / "scripts" / "three_guns.touch")) << "build the assets target";

    int code = -1;
    const std::string log = walk("three_guns.touch", 3250, {}, code);
    ASSERT_EQ(code, 0) << err.str() << log;
    const size_t battle = log.find(": scene BattleScene");
    const size_t menu = log.rfind(": scene MenuScene");
    ASSERT_NE(battle, std::string::npos) << log;
    ASSERT_NE(menu, std::string::npos) << log;
    EXPECT_GT(menu, battle) << "the battle gave way to the menu";

    engine::FileUtils::getInstance()->setSearchPaths({assets.string()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath(data().string() + "/"));
    std::string weapons;
    ASSERT_TRUE(DataController::readDataFromCodedFile("userdata_weaponids", weapons));
    EXPECT_EQ(weapons.rfind("401;301;201", 0), 0u) << weapons;
    UserInfo saved;
    saved.preloadData();
    EXPECT_GT(familyKills(saved, 401), 0) << "the rocket launcher killed";
    EXPECT_GT(familyKills(saved, 201) + familyKills(saved, 301), 0) << "so did another gun";
}

}  // namespace
