/*
 * Sets up and clears the field on which bosses 8, 10 and 19 are tested. SetUp builds on the base
 * fixture, adds an enemy row per boss, loads the art and turns each logged line into a failure;
 * TearDown empties the static art members again. In between, a test makes bosses through boss8,
 * boss19 and boss10, which hand plain argument structs on to create and put the result on the
 * field with place. The other helpers check a level's waves, a packed frame's geometry and which
 * enemy a shot hits.
 */
#include "SpriteBossFixture.h"

#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/GUN.h"
#include "weapons/MachineGun.h"
#include "weapons/RocketGun.h"
#include "weapons/ShotGun.h"

namespace boss_test {

void SpriteBossFixture::SetUp() {
    CentreBossFixture::SetUp();
    // A skip or an ASSERT in the base SetUp leaves just that function, so it has to be looked for
    // here; otherwise rows and art would be added to a half-built field.
    if (IsSkipped() || HasFatalFailure()) return;
    addEnemyRow(NpcBoss8::kEnemyId, kBoss8Point);
    addEnemyRow(NpcBoss10::kEnemyId, kBoss10Point);
    addEnemyRow(NpcBoss19::kEnemyId, kBoss19Point);
    preloadSpriteBosses();
    // A line logged while loading fails the test without stopping it. The log is then emptied, so
    // that later checks on it see the test's own lines alone.
    for (const std::string& line : log.lines) ADD_FAILURE() << "loading the package: " << line;
    log.clear();
}

// The four weapon preloads have to stay ahead of the three boss preloads, since a boss class
// loaded first would find no weapon effect to take.
void SpriteBossFixture::preloadSpriteBosses() {
    GUN::preloadEffects();
    MachineGun::preloadEffects();
    ShotGun::preloadEffects();
    RocketGun::preloadEffects();
    NpcBoss8::preloadStyles();
    NpcBoss19::preloadStyles();
    NpcBoss10::preloadStyles();
}

void SpriteBossFixture::preloadArt() {
    CentreBossFixture::preloadArt();
    preloadSpriteBosses();
}

// The art sits in static members, which outlive the fixture object, so it is dropped by hand and
// the next SetUp loads it afresh. A static frame or animation added to one of these classes needs
// its own line here.
void SpriteBossFixture::TearDown() {
    CentreBossFixture::TearDown();
    NpcBoss8::_frame_shadow.reset();
    NpcBoss8::_frame_center.reset();
    NpcBoss8::_frame_boss = {};
    NpcBoss8::_frame_side = {};
    NpcBoss8::_frame_blocker.reset();
    NpcBoss8::_frame_empty.reset();
    NpcBoss8::_frame_hp_bar.reset();
    NpcBoss8::_frame_hp_back.reset();
    NpcBoss8::_anim_light_ball.reset();
    NpcBoss8::_anim_light_line.reset();
    NpcBoss8::_anim_boom.reset();
    NpcBoss8Item::_anim_boom.reset();
    NpcBoss8Rocket::_frame_body.reset();
    NpcBoss8Rocket::_anim_boom.reset();
    NpcBoss19::_frame_shadow.reset();
    NpcBoss19::_frame_center.reset();
    NpcBoss19::_frame_main_gun.reset();
    NpcBoss19::_frame_boss = {};
    NpcBoss19::_frame_door = {};
    NpcBoss19::_frame_side = {};
    NpcBoss19::_frame_gun = {};
    NpcBoss19::_frame_no_use = {};
    NpcBoss19::_frame_hp_bar.reset();
    NpcBoss19::_frame_hp_back.reset();
    NpcBoss19::_fire_effect.reset();
    NpcBoss19::_anim_boom.reset();
    NpcBoss19Item::_anim_boom.reset();
    NpcBoss19Rocket::_frame_body.reset();
    NpcBoss19Rocket::_anim_boom.reset();
    NpcBoss19Bullet::_frame_body.reset();
    NpcBoss19Bullet::_anim_boom.reset();
    NpcBoss19Smoke::smokeFrame.reset();
    NpcBoss10::_frame_body.reset();
    NpcBoss10::_frame_head.reset();
    NpcBoss10::_frame_mouth.reset();
    NpcBoss10::_frame_dead.reset();
    NpcBoss10::_frame_item = {};
    NpcBoss10::_frame_hp_bar.reset();
    NpcBoss10::_frame_hp_back.reset();
    NpcBoss10::_anim_boom.reset();
    NpcBoss10Item::_anim_frames = {};
    NpcBoss10Item::_anim_boom.reset();
}

// The pairs and weapon factors go to create as pointers into a. When the caller leaves a out, that
// struct is a temporary which lives to the end of the caller's full expression, so the pointers
// hold during the call.
NpcBoss8* SpriteBossFixture::boss8(float x, float y, const GuardedArgs& a) {
    return place(NpcBoss8::create(a.hp, a.damage, a.speed, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                  &a.attackType0, &a.attackType1, &a.attackType2, a.blockerHp, &a.blockerWeapon,
                                  a.sideHp, &a.sideWeapon, a.rocketHp, &a.rocketWeapon, a.rocketDamage),
                 x, y);
}

// x is fixed at 320; the height is the one coordinate a test can choose.
NpcBoss19* SpriteBossFixture::boss19(const GuardedArgs& a, float y) {
    return place(NpcBoss19::create(a.hp, a.damage, a.speed, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                   &a.attackType0, &a.attackType1, &a.attackType2, a.blockerHp, &a.blockerWeapon,
                                   a.sideHp, &a.sideWeapon, a.rocketHp, &a.rocketWeapon, a.rocketDamage),
                 320, y);
}

NpcBoss10* SpriteBossFixture::boss10(float x, float y, const Boss10Args& a) {
    return place(NpcBoss10::create(a.hp, a.damage, a.childDamage, a.speed, &a.actionTime0, &a.actionTime1,
                                   &a.actionTime2, &a.attackType0, &a.attackType1, &a.attackType2, a.childHp,
                                   &a.childWeapon, a.hitSpeed),
                 x, y);
}

void SpriteBossFixture::expectLevelBosses(const std::vector<LevelCase>& cases) {
    EnemyWave::setWorldNode(world);
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.level);
        EnemyWave::loadWave(c.level, BattleWave::options);
        ASSERT_FALSE(EnemyWave::currentBattleList.empty());
        // back() is allowed here because the ASSERT above has ruled out an empty list.
        EnemyWave* wave = c.wave ? c.wave() : EnemyWave::currentBattleList.back();
        ASSERT_NE(wave, nullptr);
        NPC* npc = wave->createNpc();
        ASSERT_NE(npc, nullptr);
        world->addChild(npc);
        c.check(wave, npc);
        // Wave and children are cleared after each case, so the next level starts with an empty
        // field.
        EnemyWave::clearWave();
        world->removeAllChildren();
    }
    EnemyWave::setWorldNode(nullptr);
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
}

void SpriteBossFixture::expectFrameBoxes(const std::vector<FrameBox>& frames) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const FrameBox& c : frames) {
        SCOPED_TRACE(c.name);
        engine::SpriteFrame* frame = cache->findSpriteFrame(c.name);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getOriginalSize(), c.picture);
        EXPECT_EQ(frame->getRect().size, c.box);
        // The corner can be read from a sprite built on the frame, not from the frame itself; the
        // RefPtr keeps that sprite alive for the check.
        engine::RefPtr<engine::Sprite> sprite(engine::Sprite::createWithSpriteFrame(frame));
        EXPECT_EQ(sprite->getOffsetPosition(), c.corner);
    }
}

// The hit views are published before the test, and the registry lock is held for the whole walk.
// Where boxes overlap, the enemy that stands earlier in LivingNPCs wins, so the result depends on
// the order of registration.
NPC* SpriteBossFixture::firstHit(float x, float y) {
    NPC::publishHitViews();
    NPC::RegistryLock lock;
    for (NPC* npc : NPC::LivingNPCs)
        if (npc->checkBullethit(engine::Vec2(x, y))) return npc;
    return nullptr;
}

}  // namespace boss_test
