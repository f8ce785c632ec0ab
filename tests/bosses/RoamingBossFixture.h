#pragma once
// The boss field (BossFixture) with bosses 5, 6 and 17 loaded from the
// built package in strict mode as well (their rows, the brood's skeleton,
// the eye-ball, bullet, puff and cloud frames, the boss blast), the world
// as the battle world that shakes, and helpers to make the three bosses
// with level-like values.

#include <string>
#include <vector>

#include "BossFixture.h"
#include "bosses/Boss17Smoke.h"
#include "bosses/NpcBoss17.h"
#include "bosses/NpcBoss17Bullet.h"
#include "bosses/NpcBoss17RSmoke.h"
#include "bosses/NpcBoss5.h"
#include "bosses/NpcBoss5Child.h"
#include "bosses/NpcBoss6.h"
#include "bosses/NpcBoss6Egg.h"

namespace boss_test {

// "point" of the rows of bosses 5, 6 and 17.
constexpr int kBoss5Point = 1500, kBoss6Point = 1600, kBoss17Point = 2700;

class RoamingBossFixture : public BossFixture {
protected:
    using Pair = SkeletalBoss::Pair;
    using Factors = std::array<float, 4>;

    void SetUp() override;
    void TearDown() override;

    // Loads the three classes' art again (after releasing it).
    static void preloadRoamingBosses();
    static void removeRoamingBosses();
    // The rocket launcher's effects (the boss blast), then the three classes' art.
    static void preloadArt();

    struct Boss5Args {
        float hp = 1000, damage = 25, speed = 0, childHp = 30;
        Pair actionTime{100000, 100000};
        Pair attackType{0, 0};  // every action is a brood
        int childNumber = 3;
        float childSpeed = 100, childDamage = 4, blockDamage = 200;
    };
    struct Boss6Args {
        float hp = 1000, damage = 30, speed = 0, childHp = 20, childDamage = 3;
        Factors childWeapon{0.5f, 0.6f, 0.7f, 0.8f};
        Pair attackTime{100000, 100000};
        Pair defenceTime{100000, 100000};
    };
    struct Boss17Args {
        float hp = 1000, damage = 6, speed = 0;
        Pair actionTime{0, 0};  // decides nothing
        std::array<float, 3> shotIntervals{100, 100, 100};
        float childHp = 15;
        Factors childWeapon{0.5f, 0.6f, 0.7f, 0.8f};
    };
    NpcBoss5* boss5(float x, float y, const Boss5Args& a);
    NpcBoss5* boss5(float x, float y) { return boss5(x, y, Boss5Args()); }
    NpcBoss6* boss6(float x, float y, const Boss6Args& a);
    NpcBoss6* boss6(float x, float y) { return boss6(x, y, Boss6Args()); }
    NpcBoss17* boss17(float x, float y, const Boss17Args& a);
    NpcBoss17* boss17(float x, float y) { return boss17(x, y, Boss17Args()); }

};

}  // namespace boss_test
