/*
 * Alternates a boss between a wander with twin shots and a standing barrage. activeMotion and
 * activeAttack enter the two states, and each rewrites the shared shotInterval and nextShotTime
 * for the current health phase; wanderActs and attackStep then fire through shot whenever the
 * battle clock passes nextShotTime. The barrage returns to the wander by calling activeMotion
 * itself. The art, score and skeleton are statics that preloadStyles fills, so it has to run
 * before the first boss is created.
 */
#include "bosses/NpcBoss18.h"

#include <cmath>
#include <new>

#include "bosses/BossSkeleton.h"
#include "bosses/BossWander.h"
#include "bosses/NpcBoss18Bullet.h"
#include "data/EnemyInfo.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kNearMuzzle = 24, kFarMuzzle = 38;  // px left of the boss
constexpr int kJitterLeft = 14, kJitterDown = 14;  // px
constexpr float kFlashAbove = 47;
constexpr int kShotsInFront = 10;
constexpr float kFirstVolley = 1.0f;  // s into the barrage
constexpr float kBarrageTime = 6.0f;
// An infinite interval gives an infinite due time, which the clock never passes, so no separate
// flag for silence is needed.
const NpcBoss18::Intervals kNoShots{INFINITY, INFINITY};

// Bundles the four static skeleton pointers so that preloadStyles and removeStyles handle them as
// one.
BossSkeleton classSkeleton() {
    return {NpcBoss18::_atlas, NpcBoss18::_attachmentLoader, NpcBoss18::_skeletonData, NpcBoss18::_stateData};
}

}  // namespace

int NpcBoss18::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss18::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss18::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss18::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss18::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss18::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss18::_stateData = nullptr;
engine::RefPtr<engine::Animation> NpcBoss18::_fire_effect;

// Filled by a lambda called on the spot, so the table can be const and still be set field by
// field. preloadStyles looks up the score with the same enemyId.
const SkeletalBoss::Values NpcBoss18::values = [] {
    Values v;
    v.hitRadius = 20;
    v.enemyId = 92180;
    v.coinCount = 50;
    v.barY = 160;
    v.boxBottom = 0;
    v.boxHeight = 128;
    v.boxHalfWidth = 36;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "yidong";
    return v;
}();

NpcBoss18* NpcBoss18::create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, const Intervals* shotIntervals0,
                             const Intervals* shotIntervals1, const Intervals* shotIntervals2) {
    auto* npc = new (std::nothrow) NpcBoss18;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, skin, actionTime0, actionTime1, actionTime2,
                                                      shotIntervals0, shotIntervals1, shotIntervals2));
}

void NpcBoss18::preloadStyles() {
    // The weapons' preload put the two animations in the cache.
    _fire_effect = cachedAnimation("fire_s_1");
    NpcBoss18Bullet::_frame_body = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("bullet_m_blue_0.png");
    NpcBoss18Bullet::_anim_boom = cachedAnimation("weapon_bullet_hit_1");
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    if (classSkeleton().loaded()) return;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/boss_18.atlas", "Textures/Spines/boss_18.json", 1.f);
}

void NpcBoss18::removeStyles() { classSkeleton().release(); }

bool NpcBoss18::init(float hp_, float damage_, float speed, int, const Pair* actionTime0, const Pair* actionTime1,
                     const Pair* actionTime2, const Intervals* shotIntervals0, const Intervals* shotIntervals1,
                     const Intervals* shotIntervals2) {
    // The first wander reads them.
    shotIntervals = {shotIntervals0 ? *shotIntervals0 : kNoShots, shotIntervals1 ? *shotIntervals1 : kNoShots,
                     shotIntervals2 ? *shotIntervals2 : kNoShots};
    // Score, bar frames and skeleton are taken from the statics here; a later preload does not
    // change the data already passed for this boss.
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initBoss(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, nullptr);
}

// --- the wander -----------------------------------------------------------------

void NpcBoss18::activeMotion() {
    SkeletalBoss::activeMotion();
    setTrack0({"jieshugongji"}, "yidong", true);
    // Slot 0 is the wander's interval and slot 1 the barrage's. hpPhase has to stay within 0 to 2,
    // the size of the table.
    shotInterval = boss_wander::usableInterval(shotIntervals[static_cast<size_t>(hpPhase())][0]);
    nextShotTime = LogicTimer::currentS + shotInterval;
}

void NpcBoss18::wanderActs(float dt) {
    // The shot comes before the base step, which may start the barrage and so overwrite
    // nextShotTime and shotInterval; the other way round, a due wander shot could be lost or
    // judged by the barrage's schedule.
    if (nextShotTime < LogicTimer::currentS) {
        if (skeleton) skeleton->setAnimation(1, "gongji1", false);
        const float x = getPositionX(), y = getPositionY();
        shot(x - kNearMuzzle, y);
        shot(x - kFarMuzzle, y);
        // Added to the old due time so the rhythm does not drift: with 0.5 s between shots, one
        // due at 10.0 and fired at 10.03 is followed by one due at 10.5.
        nextShotTime += shotInterval;
    }
    SkeletalBoss::wanderActs(dt);
}

// Flash and bullet are added to the boss's parent, not to the boss, so they do not move along with
// it. Without a parent nothing is fired, and a flash that cannot be made does not hold back the
// bullet.
void NpcBoss18::shot(float x, float y) {
    engine::Node* parent = getParent();
    if (!parent) return;
    const int z = getLocalZOrder() + kShotsInFront;
    if (engine::Sprite* flash = engine::Sprite::create()) {
        flash->setFlippedY(true);
        if (engine::Random::randomInt(0, 1) == 1) flash->setFlippedX(true);
        flash->setPosition(x, y + kFlashAbove);
        // An empty animation stands in for a missing one, so the sequence still reaches RemoveSelf
        // and the flash does not stay behind.
        engine::Animation* fire = _fire_effect ? _fire_effect.get() : engine::Animation::create();
        flash->runAction(engine::Sequence::create(engine::Animate::create(fire), engine::RemoveSelf::create()));
        parent->addChild(flash, z);
    }
    if (NpcBoss18Bullet* bullet = NpcBoss18Bullet::create(1.f, attackDamage)) {
        bullet->setPosition(x, y);
        parent->addChild(bullet, z);
    } else {
        engine::logWarning(kTag, "boss 18 fires one bullet less: it could not be made");
    }
}

// --- the barrage ----------------------------------------------------------------

void NpcBoss18::activeAttack() {
    // Replacing the step function is what makes the boss stand: wanderActs is not reached from
    // attackStep.
    stepFunc = static_cast<StepFunc>(&NpcBoss18::attackStep);
    stateTimer = turnTimer = 0;
    setTrack0({"zhunbeigongji"}, "gongji2", true);
    shotInterval = boss_wander::usableInterval(shotIntervals[static_cast<size_t>(hpPhase())][1]);
    // With no usable interval the barrage fires nothing.
    nextShotTime = std::isfinite(shotInterval) ? LogicTimer::currentS + kFirstVolley : INFINITY;
}

void NpcBoss18::attackStep(float dt) {
    stateTimer += dt;
    // Tested before the volley, so the step that ends the barrage fires none of its own;
    // activeMotion has by then set a new schedule.
    if (stateTimer > kBarrageTime) {
        activeMotion();
        return;
    }
    if (!(nextShotTime < LogicTimer::currentS)) return;
    const float x = getPositionX(), y = getPositionY();
    // Each of the two shots draws its own offset, so they may land close together or even overlap.
    // down is zero or negative, hence the plus sign.
    for (int i = 0; i < 2; ++i) {
        const float left = static_cast<float>(engine::Random::randomInt(0, kJitterLeft));
        const float down = static_cast<float>(engine::Random::randomInt(-kJitterDown, 0));
        shot(x - kNearMuzzle - left, y + down);
    }
    nextShotTime += shotInterval;
}
