#pragma once
// The boss field (BossFixture) with bosses 2, 3, 4 and 12 loaded from the
// built package in strict mode as well (their rows, orb, stone and hole
// frames, skeletons), the world as the battle world that shakes, and
// helpers to place enemies and read what the field shows.

#include <string>
#include <vector>

#include "BossFixture.h"
#include "bosses/NpcBoss12.h"
#include "bosses/NpcBoss12Child.h"
#include "bosses/NpcBoss2.h"
#include "bosses/NpcBoss2Child.h"
#include "bosses/NpcBoss3.h"
#include "bosses/NpcBoss3Child.h"
#include "bosses/NpcBoss3ChildStone.h"
#include "bosses/NpcBoss4.h"

namespace boss_test {

// "point" of the rows of bosses 2, 3 and 12.
constexpr int kBoss2Point = 1200, kBoss3Point = 1300, kBoss12Point = 2200;

class CentreBossFixture : public BossFixture {
protected:
    using Pair = SkeletalBoss::Pair;

    void SetUp() override;
    void TearDown() override;

    // Loads the four classes' art again (after releasing it).
    static void preloadCentreBosses();
    static void removeCentreBosses();

    // The enemy at (x, y) on the world at its draw order, published.
    template <class T>
    T* place(T* npc, float x, float y) {
        if (!npc) return nullptr;
        npc->setPosition(x, y);
        world->addChild(npc, NPC::depthOrder(y));
        NPC::publishHitViews();
        return npc;
    }
    // Whether a bullet at p, as the workers test it now, hits the enemy.
    static bool bulletHits(NPC* npc, float x, float y) {
        NPC::publishHitViews();
        NPC::RegistryLock lock;
        return npc->checkBullethit(engine::Vec2(x, y));
    }
    // Takes the world's children of that type off (with cleanup).
    template <class T>
    void removeAll() {
        for (T* t : onWorld<T>()) t->removeFromParentAndCleanup(true);
    }
    // Whether the world runs its shake now.
    bool shaking() const { return world->getNumberOfRunningActions() > 0; }
    // Frames until the world shakes, at most limit; how many ran.
    int framesUntilShake(int limit) {
        return framesUntil([this] { return shaking(); }, limit);
    }
    // A hit of that kind by the player's weapons (automatic: by a gunner or a blast).
    static int hit(NPC* npc, float damage, int kind = 0, bool automatic = false) {
        npc->hitKind = kind;
        return automatic ? npc->getHitsByAI(damage, -1) : npc->getHits(damage, 1);
    }
    // The animations track 0 of a skeleton plays, one entry per change,
    // over n frames.
    std::vector<std::string> playedOver(engine::SkeletonNode* skeleton, int n);
};

}  // namespace boss_test
