/*
 * Adds bosses 16, 20 and 18 to the base boss field, with the walker and gun effects that their
 * classes draw on. The base SetUp runs first and supplies the table, strict cache and world; the
 * rows and art follow, and anything logged while loading fails the test. The make helpers unpack
 * an argument struct into create and hand the result to place, which passes a null through.
 */
#include "RangedBossFixture.h"

#include "battle/BattleRunningData.h"
#include "data/EnemyInfo.h"
#include "enemies/NpcTaller.h"
#include "engine/AnimationCache.h"
#include "support/WeaponArt.h"
#include "weapons/GUN.h"
#include "weapons/MachineGun.h"
#include "weapons/Rocket.h"
#include "weapons/ShotGun.h"

namespace boss_test {

void RangedBossFixture::preloadRangedBosses() {
    removeRangedBosses();
    NpcBoss16::preloadStyles();
    NpcBoss20::preloadStyles();
    NpcBoss18::preloadStyles();
}

void RangedBossFixture::removeRangedBosses() {
    NpcBoss16::removeStyles();
    NpcBoss20::removeStyles();
    NpcBoss18::removeStyles();
}

// The order matters: the three boss classes take these shared effects from the cache, so the
// effects must be there before preloadRangedBosses runs.
void RangedBossFixture::preloadArt() {
    NpcTaller::preloadStyles();  // "zombie_dead_size_0", as at battle load
    GUN::preloadEffects();
    MachineGun::preloadEffects();  // "weapon_bullet_hit_1"
    ShotGun::preloadEffects();     // "fire_s_1"
    preloadRangedBosses();
}

void RangedBossFixture::SetUp() {
    BossFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Ids 21020 to 21024 with points 20 to 24.
    for (int i = 0; i < 5; ++i) addEnemyRow(21020 + i, 20 + i);  // the big walker's styles
    addEnemyRow(92160, kBoss16Point);
    addEnemyRow(92180, kBoss18Point);
    addEnemyRow(92200, kBoss20Point);
    preloadArt();
    for (const std::string& line : log.lines) ADD_FAILURE() << "loading the package: " << line;
    log.clear();
    Rocket::_worldNode = engine::NodeHandle<engine::Node>(world);
}

// Runs even when SetUp stopped early, so each step has to work on art that was not loaded. The
// world handle is cleared first, while the world still stands, and the classes' static frames and
// animations go after the base is down.
void RangedBossFixture::TearDown() {
    Rocket::_worldNode = engine::NodeHandle<engine::Node>();
    holdline_test::dropWeaponArt();
    BossFixture::TearDown();
    removeRangedBosses();
    engine::AnimationCache::destroyInstance();
    NpcTaller::allStyles.clear();
    NpcTaller::_hp_frames = {};
    NpcBoss16::_frame_hp_back.reset();
    NpcBoss16::_frame_hp_bar.reset();
    NpcBoss20::_frame_hp_back.reset();
    NpcBoss20::_frame_hp_bar.reset();
    NpcBoss18::_frame_hp_back.reset();
    NpcBoss18::_frame_hp_bar.reset();
    NpcBoss18::_fire_effect.reset();
    NpcBoss16Fly::_frame_body = {};
    NpcBoss16Fly::_frame_shadow.reset();
    NpcBoss16Fly::_anim_boom.reset();
    NpcBoss20Fly::_frame_body = {};
    NpcBoss20Fly::_frame_shadow.reset();
    NpcBoss20Fly::_anim_boom.reset();
    NpcBoss16Bullet::_frame_body.reset();
    NpcBoss16Bullet::_anim_boom.reset();
    NpcBoss18Bullet::_frame_body.reset();
    NpcBoss18Bullet::_anim_boom.reset();
}

NpcBoss16* RangedBossFixture::boss16(float x, float y, const Boss16Args& a) {
    return place(NpcBoss16::create(a.hp, a.damage, a.speed, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                   &a.shotIntervals, a.childHp, a.childSpeed, &a.childWeapon, a.childDamage,
                                   a.childNumber),
                 x, y);
}

// Shares Boss16Args with boss16; healHp is the one value that only this boss reads.
NpcBoss20* RangedBossFixture::boss20(float x, float y, const Boss16Args& a) {
    return place(NpcBoss20::create(a.hp, a.damage, a.speed, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                   &a.shotIntervals, a.childHp, a.childSpeed, &a.childWeapon, a.childDamage,
                                   a.childNumber, a.healHp),
                 x, y);
}

// One actionTime serves all three phases, while each phase has its own shot intervals.
NpcBoss18* RangedBossFixture::boss18(float x, float y, const Boss18Args& a) {
    return place(NpcBoss18::create(a.hp, a.damage, a.speed, a.skin, &a.actionTime, &a.actionTime, &a.actionTime,
                                   &a.shotIntervals[0], &a.shotIntervals[1], &a.shotIntervals[2]),
                 x, y);
}

// Measures logic time, not wall time. The result of framesUntil is dropped, so when the limit runs
// out this returns the time spent waiting, just as if the step had come; a caller that must tell
// the two apart has to check stepFunc afterwards.
float RangedBossFixture::secondsUntilStep(NPC* npc, NPC::StepFunc step, int limit) {
    const float from = LogicTimer::getCurrentS();
    framesUntil([npc, step] { return npc->stepFunc == step; }, limit);
    return LogicTimer::getCurrentS() - from;
}

}  // namespace boss_test
