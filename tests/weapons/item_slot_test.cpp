// The battle item slots inside a battle HUD on the built package: counts,
// the touch square, swallowed touches while cooling or empty, the last
// item, the cool-down on engine time and under a paused tree, inactive
// slots, and what one use takes and runs.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "battle/HudFixture.h"
#include "ui/NumberView.h"
#include "ui/ProgressView.h"

namespace {

using engine::Vec2;

// A touch a slot does not claim goes on to the field below, where the
// weapon controller fires while it is held.
class Slots : public hud_test::HudFixture {
protected:
    // Slot 0 is the air strike, 1 slow motion, 2 the flyer and 3 the medical kit; setItems takes
    // its counts in the same order.
    ItemSlot* slot(int i) const { return hud->getItemSlots()[i]; }
};

TEST_F(Slots, ACountAbove99Shows99AndAUseTakesOneInMemory) {
    setItems(3, 3, 3, 150);
    buildBattle();
    ItemSlot* kit = slot(3);
    EXPECT_EQ(kit->getCount(), 150);
    EXPECT_EQ(kit->getCountView()->getNumber(), 99);
    // The check is itself a touch on the slot, so this line uses the kit and takes the count from
    // 150 to 149.
    EXPECT_FALSE(reachesTheField(onScreen(kit)));
    EXPECT_EQ(kit->getCount(), 149);
    EXPECT_EQ(itemCount(hud_test::kMedicalKit), 149);
    EXPECT_EQ(kit->getCountView()->getNumber(), 99);
    EXPECT_EQ(BattleRunningData::data.itemUses[hud_test::kMedicalKit], 1);
    EXPECT_EQ(played("sfx_item_recover"), 1) << "the effect ran";
    EXPECT_TRUE(std::filesystem::is_empty(tmp / "data")) << "nothing saved";
}

TEST_F(Slots, CountsAtTheEndsOfTheIntRangeShowOneZeroOrNinetyNine) {
    struct Case {
        int count;
        bool ready;
        size_t glyphs;
    };
    // Counts below one show a single digit, while INT_MAX is cut to 99 and shows two. The extremes
    // also reveal an overflow if a use were subtracted from INT_MIN.
    const Case cases[] = {{INT_MIN, false, 1}, {-1, false, 1}, {INT_MAX, true, 2}};
    makeGuns({{0, gunData()}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        setItems(c.count, 3, 3, 3);
        makeHud();
        // The world is kept from case to case, so strikes are counted as a difference.
        const int strikes = inWorld<AirRush>();
        ItemSlot* strike = slot(0);
        EXPECT_EQ(strike->getCountView()->getRow()->getChildrenCount(), c.glyphs);
        if (c.ready) {
            EXPECT_EQ(strike->getCountView()->getNumber(), 99);
        }
        EXPECT_EQ(strike->getGlow()->isVisible(), c.ready);
        EXPECT_FLOAT_EQ(strike->getCover()->getProgress(), c.ready ? 0.f : 1.f);
        EXPECT_FALSE(reachesTheField(onScreen(strike))) << "claimed, ready or not";
        EXPECT_EQ(strike->getCount(), c.ready ? INT_MAX - 1 : c.count) << "none taken below one";
        EXPECT_EQ(itemCount(hud_test::kAirStrike), c.ready ? INT_MAX - 1 : c.count);
        EXPECT_EQ(inWorld<AirRush>() - strikes, c.ready ? 1 : 0);
    }
}

TEST_F(Slots, TheTouchAreaIsA64PixelSquareAroundThePosition) {
    buildBattle();
    ItemSlot* flyer = slot(2);
    const Vec2 centre = onScreen(flyer);
    struct Case {
        Vec2 offset;
        bool taken;
    };
    // The edge belongs to the square: 32 px from the middle is taken, 33 is not, and a corner such
    // as (-32, 32) counts. The count thus goes 4, 4, 3, 3.
    const Case cases[] = {{{32, 0}, true}, {{33, 0}, false}, {{-32, 32}, true}, {{0, -33}, false}};
    int used = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + ", " + std::to_string(c.offset.y));
        EXPECT_EQ(reachesTheField(centre + c.offset), !c.taken);
        if (c.taken) ++used;
        EXPECT_EQ(flyer->getCount(), 5 - used);
        // Without this wait the third touch would meet a slot still cooling, which swallows it and
        // takes nothing.
        run(2.1f);  // the flyer's cool-down
    }
}

TEST_F(Slots, TouchesWhileCoolingOrEmptyAreSwallowedAndTakeNothing) {
    setItems(0, 3, 3, 3);
    buildBattle();
    // This first use brings slow motion from 3 to 2 and starts its cool-down, so the touch below
    // arrives while it is cooling.
    tap(onScreen(slot(1)));
    ASSERT_EQ(slot(1)->getCount(), 2);
    // Swallowed means that neither side acts: the field does not get the touch, and the counts
    // below stay as they were.
    EXPECT_FALSE(reachesTheField(onScreen(slot(1)))) << "cooling";
    EXPECT_FALSE(reachesTheField(onScreen(slot(0)))) << "empty";
    EXPECT_EQ(slot(1)->getCount(), 2);
    EXPECT_EQ(itemCount(hud_test::kSlowMotion), 2);
    EXPECT_EQ(itemCount(hud_test::kAirStrike), 0);
    EXPECT_EQ(inWorld<AirRush>(), 0);
    EXPECT_FLOAT_EQ(slot(0)->getCover()->getProgress(), 1);
}

TEST_F(Slots, TheLastItemLeavesZeroAFullCoverAndNoGlow) {
    setItems(1, 3, 3, 3);
    buildBattle();
    ItemSlot* strike = slot(0);
    EXPECT_TRUE(strike->getGlow()->isVisible());
    tap(onScreen(strike));
    EXPECT_EQ(strike->getCount(), 0);
    EXPECT_EQ(strike->getCountView()->getNumber(), 0);
    EXPECT_FLOAT_EQ(strike->getCover()->getProgress(), 1);
    EXPECT_FALSE(strike->getGlow()->isVisible());
    // A long wait, since a cool-down that ran out in the meantime would bring back the glow and
    // clear the cover.
    run(41);
    EXPECT_FALSE(strike->getGlow()->isVisible()) << "no cool-down ends it";
    EXPECT_FLOAT_EQ(strike->getCover()->getProgress(), 1);
}

TEST_F(Slots, TheCoolDownRunsOnEngineTimeAndStopsWhileTheHudIsPaused) {
    buildBattle();
    ItemSlot* slow = slot(1);
    tap(onScreen(slow));  // slow motion starts with it
    // The battle clock now runs at a fifth. Measured on it, the 17.5 s below would be only 3.5 s,
    // and the cover would still be at 0.9 and not at half.
    ASSERT_FLOAT_EQ(LogicTimer::getTimeScale(), 0.2f);
    run(17.5f);
    EXPECT_NEAR(slow->getCover()->getProgress(), 0.5f, 0.01f);
    // Brings the total to 34.9 s, just short of the 35 s cool-down; the 0.2 s after it crosses the
    // end.
    run(17.4f);
    EXPECT_GT(slow->getRemaining(), 0);
    run(0.2f);
    // A remaining time of -1 marks a slot with no cool-down running.
    EXPECT_EQ(slow->getRemaining(), -1) << "35 s after the use";
    EXPECT_TRUE(slow->getGlow()->isVisible());
    EXPECT_FLOAT_EQ(slow->getCover()->getProgress(), 0);

    tap(onScreen(slow));
    run(10);
    // The 10 s run under the pause must not count: 10 + 24.8 gives 34.8 s of cooling, and the last
    // 0.3 s completes it.
    loopPauseNode(hud);
    run(10);
    loopResumeNode(hud);
    run(24.8f);
    EXPECT_GT(slow->getRemaining(), 0);
    run(0.3f);
    EXPECT_EQ(slow->getRemaining(), -1) << "45 s after the use";
}

TEST_F(Slots, AnInactiveSlotClaimsNothing) {
    buildBattle();
    slot(3)->setActive(false);
    // Unlike a cooling or empty slot, an inactive one lets the touch through to the field.
    EXPECT_TRUE(reachesTheField(onScreen(slot(3))));
    EXPECT_EQ(slot(3)->getCount(), 5);
}

TEST_F(Slots, TheTutorialCopyCountsAndRunsWithoutTakingAnItem) {
    buildBattle();
    ClickButton* copy = ClickButton::create("gameplay_ui_pause_0.png", "gameplay_ui_pause_0.png",
                                            "gameplay_ui_pause_0.png");
    scene->addChild(copy);
    slot(2)->copyViewType(copy);
    EXPECT_EQ(copy->getPosition(), onScreen(slot(2)));
    EXPECT_EQ(copy->getChildrenCount(), 3u) << "icon, glow and badge";
    // Runs the effect and counts the use in the battle data, but leaves the stock at 5 and starts
    // no cool-down.
    slot(2)->guideUse();
    EXPECT_EQ(inWorld<UFO>(), 1) << "one flyer, no civilian";
    EXPECT_EQ(BattleRunningData::data.itemUses[hud_test::kFlyer], 1);
    EXPECT_EQ(slot(2)->getCount(), 5);
    EXPECT_EQ(slot(2)->getRemaining(), -1);
}

}  // namespace
