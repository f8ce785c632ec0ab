/*
 * Runs a wandering boss that fires volleys of three bullets while clouds drift around it.
 * wanderActs drives both, each on its own due time on the battle clock: nextShotTime starts anew
 * with each activeMotion, while nextCloudTime is set once in init and runs on. The health phase
 * picks the volley interval each time a volley is scheduled. preloadStyles has to run before
 * create, as init hands the static skeleton and bar frames to the base.
 */
#include "bosses/NpcBoss17.h"

#include <cmath>
#include <new>
#include <string>

#include "bosses/Boss17Smoke.h"
#include "bosses/BossSkeleton.h"
#include "bosses/BossWander.h"
#include "bosses/NpcBoss17Bullet.h"
#include "data/EnemyInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kFirstCloud = 0.0333f;  // s after creation
constexpr float kCloudEvery = 0.05f;    // s on the battle clock
constexpr float kCloudSweep = 320;      // px over a cloud's life
constexpr int kCloudHeight = 240;       // px either side of the boss
constexpr float kDepthTop = 1137;
constexpr float kBulletAbove = 64;      // px above the boss, and as much further back
// One bullet per entry, spread evenly around a full turn.
constexpr float kBulletAngles[] = {0, 120, 240};

BossSkeleton classSkeleton() {
    return {NpcBoss17::_atlas, NpcBoss17::_attachmentLoader, NpcBoss17::_skeletonData, NpcBoss17::_stateData};
}

}  // namespace

int NpcBoss17::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss17::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss17::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss17::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss17::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss17::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss17::_stateData = nullptr;
engine::RefPtr<engine::SpriteFrame> NpcBoss17::_frame_smoke;
engine::RefPtr<engine::SpriteFrame> NpcBoss17::smokeFrame;

const SkeletalBoss::Values NpcBoss17::values = [] {
    Values v;
    v.hitRadius = 20;
    v.enemyId = 92170;
    v.coinCount = 50;
    v.barY = 192;
    v.boxBottom = 64;
    v.boxHeight = 160;
    v.boxHalfWidth = 36;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "yidong";
    return v;
}();

NpcBoss17* NpcBoss17::create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, float shotInterval0,
                             float shotInterval1, float shotInterval2, float childHp, const Factors* childWeapon) {
    auto* npc = new (std::nothrow) NpcBoss17;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, skin, actionTime0, actionTime1, actionTime2,
                                                      shotInterval0, shotInterval1, shotInterval2, childHp,
                                                      childWeapon));
}

void NpcBoss17::preloadStyles() {
    // While the skeleton is loaded the whole method is skipped, including the frames and effect it
    // fills in for the bullets.
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    NpcBoss17Bullet::_anim_boom = cachedAnimation("weapon_boom_boss_effect_0");
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    NpcBoss17Bullet::_frame_body = cache->getSpriteFrameByName("boss_sb_eye_ball.png");
    smokeFrame = cache->getSpriteFrameByName("bullet_b_smoke.png");
    _frame_smoke = cache->getSpriteFrameByName("boss17_world_smoke.png");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/BOSS_17.atlas", "Textures/Spines/BOSS_17.json", 1.f);
}

void NpcBoss17::removeStyles() { classSkeleton().release(); }

bool NpcBoss17::init(float hp_, float damage_, float speed, int, const Pair* actionTime0, const Pair* actionTime1,
                     const Pair* actionTime2, float shotInterval0, float shotInterval1, float shotInterval2,
                     float childHp_, const Factors* childWeapon) {
    childHp = childHp_;
    if (childWeapon) childWeaponFactors = *childWeapon;
    // The first wander reads them.
    shotIntervals = {shotInterval0, shotInterval1, shotInterval2};
    // Set here and not in activeMotion, so a new wander does not disturb the rhythm of the clouds.
    nextCloudTime = LogicTimer::currentS + kFirstCloud;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initBoss(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, nullptr);
}

// --- the wander -----------------------------------------------------------------

void NpcBoss17::activeMotion() {
    // Installs the base's step directly instead of calling the base's activeMotion, so everything
    // a wander needs must be set in this method.
    stepFunc = static_cast<StepFunc>(&SkeletalBoss::motionStep);
    // Whole hundredths of a second from 0 to 3: a draw of 150 gives 1.5 s until the turn.
    turnInterval = static_cast<float>(engine::Random::randomInt(0, 300)) * 0.01f;
    turnTimer = 0;
    setTrack0({"jieshugongji"}, "yidong", true);
    nextShotTime = LogicTimer::currentS + shotInterval();
}

// An unusable interval comes back infinite. Once added to nextShotTime it silences the boss until
// activeMotion runs again, whatever the health phase does meanwhile.
float NpcBoss17::shotInterval() const {
    return boss_wander::usableInterval(shotIntervals[static_cast<size_t>(hpPhase())]);
}

// Does not call the base's version, so the change to a next action made there does not take place
// and the boss goes on wandering.
void NpcBoss17::wanderActs(float) {
    smokeStep();
    if (nextShotTime < LogicTimer::currentS) volley();
}

void NpcBoss17::volley() {
    engine::Node* parent = getParent();
    if (!parent) engine::logWarning(kTag, "boss 17 fires no volley: the boss is off the field");
    for (const float angle : kBulletAngles) {
        // Without a parent the loop ends at once, but the schedule below still moves on, so the
        // warning comes once per missed volley and not in every frame.
        if (!parent) break;
        NpcBoss17Bullet* bullet = NpcBoss17Bullet::create(childHp, attackDamage, getPosition(), angle);
        if (!bullet) {
            engine::logWarning(kTag, "boss 17 fires one bullet less: it could not be made");
            // A bullet that fails costs only itself; the other angles are still tried.
            continue;
        }
        bullet->weaponFactors = childWeaponFactors;
        bullet->setPosition(getPositionX(), getPositionY() + kBulletAbove);
        // The bullet starts 64 px higher and 64 lower in z, in keeping with the clouds' rule that
        // what stands higher on the field is drawn further back.
        parent->addChild(bullet, getLocalZOrder() - static_cast<int>(kBulletAbove));
    }
    nextShotTime += shotInterval();
}

// --- the clouds -----------------------------------------------------------------

void NpcBoss17::smokeStep() {
    if (!(nextCloudTime < LogicTimer::currentS)) return;
    // Moved on before the parent is checked, so time spent off the field leaves no backlog of
    // clouds. Each call makes one pair at most.
    nextCloudTime += kCloudEvery;
    engine::Node* parent = getParent();
    if (!parent) return;
    const float x = getPositionX();
    const float lifeA = static_cast<float>(engine::Random::randomInt(1000, 2000)) / 1000.f;
    // The speed is the sweep divided by the life, so each cloud covers 320 px however long it
    // lasts: a life of 1.6 s gives 200 px/s. Starting up to 320 px to the left, it ends level with
    // the boss's present x or beyond it.
    cloud(*parent, lifeA, kCloudSweep / lifeA, x + static_cast<float>(engine::Random::randomInt(-320, 0)));
    const float lifeB = static_cast<float>(engine::Random::randomInt(1000, 3000)) / 1000.f;
    // The mirror image, from the right with a negative speed. Its life may reach 3 s, so it can be
    // slower: 2.5 s gives -128 px/s.
    cloud(*parent, lifeB, -kCloudSweep / lifeB, x + static_cast<float>(engine::Random::randomInt(0, 320)));
}

void NpcBoss17::cloud(engine::Node& parent, float lifeSpan, float driftSpeed, float x) {
    Boss17Smoke* smoke = Boss17Smoke::create(_frame_smoke.get(), lifeSpan, driftSpeed);
    if (!smoke) return;  // no cloud frame: no cloud
    // Random flips give four looks to the single cloud frame.
    smoke->setFlippedX(engine::Random::randomInt(0, 1) == 1);
    smoke->setFlippedY(engine::Random::randomInt(0, 1) == 1);
    // Cut to a whole number so that the position and the z below come from the same value.
    const float y = std::trunc(getPositionY() + static_cast<float>(engine::Random::randomInt(-kCloudHeight, kCloudHeight)));
    smoke->setPosition(x, y);
    // A lower cloud is drawn further in front: y 500 gives z 637, y 900 gives 237.
    parent.addChild(smoke, static_cast<int>(kDepthTop - y));
}
