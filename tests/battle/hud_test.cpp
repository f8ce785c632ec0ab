// The battle HUD on the built package: its tree, sliding, counters, combo
// board, low-HP alarm, fury button and skills, critical bonus, slow motion,
// healing, warning banner, reload ring, overheat switch, flyer balls, and
// what the callables it handed out do once it has left the stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "HudFixture.h"
#include "battle/GunSwitchButton.h"
#include "engine/SpriteBatchNode.h"
#include "support/LogCapture.h"
#include "ui/ComboView.h"
#include "ui/NumberView.h"
#include "ui/ProgressView.h"

namespace {

using hud_test::HudFixture;
using engine::Vec2;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class Hud : public HudFixture {};

// Every sprite under `node`, the node itself first.
void collectSprites(engine::Node* node, std::vector<engine::Sprite*>& out) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) out.push_back(sprite);
    for (engine::Node* child : node->getChildren()) collectSprites(child, out);
}

// Slot 1 is left without a gun, so the build is also checked with a gap between two filled slots.
TEST_F(Hud, StrictBuildFindsEveryFrameAndThePartsSitWhereTheyBelong) {
    makeGuns({{0, gunData()}, {2, gunData(0, 2, 301)}});
    // Strict mode and the log capture both have to be in place before makeHud, because the frames
    // are looked up while the HUD is being built; a problem logged earlier would go unnoticed.
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    holdline_test::LogCapture log;
    makeHud();
    EXPECT_EQ(log.problems(), 0u) << (log.all().empty() ? "" : log.all().front().message);

    EXPECT_EQ(GamePlayUI::_running_ui, hud);
    engine::SpriteBatchNode* batch = hud->getBatch();
    EXPECT_EQ(batch->getParent(), hud);
    EXPECT_EQ(batch->getLocalZOrder(), 2);
    EXPECT_EQ(hud->getWeaponIconLayer()->getLocalZOrder(), 2);
    // Batch and icon layer share z-order 2, so the order of arrival decides which draws on top.
    // Adding the icon layer before the batch would put the gun icons behind their buttons.
    EXPECT_GT(hud->getWeaponIconLayer()->getOrderOfArrival(), batch->getOrderOfArrival()) << "icons draw above";
    EXPECT_EQ(hud->getWarningBase()->getParent(), hud);
    EXPECT_EQ(hud->getWarningBase()->getLocalZOrder(), -3);

    struct Place {
        const char* what;
        engine::Node* node;
        engine::Node* parent;
        Vec2 at;
    };
    // The top board is reached as the first child of the top group, so a node added to that group
    // ahead of it would break the rows below that use it as parent.
    engine::Node* topBoard = hud->getTopGroup()->getChildren().front();
    // Positions are relative to the parent. The pause button at (600, -40) in a group at (0, 1136)
    // ends up at (600, 1096), and the switch button at (-52, 580) in a group at (640, 0) at (588,
    // 580). Moving a group therefore carries its parts along without changing these numbers.
    const std::vector<Place> places = {
        {"top group", hud->getTopGroup(), batch, {0, 1136}},
        {"top board", topBoard, hud->getTopGroup(), {270, -38}},
        {"enemies left", hud->getEnemyView(), topBoard, {311, 22}},
        {"gold", hud->getGoldView(), topBoard, {472, 22}},
        {"endless mark", hud->getEndlessMark(), topBoard, {311, 20}},
        {"score", hud->getScoreView(), topBoard, {16, 22}},
        {"pause", hud->getPauseButton(), hud->getTopGroup(), {600, -40}},
        {"combo board", hud->getComboBoard(), batch, {544, 992}},
        {"combo view", hud->getComboView(), hud->getComboBoard(), {60, 27}},
        {"bottom group", hud->getBottomGroup(), batch, {0, 0}},
        {"gun selector", hud->getGunSelecter(), hud->getBottomGroup(), {320, 47}},
        {"portrait", hud->getPortrait(), hud->getGunSelecter(), {45, 45}},
        {"hit points", hud->getHpBar(), hud->getGunSelecter(), {97, 76}},
        {"fury gauge", hud->getFuryGauge(), hud->getGunSelecter(), {595, 45}},
        {"fury button", hud->getFuryButton(), hud->getGunSelecter(), {595, 45}},
        {"side group", hud->getSideGroup(), batch, {640, 0}},
        {"switch button", hud->getSwitchButton(), hud->getSideGroup(), {-52, 580}},
        {"switch icon", hud->getSwitchIcon(), hud->getSideGroup(), {-52, 580}},
        {"air strike", hud->getItemSlots()[0], hud->getSideGroup(), {-52, 240}},
        {"slow motion", hud->getItemSlots()[1], hud->getSideGroup(), {-52, 320}},
        {"flyer", hud->getItemSlots()[2], hud->getSideGroup(), {-52, 400}},
        {"medical kit", hud->getItemSlots()[3], hud->getSideGroup(), {-52, 480}},
        {"warning", hud->getWarningBase(), hud, {320, 856}},
        {"overheat flag", hud->getOverheatFlag(), batch, {320, -100}},
        {"low-HP overlay", hud->getLowHpOverlay(), batch, {320, 568}},
    };
    for (const Place& p : places) {
        // A missing node ends the test here, since the next lines dereference it.
        ASSERT_NE(p.node, nullptr) << p.what;
        EXPECT_EQ(p.node->getParent(), p.parent) << p.what;
        EXPECT_EQ(p.node->getPosition(), p.at) << p.what;
    }
    EXPECT_EQ(batch->getChildren().back(), hud->getLowHpOverlay()) << "the overlay draws over the groups";
    EXPECT_EQ(hud->getOverheatFlag()->getLocalZOrder(), -1);
    EXPECT_FALSE(hud->getComboBoard()->isVisible());
    EXPECT_FALSE(hud->getEndlessMark()->isVisible());
    EXPECT_FALSE(hud->getFuryButton()->isVisible());
    EXPECT_TRUE(hud->getFuryButton()->isLocked());

    // One batch: every sprite under it uses the HUD texture; the gun icons
    // live in the icon layer.
    std::vector<engine::Sprite*> sprites;
    // The icon layer is a sibling of the batch and not a child, so the gun icons, which have their
    // own textures, stay out of this collection.
    collectSprites(batch, sprites);
    for (engine::Sprite* s : sprites) EXPECT_EQ(s->getTexture(), GamePlayUI::_bigTexture);
    for (int slot : {0, 2}) {
        EXPECT_EQ(slotButton(slot)->getGunIcon()->getParent(), hud->getWeaponIconLayer());
        EXPECT_NE(slotButton(slot)->getGunIcon()->getTexture(), GamePlayUI::_bigTexture);
    }

    // The lower-left corner of the bottom board is the HUD's origin, so the
    // icons in the icon layer line up with their slots.
    const engine::Rect board = hud->getGunSelecter()->getBoundingBox();
    // The selector stands at (320, 47) and is 640 wide, so its left edge falls on 0. An offset
    // here would shift every slot against its icon, because the icon layer does not move with the
    // selector.
    EXPECT_EQ(board.origin, Vec2(0, 0));
    EXPECT_EQ(board.size.width, 640);
    // The icon is two units to the left of its button. Both are compared on screen because they
    // hang under different parents.
    EXPECT_EQ(onScreen(slotButton(2)->getGunIcon()), onScreen(slotButton(2)) - Vec2(2, 0));
}

// Guards against a slide that is added to the current position: a second hide would then leave the
// groups 640 away, and one show would not bring them home.
TEST_F(Hud, HidingTwiceLeavesTheGroups320OffAndShowingBringsThemHome) {
    buildBattle();
    const std::vector<std::pair<engine::Node*, Vec2>> home = {
        {hud->getTopGroup(), {0, 1136}},
        {hud->getBottomGroup(), {0, 0}},
        {hud->getWeaponIconLayer(), {0, 0}},
        {hud->getSideGroup(), {640, 0}},
    };
    // Offsets in the order of the list above: the top goes up, the bottom down, the side to the
    // right. The icon layer needs the same offset as the bottom group, or the icons would part
    // from their slots.
    const std::vector<Vec2> away = {{0, 320}, {0, -320}, {0, -320}, {320, 0}};
    hud->hideUI();
    run(4);
    // The four seconds before this let the first slide finish, so the second hide starts from
    // groups already away.
    hud->hideUI();
    run(1);
    for (size_t i = 0; i < home.size(); ++i) EXPECT_EQ(home[i].first->getPosition(), home[i].second + away[i]) << i;
    EXPECT_TRUE(hud->getPauseButton()->isLocked());
    EXPECT_FALSE(reachesTheField(Vec2(320, 700))) << "firing stopped";
    for (ItemSlot* slot : hud->getItemSlots()) EXPECT_FALSE(slot->getTouchListener()->isEnabled());

    hud->showUI();
    run(0.5f);
    for (const auto& [node, at] : home) EXPECT_EQ(node->getPosition(), at);
    EXPECT_FALSE(hud->getPauseButton()->isLocked());
    EXPECT_TRUE(reachesTheField(Vec2(320, 700)));
    for (ItemSlot* slot : hud->getItemSlots()) EXPECT_TRUE(slot->getTouchListener()->isEnabled());
}

// Starts from the worst state, with the alarm on, a gun overheated and the groups away, so that
// each part of the reset has something to undo.
TEST_F(Hud, ResetStopsTheAlarmCoolsTheGunsAndSlidesIn) {
    buildBattle({{0, gunData(0.3f)}});
    // 1000 - 800 leaves 20 % of the hit points, low enough for the alarm.
    BattleRunningData::data.changeHP(-800);
    guns[0]->heat = 0.9f;
    guns[0]->usable = false;
    hud->hideUI();
    run(0.5f);
    ASSERT_TRUE(hud->isLowHpAlarm());

    hud->resetUI();
    // No frame has run since the reset, so the alarm, the overlay and the guns must be put right
    // within the call itself; only the slide back needs time.
    EXPECT_FALSE(hud->isLowHpAlarm());
    EXPECT_EQ(hud->getLowHpOverlay()->getOpacity(), 0);
    EXPECT_EQ(hud->getLowHpOverlay()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(guns[0]->usable);
    EXPECT_EQ(guns[0]->heat, 0);
    run(0.5f);
    EXPECT_EQ(hud->getTopGroup()->getPosition(), Vec2(0, 1136));
}

TEST_F(Hud, EndlessViewKeepsTheEnemyCounterHidden) {
    buildBattle();
    hud->setEndlessView();
    BattleRunningData::data.enemiesLeft = 12;
    // Frames have to run here, because it is the per-frame update that writes the counter and
    // could make it visible again.
    step(2);
    EXPECT_FALSE(hud->getEnemyView()->isVisible());
    EXPECT_TRUE(hud->getEndlessMark()->isVisible());
    EXPECT_EQ(hud->getEnemyView()->getNumber(), 12) << "still set while hidden";
}

TEST_F(Hud, TrialViewHasNoTopBoardAndShowAndHideSkipTheButtons) {
    buildBattle();
    hud->viewTrail();
    // The trial view removes the pause button and the top board for good, so code that runs later
    // has to cope with a null button and with counters that are gone. The step below runs the
    // per-frame update in that state.
    EXPECT_EQ(hud->getPauseButton(), nullptr);
    EXPECT_TRUE(hud->getTopGroup()->getChildren().empty());
    BattleRunningData::data.fury = 0.4f;
    step(1);
    EXPECT_FLOAT_EQ(hud->getFuryGauge()->getProgress(), 0.4f) << "the gauge still follows the fury";

    hud->showWarning();
    run(1);
    // In the trial view a hide still reaches the warning but moves no group, locks no slot and
    // leaves firing alone, which the checks below take one by one.
    hud->hideUI();
    run(1);
    EXPECT_FALSE(hud->getWarningBase()->isVisible()) << "hide still fades the warning";
    EXPECT_EQ(hud->getSideGroup()->getPosition(), Vec2(640, 0)) << "no slide";
    EXPECT_TRUE(reachesTheField(Vec2(320, 700))) << "firing not stopped";
    for (ItemSlot* slot : hud->getItemSlots()) EXPECT_TRUE(slot->getTouchListener()->isEnabled());
    hud->showUI();
    run(0.5f);
    EXPECT_EQ(hud->getTopGroup()->getPosition(), Vec2(0, 1136));
}

// The fields are written directly, without a call that could tell the HUD, so the numbers can only
// arrive through its per-frame update.
TEST_F(Hud, CountersFollowTheRunningDataEveryFrame) {
    buildBattle();
    BattleRunningData& run = BattleRunningData::data;
    run.score = 1234;
    run.enemiesLeft = 7;
    run.droppedCoins = 45;
    run.fury = 0.25f;
    step(1);
    EXPECT_EQ(hud->getScoreView()->getNumber(), 1234);
    EXPECT_EQ(hud->getEnemyView()->getNumber(), 7);
    EXPECT_EQ(hud->getGoldView()->getNumber(), 45);
    EXPECT_FLOAT_EQ(hud->getFuryGauge()->getProgress(), 0.25f);
    run.enemiesLeft = 6;
    step(1);
    EXPECT_EQ(hud->getEnemyView()->getNumber(), 6);
}

TEST_F(Hud, ComboBoardShowsFromTenAndHidesAfterAReset) {
    buildBattle();
    // Nine and ten stand on either side of the limit: the board appears at ten itself, not above
    // it.
    BattleRunningData::data.combo = 9;
    step(1);
    EXPECT_FALSE(hud->getComboBoard()->isVisible());
    BattleRunningData::data.combo = 10;
    step(1);
    EXPECT_TRUE(hud->getComboBoard()->isVisible());
    EXPECT_EQ(hud->getComboView()->getNumber(), 10);
    BattleRunningData::data.comboBlock();
    step(1);
    EXPECT_FALSE(hud->getComboBoard()->isVisible());
}

// The alarm limit lies between 29 % and 31 % here. Each step crosses it, or stays below it, from a
// known value of 1000 full hit points.
TEST_F(Hud, LowHitPointsPulseRedAndAHitFlashes) {
    buildBattle();
    BattleRunningData& data = BattleRunningData::data;
    engine::Sprite* overlay = hud->getLowHpOverlay();
    data.hp = 400;
    // Setting hp directly tells nobody; a change of 0 passes the new 40 % on to the HUD.
    data.changeHP(0);
    ASSERT_FALSE(hud->isLowHpAlarm());

    data.changeHP(-110);  // 29 %
    EXPECT_TRUE(hud->isLowHpAlarm());
    EXPECT_FLOAT_EQ(hud->getHpBar()->getProgress(), 0.29f);
    run(0.2f);
    EXPECT_GT(overlay->getOpacity(), 200) << "the pulse's first rise";

    // 290 + 20 = 310 takes the alarm off. The overlay is still fading after 0.1 s and is gone
    // after 0.22 s.
    data.changeHP(20);  // 31 %
    EXPECT_FALSE(hud->isLowHpAlarm());
    run(0.1f);
    EXPECT_GT(overlay->getOpacity(), 0);
    run(0.12f);
    EXPECT_EQ(overlay->getOpacity(), 0) << "faded out in 0.2 s";

    // 310 - 110 = 200. The hit flashes the overlay and restarts the alarm at once, so two effects
    // want the same opacity; the fade of the flash must not end the pulse.
    data.changeHP(-110);  // 20 %
    EXPECT_EQ(overlay->getOpacity(), 255) << "a red flash";
    EXPECT_TRUE(hud->isLowHpAlarm()) << "and the pulse again";
    run(1.3f);
    EXPECT_GT(overlay->getOpacity(), 100) << "still pulsing, not faded by the flash";

    // A heal that stays below the limit, from 100 to 250, must leave the pulse running.
    data.hp = 100;
    data.changeHP(150);  // 10 % to 25 %
    EXPECT_TRUE(hud->isLowHpAlarm());
    EXPECT_GT(overlay->getNumberOfRunningActions(), 0u);
}

// Role 4 carries the critical bonus, which shows in the chance going from 30 to 1030 and back
// after ten seconds.
TEST_F(Hud, TheFuryButtonShowsWhenTheGaugeFillsAndAPressRunsTheSkill) {
    setRole(4);
    buildBattle();
    ClickButton* button = hud->getFuryButton();
    BattleRunningData::data.rageAdd = 0.6f;
    // Each call adds 0.6, so the first leaves the gauge short of full and the second takes it past
    // 1, which is when the button appears.
    BattleRunningData::data.addCrazy();
    EXPECT_FALSE(button->isVisible());
    BattleRunningData::data.addCrazy();
    ASSERT_TRUE(BattleRunningData::data.furyReady);
    EXPECT_TRUE(button->isVisible());
    EXPECT_FALSE(button->isLocked());

    // Counted before the tap, since the flash is recognised by the children it adds to the body.
    const size_t flashes = controller->body()->getChildrenCount();
    tap(onScreen(button));
    EXPECT_EQ(BattleRunningData::data.getCrazy(), 0);
    EXPECT_FALSE(BattleRunningData::data.furyReady);
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(button->isLocked());
    EXPECT_EQ(Bullet::_crity_chance, 1030);
    EXPECT_GT(controller->body()->getChildrenCount(), flashes) << "the body flashes";
    run(9.9f);
    EXPECT_EQ(Bullet::_crity_chance, 1030);
    run(0.2f);
    EXPECT_EQ(Bullet::_crity_chance, 30);
}

// Skill 4 is missing from the table because the test above covers it. For 5 and -1 the press must
// click but leave the gauge full.
TEST_F(Hud, EachFurySkillReachesItsEffectAndOneOutsideTheTableOnlyClicks) {
    buildBattle();
    placeWorldBatch();
    struct Case {
        int skill;
        int normal, super, rockets, beams;
        bool spends;
    };
    const Case cases[] = {
        {0, 1, 0, 0, 0, true}, {1, 0, 0, 0, 1, true}, {2, 0, 1, 0, 0, true},
        {3, 0, 0, 1, 0, true}, {5, 0, 0, 0, 0, false}, {-1, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("specialskill " + std::to_string(c.skill));
        // The role is set before makeHud, so each case gets a HUD built for its own skill.
        setRole(c.skill);
        clearSummoned();
        CrazyLaser::created = 0;
        makeHud();
        // The gauge is shared data that outlives the HUD, and case 5 leaves it full for the next
        // one. It is emptied and filled again after the new HUD exists, so that this HUD is the
        // one that sees it fill.
        BattleRunningData::data.emptyCrazy();
        for (int i = 0; i < 3; ++i) BattleRunningData::data.crazyUp();
        ASSERT_TRUE(hud->getFuryButton()->isVisible());
        // A button given a skill clicks as a tab; one without keeps the
        // plain click.
        const char* click = c.spends ? "sfx_tab_click" : "sfx_button_default";
        // Several cases play the same click, so the tap is judged by the difference and not by the
        // total.
        const int clicks = played(click);
        tap(onScreen(hud->getFuryButton()));
        EXPECT_EQ(played(click), clicks + 1);
        EXPECT_EQ(summoned<AutoNormalMachineGun>(), 2 * c.normal) << "a pair of gunners per summon";
        EXPECT_EQ(summoned<AutoSuperMachineGun>(), 2 * c.super);
        EXPECT_EQ(takeBarrages(), c.rockets);
        EXPECT_EQ(CrazyLaser::created, c.beams);
        EXPECT_EQ(BattleRunningData::data.furyReady, !c.spends);
        EXPECT_FLOAT_EQ(BattleRunningData::data.getCrazy(), c.spends ? 0.f : 1.f);
        if (c.beams) {
            // The beam is taken as the last child of the world, which holds as long as nothing is
            // added after it with the same or a higher z-order.
            engine::Node* beam = world->getChildren().back();
            EXPECT_EQ(beam->getPosition(), Vec2(0, -560));
            EXPECT_EQ(beam->getLocalZOrder(), 4);
        }
    }
}

// The first activation is at 0 s and the second at 6 s, so the bonus must last until 16 s: it is
// still there at 15.5 and gone at 16.2.
TEST_F(Hud, TheCriticalBonusNeverStacksAndEndsTenSecondsAfterTheLastActivation) {
    buildBattle();
    hud->activeCrit();
    run(6);
    hud->activeCrit();
    // A bonus that stacked would give 2030 here.
    EXPECT_EQ(Bullet::_crity_chance, 1030);
    run(9.5f);
    EXPECT_EQ(Bullet::_crity_chance, 1030) << "15.5 s after the first, 9.5 s after the second";
    run(0.7f);
    EXPECT_EQ(Bullet::_crity_chance, 30);

    hud->activeCrit();
    hud->deactiveCrit(0);  // a battle start
    EXPECT_EQ(Bullet::_crity_chance, 30);
    // Ending a bonus that is not running must take nothing away; subtracting once more would give
    // -970.
    hud->deactiveCrit(0);
    EXPECT_EQ(Bullet::_crity_chance, 30);
}

// The timer must not run on the slowed clock: at a scale of 0.2 its ten seconds would take fifty.
TEST_F(Hud, SlowMotionLastsTenSecondsOfEngineTimeFromTheLastUse) {
    buildBattle();
    tap(onScreen(hud->getItemSlots()[1]));
    EXPECT_FLOAT_EQ(LogicTimer::getTimeScale(), 0.2f);
    EXPECT_EQ(itemCount(hud_test::kSlowMotion), 4);
    run(6);
    // Called directly, because the slot tapped six seconds ago is still cooling. The end moves
    // from 10 s to 16 s, between the checks at 15.8 and 16.1.
    hud->activeSlowTime();
    run(9.8f);
    EXPECT_FLOAT_EQ(LogicTimer::getTimeScale(), 0.2f) << "15.8 s after the first use";
    run(0.3f);
    EXPECT_FLOAT_EQ(LogicTimer::getTimeScale(), 1.f);
}

TEST_F(Hud, HealingMakesFourSparksAtOnceThenOneEveryTenthOfASecondForASecond) {
    buildBattle();
    engine::SpriteBatchNode* batch = hud->getBatch();
    // Sparks are what the batch holds beyond what it held before.
    const std::vector<engine::Node*> before = batch->getChildren();
    auto sparks = [&] {
        int n = 0;
        for (engine::Node* child : batch->getChildren())
            if (std::find(before.begin(), before.end(), child) == before.end()) ++n;
        return n;
    };
    BattleRunningData::data.hp = 300;
    hud->healHP();
    EXPECT_EQ(sparks(), 4);
    EXPECT_FLOAT_EQ(BattleRunningData::data.hp, 300 + 1000.f / 3);
    // Five tenths have passed, so five sparks join the first four: 9.
    run(0.55f);
    EXPECT_EQ(sparks(), 9);
    hud->healHP();  // a second use restarts the period
    // The second use adds four at once to the nine: 13. In the next 0.95 s nine or ten more
    // follow, depending on how the frames fall, hence the range of 22 to 23.
    EXPECT_EQ(sparks(), 13);
    run(0.95f);  // a spark lives 1.6 s, so none has gone yet
    EXPECT_GE(sparks(), 22);
    EXPECT_LE(sparks(), 23);
    run(2);
    EXPECT_EQ(sparks(), 0) << "the sparks stopped 1 s after the second use and have all gone";
}

TEST_F(Hud, TheWarningScrollsOnBattleTimeAndHidesAfterFiveBattleSeconds) {
    buildBattle();
    hud->showWarning();
    EXPECT_EQ(played("sfx_warning"), 1);
    EXPECT_TRUE(hud->getWarningBase()->isVisible());
    run(0.25f);
    EXPECT_EQ(hud->getWarningBase()->getOpacity(), 255);
    const float x0 = hud->getWarningTexts()[0]->getPositionX();
    // The texts move 640 a second: after 0.25 s the first is at 320 - 160 = 160 and the second,
    // one width behind, at 800.
    EXPECT_NEAR(x0, 320 - 640 * 0.25f, 1);
    EXPECT_FLOAT_EQ(hud->getWarningTexts()[1]->getPositionX(), x0 + 640);
    run(0.9f);  // text 0 has gone past -320 and the pair exchanged
    // After 1.15 s the first text would be at -416; past -320 it is moved one width on, to 224, so
    // the band has no gap.
    EXPECT_NEAR(hud->getWarningTexts()[0]->getPositionX(), 320 - 640 * 1.15f + 640, 1);
    EXPECT_FLOAT_EQ(hud->getWarningTexts()[1]->getPositionX(), hud->getWarningTexts()[0]->getPositionX() + 640);

    hud->showWarning();  // a second warning starts again
    EXPECT_FLOAT_EQ(hud->getWarningTexts()[0]->getPositionX(), 320);
    EXPECT_FLOAT_EQ(hud->getWarningTexts()[1]->getPositionX(), 960);
    // The first warning began 6.05 s ago, so the banner is still up only because the second call
    // restarted the five seconds as well as the texts.
    run(4.9f);
    EXPECT_TRUE(hud->getWarningBase()->isVisible());
    run(0.6f);
    EXPECT_FALSE(hud->getWarningBase()->isVisible());

    // Five times longer under slow motion.
    LogicTimer::setTimeScale(0.2f);
    hud->showWarning();
    // Half a second at 0.2 is 0.1 battle seconds, so the text has moved 64. The next two checks
    // fall at 4.96 and 5.1 battle seconds.
    run(0.5f);
    EXPECT_NEAR(hud->getWarningTexts()[0]->getPositionX(), 320 - 640 * 0.1f, 1);
    run(24.3f);
    EXPECT_TRUE(hud->getWarningBase()->isVisible());
    run(0.7f);
    EXPECT_FALSE(hud->getWarningBase()->isVisible());
}

// The hold is the smaller of the wait and one second: a wait of 3 holds for 1, a wait of 0.5 for
// 0.5. The checks then fall 0.1 s and 0.25 s after the hold, halfway through the fade and past its
// end.
TEST_F(Hud, TheReloadRingHoldsForTheWaitAtMostASecondThenFades) {
    buildBattle();
    struct Case {
        float wait, hold;
    };
    for (const Case& c : {Case{3.f, 1.f}, Case{0.5f, 0.5f}}) {
        SCOPED_TRACE("wait " + std::to_string(c.wait));
        GUN::_on_touch_reload(Vec2(200, 400), c.wait);
        engine::Sprite* ring = hud->getReloadRing();
        // The ring appears 100 above the touched point.
        EXPECT_EQ(ring->getPosition(), Vec2(200, 500));
        run(c.hold - 0.05f);
        EXPECT_EQ(ring->getOpacity(), 255);
        run(0.15f);
        EXPECT_LT(ring->getOpacity(), 255);
        EXPECT_GT(ring->getOpacity(), 0);
        run(0.15f);
        EXPECT_EQ(ring->getOpacity(), 0);
    }
    EXPECT_EQ(played("sfx_reload"), 2);
}

TEST_F(Hud, AnOverheatRaisesTheFlagAndSelectsACoolGun) {
    buildBattle({{0, gunData()}, {1, gunData(0.6f, 2.f, 102)}});
    // The gun that will overheat is selected by hand first, so the selection has to move away from
    // it.
    slotButton(1)->changeSelect();
    ASSERT_EQ(controller->currentGun(), guns[1]);
    down(Vec2(320, 700));
    run(0.3f);
    up(Vec2(320, 700));
    EXPECT_FALSE(guns[1]->usable) << "overheated";
    EXPECT_EQ(controller->currentGun(), guns[0]);
    EXPECT_EQ(GunSelectButton::_lastSelected, slotButton(0));
    EXPECT_EQ(played("sfx_over_hot"), 1);
    // The flag rests at y = -100, below the screen, so a positive y shows that it is on its way to
    // 640.
    EXPECT_GT(hud->getOverheatFlag()->getPositionY(), 0) << "rising";
    run(0.3f);
    EXPECT_FLOAT_EQ(hud->getOverheatFlag()->getPositionY(), 640);
    run(1.5f);
    EXPECT_EQ(hud->getOverheatFlag()->getOpacity(), 0);
}

// Balls 4 and -1 have no effect and must leave everything as it was. Ball 1 heals a third of 1000,
// from 300 to about 633, and ball 2 adds 0.5 to the fury.
TEST_F(Hud, FlyerBallsByType) {
    buildBattle();
    placeWorldBatch();
    struct Case {
        int type;
        int rockets, super;
        float hpAfter, furyAfter;
    };
    const Case cases[] = {
        {0, 1, 0, 300, 0.25f}, {1, 0, 0, 300 + 1000.f / 3, 0.25f}, {2, 0, 0, 300, 0.75f},
        {3, 0, 1, 300, 0.25f}, {4, 0, 0, 300, 0.25f},               {-1, 0, 0, 300, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("ball " + std::to_string(c.type));
        clearSummoned();
        // Hit points and fury are set back for each ball, so that one effect does not carry over
        // into the next case.
        BattleRunningData::data.hp = 300;
        BattleRunningData::data.fury = 0.25f;
        NpcItemUfo::_skill_call_back(c.type);
        EXPECT_EQ(takeBarrages(), c.rockets);
        EXPECT_EQ(summoned<AutoSuperMachineGun>(), 2 * c.super);
        EXPECT_FLOAT_EQ(BattleRunningData::data.hp, c.hpAfter);
        EXPECT_FLOAT_EQ(BattleRunningData::data.getCrazy(), c.furyAfter);
    }
    // 0.75 + 0.5 would be 1.25; the gauge stops at 1 and, being full, brings up the fury button.
    BattleRunningData::data.fury = 0.75f;
    NpcItemUfo::_skill_call_back(2);
    EXPECT_FLOAT_EQ(BattleRunningData::data.getCrazy(), 1.f) << "capped";
    EXPECT_TRUE(hud->getFuryButton()->isVisible());
}

TEST_F(Hud, ItemSlotsCarryTheirItemsAndEffects) {
    // Four different counts, so that two slots with exchanged items would show.
    setItems(1, 2, 3, 4);
    buildBattle();
    const auto& slots = hud->getItemSlots();
    const int ids[] = {hud_test::kAirStrike, hud_test::kSlowMotion, hud_test::kFlyer, hud_test::kMedicalKit};
    const float cooling[] = {40, 35, 2, 25};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(slots[i]->getItemId(), ids[i]) << i;
        EXPECT_EQ(slots[i]->getCount(), i + 1) << i;
        EXPECT_EQ(slots[i]->getCoolingTime(), cooling[i]) << i;
    }
    tap(onScreen(slots[0]));
    tap(onScreen(slots[2]));
    ASSERT_EQ(AirRush::calls.size(), 1u);
    EXPECT_EQ(AirRush::calls[0], world);
    ASSERT_EQ(UFO::calls.size(), 1u);
    EXPECT_EQ(UFO::calls[0], world);
    // Lowered first, so that the whole third fits under the maximum: 100 becomes about 433.
    BattleRunningData::data.hp = 100;
    tap(onScreen(slots[3]));
    EXPECT_FLOAT_EQ(BattleRunningData::data.hp, 100 + 1000.f / 3);
    EXPECT_EQ(BattleRunningData::data.itemUses[hud_test::kMedicalKit], 1);
}

TEST_F(Hud, TheSwitchButtonTurnsItsIconAndThenSelectsTheNextGun) {
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}});
    tap(onScreen(hud->getSwitchButton()));
    // The tap only starts the turn of the icon. The gun changes when the turn ends, so the old one
    // is still selected here and the next one 0.25 s later.
    EXPECT_EQ(controller->currentGun(), guns[0]) << "after the turn";
    run(0.25f);
    EXPECT_EQ(controller->currentGun(), guns[1]);
    EXPECT_FLOAT_EQ(hud->getSwitchIcon()->getRotation(), -180);
}

// What the HUD handed to class-wide holders does nothing once it has gone;
// under AddressSanitizer a call into the freed HUD would be reported.
TEST_F(Hud, LateCallsAfterTheHudHasLeftDoNothing) {
    setRole(4);
    buildBattle({{0, gunData(0.6f)}, {1, gunData(0, 2, 102)}});
    // Wrapped while the HUD is alive; the wrapper is what makes the call below harmless once the
    // HUD is gone.
    std::function<void()> warning = hud->whileHere(&GamePlayUI::showWarning);
    hud->removeFromParentAndCleanup(true);
    // The fixture's pointer would dangle after the pool lets the HUD go.
    hud = nullptr;
    step(2);  // the pool lets the HUD go
    EXPECT_EQ(GamePlayUI::_running_ui, nullptr);
    EXPECT_EQ(GunSelectButton::_lastSelected, nullptr);

    GUN::_on_over_hot();
    GUN::_on_touch_reload(Vec2(100, 400), 2);
    BattleRunningData::data.changeHP(-100);  // a hit and a progress change
    NpcItemUfo::_skill_call_back(1);
    warning();
    BattleRunningData::data.rageAdd = 2;
    BattleRunningData::data.addCrazy();  // a full gauge tells nobody
    EXPECT_TRUE(BattleRunningData::data.furyReady);
    // 1000 - 100 = 900: the hit counted, since the running data works without a HUD, but the heal
    // of ball 1 did not arrive.
    EXPECT_FLOAT_EQ(BattleRunningData::data.hp, 900) << "ball 1 healed nothing";

    // An overheat fired by the gun itself after the HUD has gone.
    down(Vec2(320, 700));
    run(0.3f);
    up(Vec2(320, 700));
    // The gun overheats by itself without the HUD; the sound belongs to the HUD's handler and so
    // stays silent.
    EXPECT_FALSE(guns[0]->usable);
    EXPECT_EQ(played("sfx_over_hot"), 0);
}

}  // namespace

namespace {

using engine::Vec2;

class HudHandOver : public hud_test::HudFixture {};

// The next battle's HUD is built while the last one is still on stage (a
// scene is made before the one it replaces leaves): the old HUD leaving
// afterwards takes none of the class-wide bindings with it.
TEST_F(HudHandOver, AnOldHudLeavingAfterTheNextIsBuiltLeavesTheNewBindings) {
    buildBattle({{0, gunData()}, {1, gunData(0, 2, 102)}});
    GamePlayUI* old = hud;
    GamePlayUI* next = GamePlayUI::create();
    scene->addChild(next, 7);
    // The same guns are pushed into the new selector, so their marks and the selection now point
    // to the new HUD's buttons while the old buttons still exist.
    for (const auto& [slot, gun] : guns) next->getGunSelecter()->pushWeapon(gun, slot);
    GunSelectButton* selected = GunSelectButton::_lastSelected;
    ASSERT_EQ(selected, next->getGunSelecter()->getButtons().front());

    // The old HUD may clear a shared holder only while that holder still points to itself.
    // Clearing without that check would leave the new HUD without its selection and callbacks.
    old->removeFromParentAndCleanup(true);
    step(2);
    hud = next;
    EXPECT_EQ(GamePlayUI::_running_ui, next);
    EXPECT_EQ(GunSelectButton::_lastSelected, selected);
    EXPECT_NE(guns[0]->hotMark, nullptr) << "the new slot's mask";
    GUN::_on_touch_reload(Vec2(100, 300), 1);
    EXPECT_EQ(next->getReloadRing()->getPosition(), Vec2(100, 400));
    // 1000 - 900 leaves 10 %, so the alarm shows that hits now reach the new HUD.
    BattleRunningData::data.changeHP(-900);
    EXPECT_TRUE(next->isLowHpAlarm());
    next->getGunSelecter()->selectNext();
    EXPECT_EQ(controller->currentGun(), guns[1]);
}

}  // namespace
