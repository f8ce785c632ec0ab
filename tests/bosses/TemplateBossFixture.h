#pragma once
// The sprite boss field (SpriteBossFixture) with the template's bosses 11,
// 21, 14 and 15 loaded from the built package in strict mode as well (their
// rows, frames and the weapons' flashes and blasts they take), helpers to
// make them and to follow what they fire.

#include <array>
#include <vector>

#include "SpriteBossFixture.h"
#include "bosses/NpcBoss11.h"
#include "bosses/NpcBoss11Bullet.h"
#include "bosses/NpcBoss11Fly.h"
#include "bosses/NpcBoss14.h"
#include "bosses/NpcBoss14Bullet.h"
#include "bosses/NpcBoss15.h"
#include "bosses/NpcBoss15Rocket.h"
#include "bosses/NpcBoss15Smoke.h"
#include "bosses/NpcBoss21.h"
#include "bosses/NpcBoss21Bullet.h"
#include "bosses/NpcBoss21Fly.h"
#include "engine/Ref.h"

namespace boss_test {

constexpr int kBoss11Point = 11000, kBoss21Point = 21000, kBoss14Point = 14000, kBoss15Point = 15000;

// Boss 11's and 21's arguments: pauses far off unless a test sets them.
struct FortressArgs {
    float hp = 1000, damage = 6, speed = 0;
    SkeletalBoss::Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    float childHp = 50, childDamage = 2;
    std::array<float, 4> childWeapon{1.f, 1.f, 1.f, 1.f};
    SkeletalBoss::Pair childActionTime{100000, 100000};
};
struct BallArgs {
    float hp = 100, damage = 4, speed = 0;
    int size = 2;
    SkeletalBoss::Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
};
struct TankArgs {
    float hp = 1000, damage = 3, speed = 0;
    SkeletalBoss::Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    // Seconds between rockets outside the arm attack and during it.
    std::array<float, 2> shootSpeed0{100, 100}, shootSpeed1{100, 100}, shootSpeed2{100, 100};
};

class TemplateBossFixture : public SpriteBossFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // The effects and the art of the sprite-built bosses, then of these four.
    static void preloadArt();

    NpcBoss11* boss11(float x, float y, const FortressArgs& a = FortressArgs());
    NpcBoss21* boss21(float x, float y, const FortressArgs& a = FortressArgs());
    NpcBoss14* ball(float x, float y, const BallArgs& a = BallArgs());
    NpcBoss15* tank(float x, float y, const TankArgs& a = TankArgs());

    // Kills by a hit of the player's gun.
    static void kill(NPC* npc) {
        npc->hitKind = 0;
        npc->getHits(npc->hp + 1, 1);
    }
    // The world's children of type T not in `seen`, which they join (held,
    // so a new one is never taken for a gone one).
    template <class T>
    std::vector<T*> fresh(std::vector<engine::RefPtr<T>>* seen) const {
        std::vector<T*> found;
        for (T* t : onWorld<T>()) {
            bool old = false;
            for (const auto& s : *seen) old = old || s.get() == t;
            if (!old) {
                found.push_back(t);
                seen->emplace_back(t);
            }
        }
        return found;
    }
};

}  // namespace boss_test
