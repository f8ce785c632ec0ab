#pragma once
// The sniper rifle's piercing bullet: it hits every enemy it passes, each
// once, and ends only when it leaves the field (or the stage). Its streak
// trails below its tip and grows to full length in its first 0.25 s.
//
// The worker tests each living enemy at the bullet's position and at the
// position of its previous test (its own position at activation before the
// first), so an enemy between two tests 48 px apart is not missed. What it
// meets goes to `found` unless this bullet met it before; after letting go
// of the registry's lock it hands `found` over to `pending` (guarded by
// hitLock, taken by try-lock at once until had) and to `touched`. The main
// thread takes hitLock once a frame by a single try-lock; when it is busy
// the hits wait for the next frame. All pending enemies of one step share
// one critical roll.
//
// References: every enemy put into `found` is retained twice under the
// registry's lock, one for `pending` (let go by the main thread after its
// hit) and one for `touched` (let go by the destructor), so a new enemy
// made where a freed one stood is never taken for it. Enemies still pending
// when the bullet flies out or leaves are let go undamaged.

#include <mutex>
#include <vector>

#include "weapons/Bullet.h"

class SniperBullet : public Bullet {
public:
    // Null when the allocation failed; the maker's reference is the caller's.
    static SniperBullet* create(engine::SpriteFrame* frame);

    static constexpr float kGrowth = 4;  // scale per second of flight

    engine::Vec2 lastPoint;       // worker only after activation
    std::vector<NPC*> pending;    // under hitLock
    std::vector<NPC*> touched;    // worker only
    std::mutex hitLock;
    std::vector<NPC*> found;      // worker only

    // Worker only, registry locked: npc goes to `found` unless met before.
    void onTouchNpc(NPC* npc);

    void motionLogic(float passS) override;
    void LoopHit() override;
    void LoopHitEnd() override;

protected:
    SniperBullet() = default;
    ~SniperBullet() override;
    void activeStarts() override { lastPoint = getPosition(); }

    // The streak's growth of this step.
    virtual void grow(float passS);
    // Whether a met enemy counts; the super gunners' bullet passes friends.
    virtual bool meets(NPC* npc) const;
    // One try at hitLock: the pending enemies' hits with one roll.
    void applyPending();
    // Sets up a bullet just allocated: anchor at its tip, no length yet.
    static void shapeStreak(SniperBullet* bullet);
};
