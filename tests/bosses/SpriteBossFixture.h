#pragma once
// The boss field (CentreBossFixture) with the sprite-built bosses 8, 19 and
// 10 loaded from the built package in strict mode, after the weapons' effect
// preloads whose blasts, flashes and smoke they take; their rows; helpers
// to make them, to find what the field shows and to test a shot as the
// workers do (the first registered enemy whose test passes takes it).

#include <array>
#include <functional>
#include <vector>

#include "CentreBossFixture.h"
#include "battle/BattleRunningData.h"
#include "bosses/NpcBoss10.h"
#include "bosses/NpcBoss10Item.h"
#include "bosses/NpcBoss19.h"
#include "bosses/NpcBoss19Bullet.h"
#include "bosses/NpcBoss19Item.h"
#include "bosses/NpcBoss19Rocket.h"
#include "bosses/NpcBoss19Smoke.h"
#include "bosses/NpcBoss8.h"
#include "bosses/NpcBoss8Item.h"
#include "bosses/NpcBoss8Rocket.h"
#include "bosses/NpcBoss8Smoke.h"
#include "weapons/Rocket.h"

namespace boss_test {

constexpr int kBoss8Point = 8000, kBoss10Point = 10000, kBoss19Point = 19000;

// The arguments of bosses 8 and 19 (19 ignores speed and the blockers).
struct GuardedArgs {
    float hp = 1000, damage = 40, speed = 0;
    SkeletalBoss::Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    SkeletalBoss::Pair attackType0{5, 0}, attackType1{5, 0}, attackType2{5, 0};
    float blockerHp = 100;
    std::array<float, 4> blockerWeapon{1.f, 1.f, 1.f, 1.f};
    float sideHp = 100;
    std::array<float, 4> sideWeapon{1.f, 1.f, 1.f, 1.f};
    float rocketHp = 10;
    std::array<float, 4> rocketWeapon{1.f, 1.f, 1.f, 1.f};
    float rocketDamage = 5;
};
struct Boss10Args {
    float hp = 1000, damage = 30, childDamage = 7, speed = 100;
    SkeletalBoss::Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    SkeletalBoss::Pair attackType0{5, 0}, attackType1{5, 0}, attackType2{5, 0};
    float childHp = 20;
    std::array<float, 4> childWeapon{1.f, 1.f, 1.f, 1.f};
    float hitSpeed = 150;
};

class SpriteBossFixture : public CentreBossFixture {
protected:
    using Factors = std::array<float, 4>;

    void SetUp() override;
    void TearDown() override;
    // The weapons' effects (the bosses take their blasts, flashes and
    // smoke) and the three classes' art; preloadArt loads the centre
    // bosses' art first, for the pictures.
    static void preloadSpriteBosses();
    static void preloadArt();

    using GuardedArgs = boss_test::GuardedArgs;
    using Boss10Args = boss_test::Boss10Args;

    NpcBoss8* boss8(float x, float y, const GuardedArgs& a = GuardedArgs());
    NpcBoss19* boss19(const GuardedArgs& a = GuardedArgs(), float y = 1140);
    NpcBoss10* boss10(float x, float y, const Boss10Args& a = Boss10Args());

    // Sample levels read as a battle reads them: the level's wave that
    // `wave` picks (none: the last one) makes a boss that passes the check.
    // Nothing logged.
    struct LevelCase {
        const char* level;
        std::function<void(EnemyWave*, NPC*)> check;
        std::function<EnemyWave*()> wave = {};  // empty: the level's last wave
    };
    void expectLevelBosses(const std::vector<LevelCase>& cases);
    // Frames of the package: their picture's size, the box drawn in it and
    // that box's lower-left corner in the picture.
    struct FrameBox {
        const char* name;
        engine::Size picture;
        engine::Vec2 corner;
        engine::Size box;
    };
    static void expectFrameBoxes(const std::vector<FrameBox>& frames);

    // The registered enemy a shot at p hits, as the workers find it; null
    // when none.
    static NPC* firstHit(float x, float y);
    // The blasts without flight on the world.
    std::vector<Rocket*> blasts() const { return onWorld<Rocket>(); }
    static float playerHp() { return BattleRunningData::data.hp; }
};

}  // namespace boss_test
