// Boss 7 on the built package: the four skins' files and ids, the path on
// the logic clock, the periodic and the random rockets with the delay pulled
// before a volley, the rockets' fall, cost and smoke, and its death.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "BossFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "battle/EnemyBoss7.h"
#include "battle/EnemyWave.h"
#include "bosses/NpcBoss7.h"
#include "bosses/NpcBoss7Rocket.h"
#include "bosses/NpcBoss7Smoke.h"
#include "data/EnemyInfo.h"
#include "engine/GLRenderer.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/Screen.h"
#include "support/WeaponArt.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"

namespace {

using Pair = SkeletalBoss::Pair;
// SetUp writes this point value into the one EnemyInfo row it adds, and the tests expect it back
// as the score of all four skins.
constexpr int kBoss7Point = 1700;
// Two pi as a float. Volleys fall due at whole multiples of it on the logic clock, so expected
// times are written as 16 * kPeriod and so on.
constexpr float kPeriod = 6.2831855f;

// The action times are in milliseconds with equal ends, so the random draw is fixed. At 100000 the
// random rockets are 100 s away, and a test sees only the ones it asks for or the periodic volley.
struct Args {
    float hp = 1000, damage = 7, speed = 100;
    int skin = 0;
    Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    float childHp = 30;
    // Four different factors, so that one copied into the wrong place shows when a rocket's
    // factors are compared with these.
    NpcBoss7::Factors childWeapon{0.5f, 0.6f, 0.7f, 0.8f};
    float standY = 700;
};

class Boss7 : public boss_test::BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it has to be asked
        // about here before the art is loaded.
        if (IsSkipped() || HasFatalFailure()) return;
        EnemyInfo row;
        row.id = 92070;
        row.point = kBoss7Point;
        // The index is taken before the push_back: the size of the list now is the place the row
        // is about to get.
        EnemyInfo::searchMap[row.id] = static_cast<int>(EnemyInfo::infoList.size());
        EnemyInfo::infoList.push_back(row);
        RocketGun::preloadEffects();
        // preloadStyles keeps what is already loaded, so the styles are removed first to make each
        // test load them afresh.
        NpcBoss7::removeStyles();
        NpcBoss7::preloadStyles();
        // A line logged while loading fails the test. The log is then emptied, because later
        // checks count the lines a single call adds.
        for (const std::string& line : log.lines) ADD_FAILURE() << "loading the package: " << line;
        log.clear();
        // A static handle, so it outlives this fixture object. TearDown empties it again, and the
        // next test does not start out with this one's world.
        Rocket::_worldNode = engine::NodeHandle<engine::Node>(world);
    }
    // The frames and the animation are statics that keep their values from test to test, so they
    // are let go by hand after the base has taken its own things down.
    void TearDown() override {
        Rocket::_worldNode = engine::NodeHandle<engine::Node>();
        BossFixture::TearDown();
        NpcBoss7::removeStyles();
        NpcBoss7::_frame_hp_back.reset();
        NpcBoss7::_frame_hp_bar.reset();
        for (auto& frame : NpcBoss7Rocket::_frame_body) frame.reset();
        NpcBoss7Rocket::_anim_boom.reset();
        holdline_test::dropWeaponArt();  // the boss blast
    }
    // Puts the boss on the world at (320, 1140), or returns null and adds nothing when create
    // refuses. The default Args is a temporary, so the pointers handed to create are good only
    // until the calling statement ends.
    NpcBoss7* boss(const Args& a = Args()) {
        NpcBoss7* b = NpcBoss7::create(a.hp, a.damage, a.speed, a.skin, &a.actionTime0, &a.actionTime1,
                                       &a.actionTime2, a.childHp, &a.childWeapon, a.standY);
        if (!b) return nullptr;
        b->setPosition(320, 1140);
        world->addChild(b, NPC::depthOrder(1140));
        return b;
    }
    // A rocket without a boss: 30 hp, falling 200 px a second. The hit views are published last,
    // once the rocket has its place and its parent.
    NpcBoss7Rocket* rocket(float x, float y, int skin, float damage = 9) {
        NpcBoss7Rocket* r = NpcBoss7Rocket::create(30, damage, 200, skin);
        if (!r) return nullptr;
        r->setPosition(x, y);
        world->addChild(r, NPC::depthOrder(y));
        NPC::publishHitViews();
        return r;
    }
    // Counts every action on the world node itself, so it reads as a shake only while nothing else
    // runs an action there.
    bool shaking() const { return world->getNumberOfRunningActions() > 0; }
};

TEST_F(Boss7, EachSkinHasItsFilesIdsAndRocketArtAllLoadedOnce) {
    for (int skin = 0; skin < 4; ++skin) {
        SCOPED_TRACE(skin);
        const size_t s = static_cast<size_t>(skin);
        ASSERT_NE(NpcBoss7::_skeletonData[s], nullptr);
        // Compares with the lower skins only. Over the four rounds this covers all six pairs, so
        // no two skins can share their data.
        for (int other = 0; other < skin; ++other)
            EXPECT_NE(NpcBoss7::_skeletonData[s], NpcBoss7::_skeletonData[static_cast<size_t>(other)]);
        Args a;
        a.skin = skin;
        NpcBoss7* b = boss(a);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->skeleton->getSkeletonData(), NpcBoss7::_skeletonData[s]);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "yidong");
        // The ids run from 92071 for skin 0 to 92074 for skin 3, though the row they take their
        // score from is 92070.
        EXPECT_EQ(b->enemyId, 92071 + skin);
        EXPECT_EQ(b->score, static_cast<unsigned>(kBoss7Point));
        EXPECT_EQ(b->coinCount, 30u);
        EXPECT_TRUE(b->countsAsEnemy);
        // Called directly and with no frame run, so exactly one rocket can be there and it still
        // has its starting values.
        b->doAttack();
        auto rockets = onWorld<NpcBoss7Rocket>();
        ASSERT_EQ(rockets.size(), 1u);
        // The tens digit carries the skin: 920711, 920721, 920731 and 920741.
        EXPECT_EQ(rockets[0]->enemyId, 920711 + 10 * skin);
        EXPECT_EQ(rockets[0]->bodySprite->getSpriteFrame(), NpcBoss7Rocket::_frame_body[s].get());
        EXPECT_EQ(rockets[0]->leavesSmoke, skin == 1);
        EXPECT_EQ(rockets[0]->hp, 30.f);
        EXPECT_EQ(rockets[0]->damage, 7.f);
        EXPECT_EQ(rockets[0]->weaponFactors, a.childWeapon);
        EXPECT_FALSE(rockets[0]->countsAsEnemy);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "gongji");
        // Clears the rocket as well as the boss, or the next skin would find two rockets where one
        // is expected.
        world->removeAllChildren();
    }
    const auto loaded = NpcBoss7::_skeletonData;
    NpcBoss7::preloadStyles();
    EXPECT_EQ(NpcBoss7::_skeletonData, loaded) << "loaded once";
    // The world was emptied at the end of the last round, so no boss is still drawing with the
    // data that goes here.
    NpcBoss7::removeStyles();
    for (size_t s = 0; s < 4; ++s) {
        EXPECT_EQ(NpcBoss7::_skeletonData[s], nullptr);
        EXPECT_EQ(NpcBoss7::_atlas[s], nullptr);
    }
}

TEST_F(Boss7, ASkinOutsideItsFourGivesNoBossAndOneLogLine) {
    // The two values just outside the valid range of 0 to 3.
    for (int skin : {-1, 4}) {
        Args a;
        a.skin = skin;
        // Emptied in each round so that the count below is for this skin alone.
        log.clear();
        EXPECT_EQ(boss(a), nullptr) << skin;
        EXPECT_EQ(log.lines.size(), 1u) << skin;
        // The registry is read under its lock, which is let go at the end of each round, before
        // the next boss is asked for.
        NPC::RegistryLock lock;
        EXPECT_TRUE(NPC::LivingNPCs.empty()) << "registered nothing";
    }
}

TEST_F(Boss7, ThePathRunsOnTheLogicClockWhileTheSinkingSlowsDown) {
    const struct {
        int skin;
        // The signed width of the path and the divisor of the clock in its height. Odd skins run
        // mirrored, and skins 2 and 3 bob at half the pace.
        float a, d;
    } cases[] = {{0, 160, 1}, {1, -160, 1}, {2, 160, 2}, {3, -160, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        Args a;
        a.skin = c.skin;
        a.speed = 60;
        NpcBoss7* b = boss(a);
        ASSERT_NE(b, nullptr);
        // At half speed 30 frames are 0.5 s of real time but 0.25 s of logic time, so the centre
        // sinks 60 * 0.25 = 15 px, to 1265. Unscaled time would give 1250.
        LogicTimer::setTimeScale(0.5f);
        frames(30);
        // The path depends on the clock itself and not on the boss's age, so the clock is read
        // after the frames. It runs on from one case to the next.
        const float t = LogicTimer::currentLogic;
        EXPECT_NEAR(b->centreY, 1280 - 60 * 0.5f * 30 / 60, 0.01f) << "sinks at the scaled time";
        EXPECT_NEAR(b->stateTimer, 0.25f, 1e-4f);
        // For skin 0 at t = pi the boss is at x = 320 + 160 = 480, and its height is the centre
        // plus 160, because the cosine is then -1.
        EXPECT_FLOAT_EQ(b->getPositionX(), 320 + c.a * std::sin(0.5f * t));
        EXPECT_FLOAT_EQ(b->getPositionY(), b->centreY - c.a * std::cos(t / c.d));
        // The scale is global and would slow down the next case and the checks below.
        LogicTimer::setTimeScale(1);
        world->removeAllChildren();
    }
    // Down to the stand line and held there.
    Args a;
    // From 1280 to 1000 at 600 px a second takes about 28 frames. The rest of the 60 show that the
    // centre is held on the line, which is why the comparison is exact.
    a.speed = 600;
    a.standY = 1000;
    NpcBoss7* b = boss(a);
    frames(60);
    EXPECT_EQ(b->centreY, 1000.f);
    // A stand line above 1280 is taken at once.
    a.standY = 1300;
    b = boss(a);
    frame();
    EXPECT_EQ(b->centreY, 1300.f);
}

TEST_F(Boss7, PeriodicRocketsLeaveFromTheCentreLineEveryTwoPiOfLogicTime) {
    // 100 / (2 pi) is about 15.9, so the next multiple is the sixteenth, at about 100.53. That is
    // some 32 frames away and well inside the limit of 60.
    LogicTimer::currentLogic = 100;
    NpcBoss7* b = boss();
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->nextVolleyTime, 16 * kPeriod);
    const float firstDue = 16 * kPeriod;
    const int waited = framesUntil([this] { return !onWorld<NpcBoss7Rocket>().empty(); }, 60);
    // Together these two pin the shot to the first frame whose clock has passed the due time: the
    // clock is past it now and was not one frame ago.
    EXPECT_GT(LogicTimer::currentLogic.load(), firstDue);
    EXPECT_LT(LogicTimer::currentLogic.load() - 1.f / 60, firstDue) << waited;
    auto rockets = onWorld<NpcBoss7Rocket>();
    ASSERT_EQ(rockets.size(), 1u);
    // An exact 320 although the frame lies a little past the multiple, when the boss itself may
    // already be up to 1.3 px aside. The rocket starts on the centre line and not at the boss's x.
    EXPECT_EQ(rockets[0]->getPositionX(), 320.f);
    EXPECT_FLOAT_EQ(b->nextVolleyTime, 17 * kPeriod);
    EXPECT_EQ(b->stateTimer, 0.f) << "resets the action clock";
    // The next one, 2 pi later.
    const int next = framesUntil([b] { return b->nextVolleyTime > 17.5f * kPeriod; }, 400);
    // 6.283 s at 60 frames a second is about 377 frames.
    EXPECT_NEAR(next, kPeriod * 60, 1.5);
    EXPECT_EQ(b->stateTimer, 0.f);
}

TEST_F(Boss7, ARandomDelayWithinTheSecondBeforeTheVolleyIsPulledToThatSecond) {
    NpcBoss7* b = boss();
    ASSERT_NE(b, nullptr);
    const struct {
        int ms;
        float delay;
    } cases[] = {{5800, 5.2831855f}, {5200, 5.2f}, {7000, 7.f}, {6283, 5.2831855f}, {6290, 6.29f}};
    for (const auto& c : cases) {
        // Equal ends take the chance out of the draw, and all three pairs are set so that the
        // boss's phase does not matter.
        b->phaseActionTimes = {Pair{c.ms, c.ms}, Pair{c.ms, c.ms}, Pair{c.ms, c.ms}};
        b->nextVolleyTime = kPeriod;
        EXPECT_FLOAT_EQ(b->nextDelay(), c.delay) << c.ms;
    }
    // A random rocket does not move the volley.
    Args a;
    // 300 ms gives a random rocket after 0.3 s, inside the 30 frames allowed below.
    a.actionTime0 = a.actionTime1 = a.actionTime2 = {300, 300};
    b = boss(a);
    const float due = b->nextVolleyTime;
    framesUntil([this] { return !onWorld<NpcBoss7Rocket>().empty(); }, 30);
    EXPECT_EQ(onWorld<NpcBoss7Rocket>().size(), 1u);
    EXPECT_EQ(b->nextVolleyTime, due);
    EXPECT_FLOAT_EQ(b->actionDelay, 0.3f);
}

TEST_F(Boss7, RocketsFallAt200AndCostTheirDamageOnceBelowZeroWithAShake) {
    // 30 frames at 200 px a second are 100 px, which leaves the rocket at 1, just above zero. The
    // next frame takes it to about -2.3, and only then is the cost due.
    NpcBoss7Rocket* r = rocket(200, 101, 0, 9);
    ASSERT_NE(r, nullptr);
    frames(30);
    EXPECT_NEAR(r->getPositionY(), 1, 0.01f);
    EXPECT_EQ(BattleRunningData::data.hp, 100.f);
    EXPECT_FALSE(shaking());
    frame();
    EXPECT_EQ(BattleRunningData::data.hp, 91.f);
    EXPECT_TRUE(shaking());
    frames(120);
    EXPECT_EQ(BattleRunningData::data.hp, 91.f) << "once";
    EXPECT_TRUE(onWorld<NpcBoss7Rocket>().empty()) << "blown up and gone";
    // A shot rocket costs nothing.
    r = rocket(200, 300, 3, 9);
    // The kind of hit is read from the target, so it has to be set before getHits. 100 damage is
    // more than the rocket's 30 hp.
    r->hitKind = 0;
    r->getHits(100, 1);
    // Unhurt, it would cross zero after 90 frames, so 120 are enough to show that a shot one costs
    // nothing.
    frames(120);
    EXPECT_EQ(BattleRunningData::data.hp, 91.f);
    EXPECT_TRUE(onWorld<NpcBoss7Rocket>().empty());
}

TEST_F(Boss7, SkinOneRocketsLeaveAPuffEvery0024SOfBattleTime) {
    NpcBoss7Rocket* r = rocket(200, 1000, 1);
    ASSERT_NE(r, nullptr);
    // The count is worked out from the battle clock and not from the frames, because the scale set
    // next halves it.
    const float start = LogicTimer::currentS;
    LogicTimer::setTimeScale(0.5f);
    frames(60);  // 0.5 s of battle time
    const float passed = LogicTimer::currentS - start;
    const auto puffs = onWorld<NpcBoss7Smoke>();
    // 0.5 / 0.024 is 20.8, so 20 full intervals and the puff at the start make 21. One either way
    // is allowed for where the steps fall.
    EXPECT_NEAR(static_cast<float>(puffs.size()), std::floor(passed / 0.024f) + 1, 1.f);
    ASSERT_FALSE(puffs.empty());
    EXPECT_EQ(puffs.back()->getLocalZOrder(), r->getLocalZOrder() - 1);
    EXPECT_TRUE(onWorld<NpcBoss7Smoke>().size() > 0);
    // The other skins leave none.
    world->removeAllChildren();
    rocket(200, 1000, 2);
    // Still at half speed, this is 0.25 s of battle time, in which a smoking rocket would have
    // left about ten puffs.
    frames(30);
    EXPECT_TRUE(onWorld<NpcBoss7Smoke>().empty());
}

TEST_F(Boss7, RocketsGoOnAfterTheBossDiesWithItsBarShown) {
    Args a;
    // A delay of 0.1 s keeps the living boss firing, so a boss that went on after its death would
    // show at once in the count at the end.
    a.actionTime0 = a.actionTime1 = a.actionTime2 = {100, 100};
    NpcBoss7* b = boss(a);
    framesUntil([this] { return !onWorld<NpcBoss7Rocket>().empty(); }, 30);
    ASSERT_EQ(onWorld<NpcBoss7Rocket>().size(), 1u);
    NpcBoss7Rocket* r = onWorld<NpcBoss7Rocket>()[0];
    // Taken before the killing hit, so the fall measured below spans the single frame and the 30
    // after it: 31 frames, about 103 px.
    const float y = r->getPositionY();
    b->hitKind = 0;
    b->getHits(5000, 1);
    frame();
    EXPECT_TRUE(b->hpBar->isVisible());
    frames(30);
    EXPECT_NEAR(r->getPositionY(), y - 200 * 31.f / 60, 0.5f);
    EXPECT_EQ(onWorld<NpcBoss7Rocket>().size(), 1u) << "no new ones";
}

TEST_F(Boss7, TheSampleLevelBringsASmokingBoss7ThatStaysInTheFieldAndFires) {
    // The data from SetUp goes first, so what is found after loadWave was loaded by the wave.
    NpcBoss7::removeStyles();
    EnemyWave::setWorldNode(world);
    EnemyWave::loadWave("boss_7", BattleWave::options);
    ASSERT_FALSE(EnemyWave::currentBattleList.empty());
    for (size_t s = 0; s < 4; ++s) {
        ASSERT_NE(NpcBoss7::_skeletonData[s], nullptr) << "the wave loads every skin";
        EXPECT_FALSE(NpcBoss7::_skeletonData[s]->isPlaceholder());
    }
    // The test takes the last entry of the list, and the two casts stop it if the level brings
    // anything but a boss 7.
    auto* wave = dynamic_cast<EnemyBoss7*>(EnemyWave::currentBattleList.back());
    ASSERT_NE(wave, nullptr);
    auto* b = dynamic_cast<NpcBoss7*>(wave->createNpc());
    ASSERT_NE(b, nullptr);
    world->addChild(b);
    EXPECT_EQ(b->skin, 1);
    EXPECT_GE(b->maxHp, 50000.f) << "outlasts the bench's sweep";
    EXPECT_LE(b->attackDamage * 10, 50.f) << "the player outlives ten rockets";
    EXPECT_LE(b->phaseActionTimes[1][1], 3000) << "fires while measured";
    // 4 s, longer than the 3 s at most between actions checked above, so a rocket has had time to
    // come.
    frames(240);
    EXPECT_FALSE(onWorld<NpcBoss7Rocket>().empty());
    EXPECT_FALSE(onWorld<NpcBoss7Smoke>().empty());
    // The boss leaves the world before clearWave, which lets go of the skeleton data it draws
    // with, as the next check shows.
    world->removeAllChildren();
    EnemyWave::clearWave();
    EXPECT_EQ(NpcBoss7::_skeletonData[0], nullptr);
    EnemyWave::setWorldNode(nullptr);
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
}

class Boss7Pictures : public Boss7 {
protected:
    void SetUp() override {
        Boss7::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        renderer = holdline_test::openScreen("bosses");
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
        // The art again, now with a renderer for its textures.
        NpcBoss1::removeStyles();
        NpcBoss7::removeStyles();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        // Set on the new instance and before anything loads, since the destroyed cache took its
        // own setting with it.
        engine::SpriteFrameCache::getInstance()->setStrict(true);
        NPC::preloadTextures();
        RocketGun::preloadEffects();
        NpcBoss7::preloadStyles();
        for (const std::string& line : log.lines) ADD_FAILURE() << line;
        engine::Scene* scene = engine::Scene::create();
        // An opaque, even colour behind everything; background() looks for exactly these three
        // values.
        scene->addChild(engine::LayerColor::create(engine::Color4B(70, 74, 66, 255)), -10);
        field = engine::Node::create();
        scene->addChild(field);
        director()->runWithScene(scene);
        frame();
    }
    void TearDown() override {
        Boss7::TearDown();  // the class art lets its textures go while their renderer lives
        renderer.reset();
    }
    // Reads the whole screen on each call and takes the world's coordinates as pixels. Only an
    // exact match of all three colours counts as background.
    bool background(int x, int y) {
        holdline_test::Screen screen;
        EXPECT_TRUE(holdline_test::readScreen(*renderer, &screen));
        const uint8_t* p = screen.pixel(x, y);
        return p[0] == 70 && p[1] == 74 && p[2] == 66;
    }

    std::unique_ptr<engine::GLRenderer> renderer;
    // Owned by the scene it is added to, so it is not released here.
    engine::Node* field = nullptr;
};

TEST_F(Boss7Pictures, ASmokingRocketBelowTheBoss) {
    Args a;
    a.skin = 1;
    a.standY = 760;
    // Made directly because boss() adds to the world, while the picture needs it on the field. At
    // 600 px a second it sinks the 520 px to 760 in 52 frames, before the shot.
    NpcBoss7* b = NpcBoss7::create(a.hp, a.damage, 600, a.skin, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                   a.childHp, &a.childWeapon, a.standY);
    ASSERT_NE(b, nullptr);
    field->addChild(b, NPC::depthOrder(900));
    frames(60);
    b->doAttack();
    // In 70 frames the rocket falls some 233 px, clear of its start, with time for up to about 48
    // puffs.
    frames(70);
    NpcBoss7Rocket* rocket = nullptr;
    size_t puffs = 0;
    for (engine::Node* n : field->getChildren()) {
        if (auto* r = dynamic_cast<NpcBoss7Rocket*>(n)) rocket = r;
        puffs += dynamic_cast<NpcBoss7Smoke*>(n) ? 1 : 0;
    }
    ASSERT_NE(rocket, nullptr);
    EXPECT_GT(puffs, 10u);
    EXPECT_FALSE(background(static_cast<int>(rocket->getPositionX()), static_cast<int>(rocket->getPositionY()) + 32))
        << "the rocket shows";
    holdline_test::savePicture(buildDir / "artefacts", "boss7_smoking_rocket.png");
}

}  // namespace
