#pragma once
// The boss field (BossFixture) with bosses 16, 20 and 18 loaded from the
// built package in strict mode as well: their rows, the big walker's death
// (the flyers' break-up), the machine gun's and the shotgun's effects (boss
// 18's bullet blast and muzzle flash), the flyer, bullet and bar frames and
// the skeletons; the world as the battle world that shakes, and helpers to
// make the three bosses with level-like values.

#include <array>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "bosses/NpcBoss16.h"
#include "bosses/NpcBoss16Bullet.h"
#include "bosses/NpcBoss16Fly.h"
#include "bosses/NpcBoss18.h"
#include "bosses/NpcBoss18Bullet.h"
#include "bosses/NpcBoss20.h"
#include "bosses/NpcBoss20Fly.h"

namespace boss_test {

// "point" of the rows of bosses 16, 18 and 20.
constexpr int kBoss16Point = 2600, kBoss18Point = 2800, kBoss20Point = 3000;

class RangedBossFixture : public BossFixture {
protected:
    using Pair = SkeletalBoss::Pair;
    using Factors = std::array<float, 4>;

    void SetUp() override;
    void TearDown() override;

    // Loads the three classes' art again (after releasing it).
    static void preloadRangedBosses();
    static void removeRangedBosses();
    // The walkers' and guns' effects the classes take from the cache, then their art.
    static void preloadArt();

    struct Boss16Args {
        float hp = 1000, damage = 5, speed = 0;
        Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
        NpcBoss16::Intervals shotIntervals{100, 100, 100};
        float childHp = 20, childSpeed = 300;
        Factors childWeapon{0.5f, 0.6f, 0.7f, 0.8f};
        float childDamage = 3;
        int childNumber = 3;
        float healHp = 200;  // boss 20's
    };
    struct Boss18Args {
        float hp = 1000, damage = 4, speed = 0;
        int skin = 0;
        Pair actionTime{100000, 100000};
        std::array<NpcBoss18::Intervals, 3> shotIntervals{
            {{100, 100}, {100, 100}, {100, 100}}};
    };
    NpcBoss16* boss16(float x, float y, const Boss16Args& a);
    NpcBoss16* boss16(float x, float y) { return boss16(x, y, Boss16Args()); }
    NpcBoss20* boss20(float x, float y, const Boss16Args& a);
    NpcBoss20* boss20(float x, float y) { return boss20(x, y, Boss16Args()); }
    NpcBoss18* boss18(float x, float y, const Boss18Args& a);
    NpcBoss18* boss18(float x, float y) { return boss18(x, y, Boss18Args()); }

    float hpLost() const { return BattleRunningData::data.maxHp - BattleRunningData::data.hp; }
    // Frames until the step is that one, at most limit; the seconds they took.
    float secondsUntilStep(NPC* npc, NPC::StepFunc step, int limit);
};

}  // namespace boss_test
