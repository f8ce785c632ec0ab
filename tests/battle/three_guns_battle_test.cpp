// Level 1000 won with the rocket launcher, the shotgun and the sniper rifle
// equipped: the launcher first, then the HUD's switch button to the others,
// and the kills booked by both families.

#include <algorithm>

#include "FullBattleFixture.h"
#include "battle/GamePlayUI.h"
#include "battle/GunSwitchButton.h"
#include "weapons/GUN.h"
#include "weapons/WeaponController.h"

namespace battle_test {
namespace {

class ThreeGunsBattle : public FullBattleFixture {
protected:
    void SetUp() override {
        FullBattleFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(profile->setWeaponIds(101, 401));
        ASSERT_TRUE(profile->setWeaponIds(-1, 201));
        ASSERT_TRUE(profile->setWeaponIds(-1, 301));
    }
    static int killsBy(int family) {
        return static_cast<int>(std::count(NPC::attached_weapon.begin(), NPC::attached_weapon.end(), family));
    }
};

TEST_F(ThreeGunsBattle, TheRocketLauncherThenTheOtherGunsWinLevel1000) {
    ASSERT_NE(start(), nullptr);
    ASSERT_NE(battle->hud, nullptr);
    WeaponController* controller = WeaponController::_running_controller;
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->currentGun()->weaponId, 401) << "the launcher's slot comes first";
    ASSERT_TRUE(sweepUntil([] { return killsBy(401) > 0; }, 60 * 40)) << "the launcher killed nothing";
    lift();
    press(battle->hud->getSwitchButton());
    step(framesFor(0.2f) + 2);  // the icon turns, then the next gun
    EXPECT_NE(controller->currentGun()->weaponId, 401) << "the switch button changed the gun";
    winToBoard();
    EXPECT_GT(killsBy(401), 0);
    EXPECT_GT(killsBy(201) + killsBy(301), 0) << "the other guns killed too";
    EXPECT_TRUE(GUN::_used_B);
    EXPECT_TRUE(GUN::_used_S || GUN::_used_R);
    quitToMenu(battlePanel()->getVictoryButtons()[0]);
}

}  // namespace
}  // namespace battle_test
