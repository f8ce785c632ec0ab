/*
 * Puts boss 13's own art and two overridden hooks onto the boss 9 behaviour. init hands the
 * class's skeleton, bar frames and score to initNinja, so preloadStyles has to come first. From
 * then on throwVolley supplies the knives, and afterHit decides whether a hit splits the boss or a
 * death leaves a boss 9.
 */
#include "bosses/NpcBoss13.h"

#include <new>

#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss13Knife.h"
#include "data/EnemyInfo.h"
#include "engine/AnimationCache.h"
#include "engine/SpriteFrameCache.h"

namespace {

// Added to the boss that split, which stays in play, these make three.
constexpr int kCopies = 2;

BossSkeleton classSkeleton() {
    return {NpcBoss13::_atlas, NpcBoss13::_attachmentLoader, NpcBoss13::_skeletonData, NpcBoss13::_stateData};
}

}  // namespace

int NpcBoss13::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss13::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss13::_frame_hp_bar;
engine::SkeletonAtlas* NpcBoss13::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss13::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss13::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss13::_stateData = nullptr;

const SkeletalBoss::Values NpcBoss13::values = ninjaValues(92130);

NpcBoss13* NpcBoss13::create(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, float childHp, float blockDamage,
                             const Factors* childWeapon, const Pair* attackType, bool split) {
    auto* npc = new (std::nothrow) NpcBoss13;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, childDamage, speed, actionTime0, actionTime1,
                                                      actionTime2, childHp, blockDamage, childWeapon, attackType,
                                                      split));
}

void NpcBoss13::preloadStyles() {
    NpcBoss9::preloadStyles();
    // The skeleton is loaded last, so finding it loaded means the score and frames below were
    // fetched too.
    if (classSkeleton().loaded()) return;
    bossScore = EnemyInfo::getInfoById(values.enemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    NpcBoss13Knife::_frame_body = cache->getSpriteFrameByName("boss_ninja_knife_1.png");
    NpcBoss13Knife::_anim_boom = engine::AnimationCache::getInstance()->getAnimation("weapon_boom_boss_effect_0");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    classSkeleton().load("Textures/Spines/boss_13.atlas", "Textures/Spines/boss_13.json", 1.f);
}

void NpcBoss13::removeStyles() {
    NpcBoss9::removeStyles();
    classSkeleton().release();
}

bool NpcBoss13::init(float hp_, float damage_, float childDamage_, float speed, const Pair* actionTime0,
                     const Pair* actionTime1, const Pair* actionTime2, float childHp_, float blockDamage_,
                     const Factors* childWeapon, const Pair* attackType_, bool split) {
    copySpawned = false;
    const ClassData data{_skeletonData, _stateData, _frame_hp_back.get(), _frame_hp_bar.get(), bossScore};
    return initNinja(values, data, hp_, damage_, childDamage_, speed, actionTime0, actionTime1, actionTime2, childHp_,
                     blockDamage_, childWeapon, attackType_, split);
}

void NpcBoss13::throwVolley() {
    if (!getParent()) return;
    // All three knives get the boss's x at the throw as the centre of their sway, so a boss that
    // moves on does not drag them along.
    for (float offset : kSwayOffsets)
        placeBeside(NpcBoss13Knife::create(childHp, childDamage, kKnifeSpeed, offset, getPositionX()),
                    childWeaponFactors);
}

// While splitPending is set, the part that leaves a boss 9 is not reached, even if the hit took
// the last hit points. Copies are made with split false, so their hits go on to that second part.
void NpcBoss13::afterHit() {
    if (splitPending) {
        if (!splitNow()) return;
        // A copy gets pair 0 for all three of its action times, whatever the splitting boss was
        // given for the others.
        const Pair* first = &phaseActionTimes[0];
        for (int i = 0; i < kCopies; ++i) {
            if (!getParent()) return;
            // hp is read after splitNow, so each copy starts with the hit points the boss holds
            // once it has split.
            placeBeside(NpcBoss13::create(hp, attackDamage, childDamage, moveSpeed, first, first, first, childHp,
                                          blockDamage, &childWeaponFactors, &attackType, false),
                        weaponFactors);
        }
        return;
    }
    if (copySpawned || hp > 0) return;
    // Set before the boss 9 is made, so a further hit on the dead boss cannot leave a second one.
    copySpawned = true;
    leaveBoss9(maxHp);
}
