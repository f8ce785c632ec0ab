/*
 * Supplies boss 11's code with this boss's numbers, art, escorts and bullets through overridden
 * methods, and adds no behaviour of its own. The static art is filled by preloadStyles and read
 * back through art().
 */
#include "bosses/NpcBoss21.h"

#include <new>

#include "bosses/NpcBoss21Bullet.h"
#include "bosses/NpcBoss21Fly.h"

int NpcBoss21::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss21::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss21::_frame_hp_bar;
engine::RefPtr<engine::SpriteFrame> NpcBoss21::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss21::_frame_dead;
std::array<engine::RefPtr<engine::SpriteFrame>, 2> NpcBoss21::_frame_door;
engine::RefPtr<engine::SpriteFrame> NpcBoss21::_frame_heart;
engine::RefPtr<engine::SpriteFrame> NpcBoss21::_frame_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss21::_frame_gun;
engine::RefPtr<engine::SpriteFrame> NpcBoss21::_frame_shadow;
engine::RefPtr<engine::Animation> NpcBoss21::_fire_effect;
engine::RefPtr<engine::Animation> NpcBoss21::_blood_effect;
engine::RefPtr<engine::Animation> NpcBoss21::_boom_effect;

NpcBoss21* NpcBoss21::create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, float childHp, float childDamage,
                             const Factors* childWeapon, const Pair* childActionTime) {
    auto* npc = new (std::nothrow) NpcBoss21;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, skin, actionTime0, actionTime1, actionTime2,
                                                      childHp, childDamage, childWeapon, childActionTime));
}

// The templates receive only the class types, so they reach the art through the names of the
// static members; renaming one here breaks that match.
void NpcBoss21::preloadStyles() { preloadOf<NpcBoss21, NpcBoss21Fly, NpcBoss21Bullet>("2"); }

const NpcBoss11::Values& NpcBoss21::values() const {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. Fields not set here keep the defaults of Values.
    static const Values boss21 = [] {
        Values v;
        v.enemyId = kEnemyId;
        v.coinCount = 50;
        v.escorts = 8;
        v.twinShots = 21;
        return v;
    }();
    return boss21;
}

NpcBoss11::Art NpcBoss21::art() const { return artOf<NpcBoss21>(); }

NpcBoss11Fly* NpcBoss21::makeEscort(float hp_, float damage_, const Pair* childActionTime, float orbitOffset) {
    // Passes this boss as the owner, which links the escort to the boss it belongs to.
    return NpcBoss21Fly::create(hp_, damage_, childActionTime, orbitOffset, this);
}

// Each bullet has 1 hit point; only its damage comes from the caller.
NpcBoss11Bullet* NpcBoss21::makeBullet(float damage_) const { return NpcBoss21Bullet::create(1, damage_); }
