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
    static void preloadArt() { preloadCentreBosses(); }

    // The animations track 0 of a skeleton plays, one entry per change,
    // over n frames.
    std::vector<std::string> playedOver(engine::SkeletonNode* skeleton, int n);
};

}  // namespace boss_test
