/*
 * Keeps one set of styles for the class and lets each boss copy what it needs from them in init,
 * so preloadStyles has to run before create. The wander and attack cycle belongs to SkeletalBoss;
 * this class joins it at attackFinished, which starts the next wander and lays an egg. An egg
 * takes its health, damage, speed, kind and hatching time from the boss at that moment and then
 * lives as a child of the boss's parent.
 */
#include "bosses/NpcBoss1.h"

#include <new>
#include <string>

#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss1Egg.h"
#include "data/EnemyInfo.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kEggAbove = 96;  // px above the boss, and as much further back

// Bundles the four skeleton statics anew at each call, so loaded, load and release all address the
// same set.
BossSkeleton classSkeleton() {
    return {NpcBoss1::_atlas, NpcBoss1::_attachmentLoader, NpcBoss1::_skeletonData, NpcBoss1::_stateData};
}

}  // namespace

int NpcBoss1::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss1::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss1::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss1::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss1::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss1::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss1::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss1::values = [] {
    Values v;
    v.hitRadius = 70;
    v.enemyId = 92010;
    v.coinCount = 30;
    v.barY = 160;
    v.boxHeight = 192;
    v.boxHalfWidth = 70;
    v.hurtFlash = 0.1f;
    v.moveAnimation = "yidong";
    v.attackAnimation = "xiadan";
    return v;
}();

NpcBoss1* NpcBoss1::create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                           const Pair* actionTime2, float childHp, float childSpeed, const Factors* childWeapon,
                           const Pair* attackType, const Pair* eggTime) {
    auto* npc = new (std::nothrow) NpcBoss1;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, actionTime0, actionTime1, actionTime2,
                                                      childHp, childSpeed, childWeapon, attackType, eggTime));
}

void NpcBoss1::preloadStyles() {
    NpcBoss1Egg::preloadStyles();
    // A loaded skeleton stands for the whole set: score and bar frames are then left alone too.
    // The egg styles come before this test and are asked for each time.
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/BOSS_1.atlas", "Textures/Spines/BOSS_1.json", 1.f);
}

void NpcBoss1::removeStyles() {
    NpcBoss1Egg::removeStyles();
    classSkeleton().release();
}

bool NpcBoss1::init(float hp_, float damage_, float speed, const Pair* actionTime0, const Pair* actionTime1,
                    const Pair* actionTime2, float childHp_, float childSpeed_, const Factors* childWeapon,
                    const Pair* attackType, const Pair* eggTime_) {
    childHp = childHp_;
    childSpeed = childSpeed_;
    if (childWeapon) childWeaponFactors = *childWeapon;
    if (eggTime_) eggTime = *eggTime_;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initBoss(values, data, hp_, damage_, speed, actionTime0, actionTime1, actionTime2, attackType);
}

// Wandering resumes first, so the cycle goes on even when layEgg gives up.
void NpcBoss1::attackFinished() {
    activeMotion();
    layEgg();
}

void NpcBoss1::layEgg() {
    // Each of the ten slots is equally likely, so a kind that fills three of them comes up in 30%
    // of the draws.
    const int kind = actionTable[static_cast<size_t>(engine::Random::randomInt(0, 9))];
    const float hatch = drawSeconds(eggTime);
    NpcBoss1Egg* egg = NpcBoss1Egg::create(childHp, attackDamage, childSpeed, kind, hatch);
    engine::Node* parent = getParent();
    if (!egg || !parent) {
        engine::logWarning(kTag, std::string("boss 1 lays no egg: ") + (egg ? "the boss is off the field"
                                                                             : "the egg could not be made"));
        return;
    }
    egg->setPosition(getPositionX(), getPositionY() + kEggAbove);
    egg->weaponFactors = childWeaponFactors;
    // The z-order drops by the same 96 as the height rises: a boss at y 700 and z 50 puts its egg
    // at y 796 and z -46.
    parent->addChild(egg, getLocalZOrder() - static_cast<int>(kEggAbove));
}
