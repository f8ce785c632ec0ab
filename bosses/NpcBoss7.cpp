/*
 * Runs a boss along a closed path whose position is computed afresh from the logic clock at every
 * step, while the centre of that path sinks to a stand height. preloadStyles fills the static art
 * and skeletons that init then reads by skin, so it belongs before create. activeMotion installs
 * motionStep, which moves the boss and decides when doAttack launches a rocket. Two triggers feed
 * doAttack: a clock-bound volley time and a random delay drawn for the current health phase.
 */
#include "bosses/NpcBoss7.h"

#include <cmath>
#include <new>
#include <string>

#include "app/LogicTimer.h"
#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss7Rocket.h"
#include "data/EnemyInfo.h"
#include "engine/AnimationCache.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr int kScoreRow = 92070;
constexpr int kFirstId = 92071;
constexpr float kStartCentreY = 1280;
constexpr float kCentreX = 320;
constexpr float kRadius = 160;
constexpr float kRocketSpeed = 200;

BossSkeleton skinSkeleton(size_t skin) {
    return {NpcBoss7::_atlas[skin], NpcBoss7::_attachmentLoader[skin], NpcBoss7::_skeletonData[skin],
            NpcBoss7::_stateData[skin]};
}

}  // namespace

int NpcBoss7::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss7::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss7::_frame_hp_bar;
// These are raw pointers, unlike the RefPtr frames above, so their references have to be given
// back by hand in removeStyles.
std::array<engine::SkeletonAtlas*, NpcBoss7::kSkins> NpcBoss7::_atlas{};
std::array<engine::SkeletonAttachmentLoader*, NpcBoss7::kSkins> NpcBoss7::_attachmentLoader{};
std::array<engine::SkeletonData*, NpcBoss7::kSkins> NpcBoss7::_skeletonData{};
std::array<engine::SkeletonStateData*, NpcBoss7::kSkins> NpcBoss7::_stateData{};

const SkeletalBoss::Values NpcBoss7::values = [] {
    Values v;
    v.hitRadius = 0;
    v.enemyId = kFirstId;  // the skin's is set at init
    v.coinCount = 30;
    v.barY = 160;
    v.boxHeight = 192;
    v.boxHalfWidth = 70;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "yidong";
    v.barShownInDeath = true;
    return v;
}();

NpcBoss7* NpcBoss7::create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                           const Pair* actionTime1, const Pair* actionTime2, float childHp, const Factors* childWeapon,
                           float standY) {
    auto* npc = new (std::nothrow) NpcBoss7;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, skin, actionTime0, actionTime1, actionTime2,
                                                      childHp, childWeapon, standY));
}

void NpcBoss7::preloadStyles() {
    // Slot 0 stands for all four skins: while any of its pointers is set, the whole preload is
    // skipped, score and frames included.
    if (_atlas[0] || _attachmentLoader[0] || _skeletonData[0] || _stateData[0]) return;
    bossScore = EnemyInfo::getInfoById(kScoreRow).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (size_t i = 0; i < NpcBoss7Rocket::_frame_body.size(); ++i)
        NpcBoss7Rocket::_frame_body[i] = cache->getSpriteFrameByName("boss7_bullet_" + std::to_string(i) + ".png");
    NpcBoss7Rocket::_anim_boom = engine::AnimationCache::getInstance()->getAnimation("weapon_boom_boss_effect_0");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    for (size_t skin = 0; skin < kSkins; ++skin) {
        // Upper-case names for the even skins, lower-case for the odd ones.
        const std::string base = std::string(skin % 2 == 0 ? "Textures/Spines/BOSS_7_" : "Textures/Spines/boss_7_") +
                                 std::to_string(skin + 1);
        skinSkeleton(skin).load(base + ".atlas", base + ".json", 1.f);
    }
}

void NpcBoss7::removeStyles() {
    for (size_t skin = 0; skin < kSkins; ++skin) skinSkeleton(skin).release();
}

bool NpcBoss7::init(float hp_, float damage_, float speed, int skin_, const Pair* actionTime0, const Pair* actionTime1,
                    const Pair* actionTime2, float childHp_, const Factors* childWeapon, float standY_) {
    // This has to come before skin is used as an index: a negative value would turn into a huge
    // size_t below.
    if (skin_ < 0 || skin_ >= kSkins) {
        engine::logError("NpcBoss7", "no skin " + std::to_string(skin_) + "; the boss is left out");
        return false;
    }
    skin = skin_;
    standY = standY_;
    childWeaponFactors = childWeapon ? *childWeapon : Factors{1.f, 1.f, 1.f, 1.f};
    childHp = childHp_;
    nextVolleyTime = 0;
    const size_t s = static_cast<size_t>(skin);
    const ClassData data{_skeletonData[s], _stateData[s], _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    if (!initBoss(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, nullptr)) return false;
    enemyId = kFirstId + skin;
    velocity = engine::Vec2();
    centreY = kStartCentreY;
    const float now = LogicTimer::currentLogic;
    // The first volley is the next multiple of the period strictly after now: at 10 s, floor(10 /
    // 6.283) is 1, so it falls at 2 periods, about 12.57 s.
    nextVolleyTime = (std::floor(now / kVolleyPeriod) + 1) * kVolleyPeriod;
    return true;
}

float NpcBoss7::nextDelay() {
    float delay = drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
    if (delay < nextVolleyTime && static_cast<double>(delay) > static_cast<double>(nextVolleyTime) - 1.0)
        delay = nextVolleyTime - 1;
    return delay;
}

void NpcBoss7::activeMotion() {
    stepFunc = static_cast<StepFunc>(&NpcBoss7::motionStep);
    actionDelay = nextDelay();
    stateTimer = 0;
}

void NpcBoss7::motionStep(float dt) {
    stateTimer += dt;
    // The last sinking step may carry the centre below standY; the next step then puts it exactly
    // on the line.
    if (centreY > standY)
        centreY -= moveSpeed * dt;
    else
        centreY = standY;
    const float t = LogicTimer::currentLogic;
    // The volley time advances by one period instead of restarting from now, so volleys stay on
    // the multiples. setPositionX comes before doAttack because the rocket starts at the boss's
    // current position. Clearing stateTimer keeps the random branch below from firing a second
    // rocket in the same step, as long as actionDelay is not negative.
    if (nextVolleyTime < t) {
        setPositionX(kCentreX);
        nextVolleyTime += kVolleyPeriod;
        stateTimer = 0;
        doAttack();
    }
    if (stateTimer > actionDelay) {
        stateTimer = 0;
        actionDelay = nextDelay();
        doAttack();
    }
    // x swings once in 4 pi seconds. With d 1, y swings twice in that time, giving the eight; with
    // d 2 both take equally long, giving the circle. At t = pi, skin 0 is at (480, centreY + 160)
    // and skin 2 at (480, centreY). Odd skins get a negative radius and run the mirrored path.
    const float a = skin % 2 == 0 ? kRadius : -kRadius;
    const float d = skin < 2 ? 1.f : 2.f;
    const float x = kCentreX + a * std::sin(0.5f * t);
    setPosition(x, centreY - a * std::cos(t / d));
}

void NpcBoss7::doAttack() {
    if (skeleton) {
        skeleton->setAnimation(0, "gongji", false);
        skeleton->queueAnimation(0, "yidong", true);
    }
    engine::Node* parent = getParent();
    if (!parent) return;
    NpcBoss7Rocket* rocket = NpcBoss7Rocket::create(childHp, attackDamage, kRocketSpeed, skin);
    if (!rocket) return;
    rocket->weaponFactors = childWeaponFactors;
    rocket->setPosition(getPosition());
    parent->addChild(rocket, getLocalZOrder());
}
