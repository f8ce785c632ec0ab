/*
 * Adds bosses 5, 6 and 17 to the base boss field, together with the rocket launcher's blast. SetUp
 * builds on the base field's table, strict cache and world, then adds rows and art and points
 * Rocket at the world; TearDown undoes that link before the base leaves the stage. The make
 * helpers fill the long create calls from small structs, repeating one value where a test needs no
 * difference between phases.
 */
#include "RoamingBossFixture.h"

#include "data/EnemyInfo.h"
#include "engine/AnimationCache.h"
#include "support/WeaponArt.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"

namespace boss_test {

void RoamingBossFixture::preloadRoamingBosses() {
    removeRoamingBosses();
    NpcBoss5::preloadStyles();
    NpcBoss6::preloadStyles();
    NpcBoss17::preloadStyles();
}

void RoamingBossFixture::removeRoamingBosses() {
    NpcBoss5::removeStyles();
    NpcBoss6::removeStyles();
    NpcBoss17::removeStyles();
}

void RoamingBossFixture::preloadArt() {
    RocketGun::preloadEffects();  // the boss blast, as at battle load
    preloadRoamingBosses();
}

void RoamingBossFixture::SetUp() {
    BossFixture::SetUp();
    // The base may have skipped or failed before making the world, and the steps below need it.
    if (IsSkipped() || HasFatalFailure()) return;
    addEnemyRow(92050, kBoss5Point);
    addEnemyRow(92060, kBoss6Point);
    addEnemyRow(92170, kBoss17Point);
    preloadArt();
    // Loading messages become failures here, then the log is emptied so that later checks see only
    // what the test itself logs.
    for (const std::string& line : log.lines) ADD_FAILURE() << "loading the package: " << line;
    log.clear();
    Rocket::_worldNode = engine::NodeHandle<engine::Node>(world);
}

void RoamingBossFixture::TearDown() {
    Rocket::_worldNode = engine::NodeHandle<engine::Node>();
    holdline_test::dropWeaponArt();
    BossFixture::TearDown();
    removeRoamingBosses();
    engine::AnimationCache::destroyInstance();
    NpcBoss5::_frame_hp_back.reset();
    NpcBoss5::_frame_hp_bar.reset();
    NpcBoss6::_frame_hp_back.reset();
    NpcBoss6::_frame_hp_bar.reset();
    NpcBoss17::_frame_hp_back.reset();
    NpcBoss17::_frame_hp_bar.reset();
    NpcBoss17::_frame_smoke.reset();
    NpcBoss17::smokeFrame.reset();
    NpcBoss5Child::_sfBlood.clear();
    NpcBoss5Child::_animBoom.reset();
    NpcBoss6Egg::_feame_shadow.reset();
    NpcBoss6Egg::_feame_ball.reset();
    NpcBoss6Egg::_anim_boom.reset();
    NpcBoss17Bullet::_frame_body.reset();
    NpcBoss17Bullet::_anim_boom.reset();
}

// The same actionTime goes in for all three phases, so a test cannot set them apart through
// Boss5Args.
NpcBoss5* RoamingBossFixture::boss5(float x, float y, const Boss5Args& a) {
    return place(NpcBoss5::create(a.hp, a.damage, a.speed, a.childHp, &a.actionTime, &a.actionTime, &a.actionTime,
                                  &a.attackType, a.childNumber, a.childSpeed, a.childDamage, a.blockDamage),
                 x, y);
}

// attackTime and defenceTime are each passed three times, once a phase. The dash pair and the last
// argument are fixed, so they are equal for every boss made here.
NpcBoss6* RoamingBossFixture::boss6(float x, float y, const Boss6Args& a) {
    const Pair dash{1, 2};
    return place(NpcBoss6::create(a.hp, a.damage, a.speed, a.childHp, a.childDamage, &a.childWeapon, &a.attackTime,
                                  &a.attackTime, &a.attackTime, &a.defenceTime, &a.defenceTime, &a.defenceTime, &dash,
                                  77),
                 x, y);
}

// Unlike the action times, the three shot intervals are passed by value, one for each phase.
NpcBoss17* RoamingBossFixture::boss17(float x, float y, const Boss17Args& a) {
    return place(NpcBoss17::create(a.hp, a.damage, a.speed, 2, &a.actionTime, &a.actionTime, &a.actionTime,
                                   a.shotIntervals[0], a.shotIntervals[1], a.shotIntervals[2], a.childHp,
                                   &a.childWeapon),
                 x, y);
}

}  // namespace boss_test
