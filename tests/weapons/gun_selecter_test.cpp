// The gun selector bar inside a battle HUD on the built package: slot
// places and the lock mark, the board's touch area, slides, the switch to
// the next gun, the overheat switch, a restart, and the bars.

#include <gtest/gtest.h>

#include <string>

#include "battle/GunSwitchButton.h"
#include "battle/HudFixture.h"

namespace {

using engine::Vec2;

// The base builds a battle with a HUD from a map of slot numbers to guns. The tests work the board
// by touches or direct calls and compare the controller's current gun, the buttons' selected state
// and the sounds played.
class Selector : public hud_test::HudFixture {
protected:
    // Asked from the HUD on each call, so after makeHud it gives the new board and not the old
    // one.
    GunSelecter* board() const { return hud->getGunSelecter(); }
    // A point given in the board's own space, on the screen.
    Vec2 boardPoint(float x, float y) const { return board()->convertToWorldSpace(Vec2(x, y)); }
    // Either of the two selection sounds, played so far.
    static int selectSounds() { return played("sfx_weapon_select_0") + played("sfx_weapon_select_1"); }
};

TEST_F(Selector, GunsInSlotsZeroAndTwoLeaveTheMiddleLockedAndATouchBetweenThemTakesTheFirst) {
    buildBattle({{0, gunData()}, {2, gunData(0, 2, 301)}});
    EXPECT_EQ(slotButton(0)->getPosition(), Vec2(170, 38));
    EXPECT_EQ(slotButton(2)->getPosition(), Vec2(470, 38));
    // The slots stand 150 apart, and the limit is half a step past the last filled one: 470 + 75 =
    // 545. With guns in slots 0 and 1 it is 320 + 75 = 395.
    EXPECT_EQ(board()->getRightLimit(), 545);
    // The middle lock mark is not covered by a slot button.
    engine::Sprite* middle = board()->getLockMarks()[1];
    EXPECT_EQ(middle->getPosition(), Vec2(320, 38));
    EXPECT_TRUE(middle->isVisible());
    for (GunSelectButton* b : board()->getButtons()) EXPECT_NE(b->getPosition(), middle->getPosition());

    // Selects the far slot first, so that the tap has a selection to change.
    slotButton(2)->changeSelect();
    ASSERT_EQ(controller->currentGun(), guns[2]);
    // 320 is 150 away from both 170 and 470.
    tap(boardPoint(320, 38));
    EXPECT_EQ(controller->currentGun(), guns[0]) << "equally near: the earlier slot";
    EXPECT_TRUE(slotButton(0)->isSelected());
    EXPECT_FALSE(slotButton(2)->isSelected());
}

TEST_F(Selector, TouchesOutsideTheBoardsAreaAreLeftToOthers) {
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}});
    EXPECT_EQ(board()->getRightLimit(), 395);
    struct Case {
        float x, y;
        bool claimed;
    };
    // The left and right limits are inside the area: 95 and 395 are claimed, 90 is not. 560 is
    // where a third slot would reach, but with two guns the board ends before it. The top edge
    // lies between 160 and 170.
    const Case cases[] = {{90, 38, false}, {95, 38, true}, {300, 170, false}, {300, 160, true},
                          {560, 38, false}, {395, 38, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        engine::Touch touch;
        touch.setTouchInfo(0, boardPoint(c.x, c.y), true);
        // The handler is called directly because its return value is what tells whether the board
        // claims the touch.
        EXPECT_EQ(board()->onTouchBegan(&touch, nullptr), c.claimed);
        board()->onTouchEnded(&touch, nullptr);
    }
}

TEST_F(Selector, TouchingTheSelectedSlotPlaysNoSound) {
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}});
    const int before = selectSounds();
    tap(onScreen(slotButton(0)));
    EXPECT_EQ(selectSounds(), before);
    tap(onScreen(slotButton(1)));
    // Shows that the sound count does react, so the unchanged count above means something.
    EXPECT_EQ(selectSounds(), before + 1);
}

TEST_F(Selector, ASlideChangesTheSelectionAtMostOnce) {
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}, {2, gunData(0, 2, 301)}});
    down(onScreen(slotButton(0)));
    move(onScreen(slotButton(2)));
    move(onScreen(slotButton(1)));
    up(onScreen(slotButton(1)));
    // The finger went straight from slot 0 to slot 2, which used up the slide's one change, so
    // passing slot 1 on the way back did nothing.
    EXPECT_EQ(controller->currentGun(), guns[2]) << "only the first move counts";

    // Touching down selects slot 0 again. The 20 px move ends at x = 190, still nearest to 170,
    // and even so uses up the one change, so the later move to slot 2 is ignored.
    down(onScreen(slotButton(0)));
    move(onScreen(slotButton(0)) + Vec2(20, 0));
    move(onScreen(slotButton(2)));
    up(onScreen(slotButton(2)));
    EXPECT_EQ(controller->currentGun(), guns[0]) << "the first move stayed nearest slot 0";
}

TEST_F(Selector, SelectNextCyclesAndDoesNothingWithOneGun) {
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}, {2, gunData(0, 2, 301)}});
    // Starts from slot 0, so the third step is the one that wraps round.
    const int order[] = {1, 2, 0, 1};
    for (int expected : order) {
        board()->selectNext();
        EXPECT_EQ(controller->currentGun(), guns[expected]);
    }

    // The HUD is rebuilt from the guns that are left. The sounds are counted after that, so any
    // from the rebuild do not matter.
    guns.erase(1);
    guns.erase(2);
    makeHud();
    const int sounds = selectSounds();
    board()->selectNext();
    EXPECT_EQ(controller->currentGun(), guns[0]);
    EXPECT_EQ(selectSounds(), sounds);
}

TEST_F(Selector, AnOverheatSwitchesToTheFirstUsableGunOrKeepsTheSelection) {
    buildBattle({{0, gunData()}, {1, gunData(0.6f, 2.f, 102)}, {2, gunData(0, 2, 301)}});
    slotButton(1)->changeSelect();
    // Set by hand in place of firing until the gun overheats.
    guns[1]->usable = false;
    LogicTimer::currentLogic = 50;
    // Ready to fire at once, so the later time checked below can only come from the switch: 50 +
    // 0.4 = 50.4. Gun 2 is usable too, but the earlier slot wins.
    guns[0]->nextFire = 0;
    EXPECT_TRUE(board()->selectColdOne());
    EXPECT_EQ(controller->currentGun(), guns[0]);
    EXPECT_GE(guns[0]->nextFire, 50.4f) << "its next shot at least 0.4 s off";

    // A direct selection does not look at usable: gun 1 is still marked unusable from above and
    // becomes current all the same.
    slotButton(1)->changeSelect();
    guns[0]->usable = false;
    guns[2]->usable = false;
    EXPECT_FALSE(board()->selectColdOne());
    EXPECT_EQ(controller->currentGun(), guns[1]);
    // The static last selection must keep agreeing with the controller's gun when no switch takes
    // place.
    EXPECT_EQ(GunSelectButton::_lastSelected, slotButton(1));
}

TEST_F(Selector, ARestartSelectsTheFirstGunWithASound) {
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}, {2, gunData(0, 2, 301)}});
    tap(onScreen(slotButton(2)));
    const int sounds = selectSounds();
    // Goes back to the first slot whatever was selected before, here slot 2, and plays one sound
    // for it.
    board()->reSelect();
    EXPECT_EQ(controller->currentGun(), guns[0]);
    EXPECT_TRUE(slotButton(0)->isSelected());
    EXPECT_FALSE(slotButton(2)->isSelected());
    EXPECT_EQ(selectSounds(), sounds + 1);
}

TEST_F(Selector, TheBarsFollowTheGunsProgressAndHeat) {
    buildBattle({{0, gunData(0.3f)}});
    GUN* gun = guns[0];
    LogicTimer::currentLogic = 10;
    // That is 1 - 0.05 / 0.1 = 0.5 before the step. If the step moves the time on by a sixtieth of
    // a second, it is about 0.67, so the check allows a band.
    gun->nextFire = 10.05f;  // half of the 0.1 s interval to go
    gun->heat = 0.6f;
    step(1);
    const float ready = slotButton(0)->getReadyBar()->getProgress();
    EXPECT_GT(ready, 0.45f);
    EXPECT_LT(ready, 0.75f);
    EXPECT_FLOAT_EQ(slotButton(0)->getHeatBar()->getProgress(), 0.6f);
    gun->nextFire = 0;  // idle: above 1, shown full
    gun->heat = 1.0f;
    step(1);
    EXPECT_FLOAT_EQ(slotButton(0)->getReadyBar()->getProgress(), 1);
    EXPECT_FLOAT_EQ(slotButton(0)->getHeatBar()->getProgress(), 1);
}

// A bar that stands still keeps the cut it shows; a run on it still ends
// at the next step, and a new value cuts it anew.
TEST_F(Selector, ABarStandingStillKeepsItsCutAndARunOnItStillEnds) {
    buildBattle({{0, gunData(0.3f)}});
    GUN* gun = guns[0];
    ProgressView* heatBar = slotButton(0)->getHeatBar();
    gun->nextFire = 0;
    gun->heat = 0.6f;
    step(1);
    // Holding the frame keeps its address from being used again, so equal pointers below really
    // mean the same frame.
    const engine::RefPtr<engine::SpriteFrame> cut(heatBar->getBar()->getSpriteFrame());
    ASSERT_NE(cut, nullptr);
    step(1);
    EXPECT_EQ(heatBar->getBar()->getSpriteFrame(), cut.get()) << "the same value, the same cut";

    bool ran = false;
    // The gun's heat is written to the bar on the next step, which ends this run before it reaches
    // 0.1. The callback must then stay silent, even after the 70 steps below, longer than the run
    // would have lasted.
    heatBar->runProgressTo(0.1f, 1, [&ran] { ran = true; });
    step(1);
    EXPECT_FALSE(heatBar->isRolling()) << "the gun's heat takes the bar back";
    EXPECT_FLOAT_EQ(heatBar->getProgress(), 0.6f);
    step(70);
    EXPECT_FALSE(ran);

    gun->heat = 0.3f;
    step(1);
    EXPECT_FLOAT_EQ(heatBar->getProgress(), 0.3f);
    ASSERT_NE(heatBar->getBar()->getSpriteFrame(), nullptr);
    // The old cut shows 0.6 of the bar, so dividing by 0.6 gives the full width. At 0.3 the new
    // cut is half as wide as the old one.
    EXPECT_FLOAT_EQ(heatBar->getBar()->getSpriteFrame()->getRect().size.width,
                    0.3f * cut->getRect().size.width / 0.6f);
}

TEST_F(Selector, AnOverheatShowsTheMaskAndAResetHidesIt) {
    buildBattle({{0, gunData(0.6f)}});
    engine::Node* mask = guns[0]->hotMark;
    ASSERT_NE(mask, nullptr);
    // The mask hangs in the HUD's icon layer and not under the gun, which is why resetUI has to
    // hide it.
    EXPECT_EQ(mask->getParent(), hud->getWeaponIconLayer());
    EXPECT_FALSE(mask->isVisible());
    // High in the field, far from the selector bar, so the finger fires the gun. Holding it for
    // 0.3 s is enough to overheat this one.
    down(Vec2(320, 700));
    run(0.3f);
    up(Vec2(320, 700));
    EXPECT_TRUE(mask->isVisible());
    hud->resetUI();
    EXPECT_FALSE(mask->isVisible());
    EXPECT_TRUE(guns[0]->usable);
}

}  // namespace

namespace {

using engine::Vec2;

class SelectorCopy : public hud_test::HudFixture {};

// The tutorial overlay's copies: a slot shows its look, ready bar and icon
// and selects its gun when pressed; an empty slot's copy has no icon; the
// switch button's copy carries its icon.
TEST_F(SelectorCopy, CopiesLookLikeTheirButtonsAndActLikeThem) {
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}});
    // The target starts with the pause button's art, so matching frames later can only have come
    // from the copied button.
    auto makeTarget = [this] {
        ClickButton* target =
            ClickButton::create("gameplay_ui_pause_0.png", "gameplay_ui_pause_1.png", "gameplay_ui_pause_2.png");
        scene->addChild(target, 20);
        return target;
    };
    GunSelectButton* second = hud->getGunSelecter()->getButtons()[1];
    ClickButton* copy = makeTarget();
    second->copyViewType(copy);
    // The button sits inside the board and the copy directly in the scene, so the place is
    // compared on the screen.
    EXPECT_EQ(copy->getPosition(), onScreen(second));
    EXPECT_EQ(copy->getFrameNormal(), second->getFrameNormal());
    EXPECT_EQ(copy->getChildrenCount(), 2u) << "ready bar and icon";
    second->buttonCopyFun();
    EXPECT_EQ(controller->currentGun(), guns[1]);

    // Made without a gun. Its copy still gets the ready bar, which is the one child counted below.
    GunSelectButton* empty = GunSelectButton::create("gameplay_ui_weapon_0.png");
    hud->getGunSelecter()->addChild(empty);
    ClickButton* emptyCopy = makeTarget();
    empty->copyViewType(emptyCopy);
    EXPECT_EQ(emptyCopy->getChildrenCount(), 1u) << "no icon";
    empty->changeSelect();
    EXPECT_EQ(controller->currentGun(), guns[1]) << "an empty slot cannot be selected";

    ClickButton* switchCopy = makeTarget();
    hud->getSwitchButton()->copyViewType(switchCopy);
    ASSERT_EQ(switchCopy->getChildrenCount(), 1u);
    EXPECT_EQ(switchCopy->getChildren().front()->getPosition(), Vec2(48, 48));
}

}  // namespace
