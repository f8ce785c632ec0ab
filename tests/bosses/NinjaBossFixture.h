#pragma once
// The boss field (BossFixture) with bosses 9 and 13 loaded from the built
// package in strict mode as well (their rows, skeletons, knife frames and
// the boss blast), the world as the battle world that shakes, and helpers
// that make either boss with level-like values.

#include <array>
#include <string>

#include "BossFixture.h"
#include "bosses/NpcBoss13.h"
#include "bosses/NpcBoss13Knife.h"
#include "bosses/NpcBoss9.h"
#include "bosses/NpcBoss9Knife.h"
#include "engine/SkeletonNode.h"
#include "support/WeaponArt.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"

namespace boss_test {

// "point" of the rows of bosses 9 and 13.
constexpr int kBoss9Point = 1900, kBoss13Point = 2300;

// The values of a boss 9 or 13, as create takes them.
struct NinjaArgs {
    float hp = 900, damage = 8, childDamage = 3, speed = 0;
    SkeletalBoss::Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    float childHp = 20, blockDamage = 100;
    NpcBoss9::Factors childWeapon{0.5f, 0.6f, 0.7f, 0.8f};
    SkeletalBoss::Pair attackType{0, 0};
    bool split = true;
};

class NinjaBossFixture : public BossFixture {
protected:
    using Pair = SkeletalBoss::Pair;
    using Factors = NpcBoss9::Factors;

    void SetUp() override {
        BossFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        addEnemyRow(92090, kBoss9Point);
        addEnemyRow(92130, kBoss13Point);
        preloadArt();
        for (const std::string& line : log.lines) ADD_FAILURE() << "loading the package: " << line;
        log.clear();
        Rocket::_worldNode = engine::NodeHandle<engine::Node>(world);
    }
    void TearDown() override {
        Rocket::_worldNode = engine::NodeHandle<engine::Node>();
        BossFixture::TearDown();
        NpcBoss13::removeStyles();
        NpcBoss9::_frame_hp_back.reset();
        NpcBoss9::_frame_hp_bar.reset();
        NpcBoss13::_frame_hp_back.reset();
        NpcBoss13::_frame_hp_bar.reset();
        NpcBoss9Knife::_frame_body.reset();
        NpcBoss9Knife::_anim_boom.reset();
        NpcBoss13Knife::_frame_body.reset();
        NpcBoss13Knife::_anim_boom.reset();
        holdline_test::dropWeaponArt();  // the boss blast
    }
    // The walker styles and boss 1's art, the boss blast, then both bosses'
    // afresh (boss 13's preload brings boss 9's).
    static void preloadArt() {
        BossFixture::preloadArt();
        RocketGun::preloadEffects();
        NpcBoss13::removeStyles();
        NpcBoss13::preloadStyles();
    }

    using Args = NinjaArgs;
    // A boss 9 or 13 at (x, y) on the world at its draw order, published.
    template <class Boss>
    Boss* make(float x, float y, const Args& a = Args()) {
        return place(Boss::create(a.hp, a.damage, a.childDamage, a.speed, &a.actionTime0, &a.actionTime1,
                                  &a.actionTime2, a.childHp, a.blockDamage, &a.childWeapon, &a.attackType, a.split),
                     x, y);
    }
    // Boss 13 when thirteen, else boss 9.
    NpcBoss9* makeEither(bool thirteen, float x, float y, const Args& a = Args()) {
        return thirteen ? static_cast<NpcBoss9*>(make<NpcBoss13>(x, y, a)) : make<NpcBoss9>(x, y, a);
    }
    // A boss of the wave at (300, 700) waiting by ActionTime0 1 s, 2 s and
    // 3 s in its phases, with damage factors of its own.
    template <class Boss>
    Boss* waveBoss() {
        Args a;
        a.actionTime0 = {1000, 1000};
        a.actionTime1 = {2000, 2000};
        a.actionTime2 = {3000, 3000};
        Boss* b = make<Boss>(300, 700, a);
        if (b) b->weaponFactors = {1.f, 1.f, 1.f, 0.5f};
        return b;
    }
    // npc is a full boss of 300 that never splits nor counts, at b's place
    // with b's factors and values and a wait of 1 s (b's first phase) in
    // every phase.
    static void expectLeftBy(const NpcBoss9* npc, const NpcBoss9* b) {
        EXPECT_EQ(npc->hp, 300.f);
        EXPECT_EQ(npc->maxHp, 300.f);
        EXPECT_FALSE(npc->splitPending);
        EXPECT_FALSE(npc->countsAsEnemy);
        EXPECT_EQ(npc->getPosition(), b->getPosition());
        EXPECT_EQ(npc->getLocalZOrder(), b->getLocalZOrder());
        EXPECT_EQ(npc->weaponFactors, b->weaponFactors);
        EXPECT_EQ(npc->childWeaponFactors, b->childWeaponFactors);
        EXPECT_EQ(npc->childHp, b->childHp);
        EXPECT_EQ(npc->childDamage, b->childDamage);
        EXPECT_EQ(npc->blockDamage, b->blockDamage);
        EXPECT_EQ(npc->attackDamage, b->attackDamage);
        for (const Pair& p : npc->phaseActionTimes) EXPECT_EQ(p, (Pair{1000, 1000}));
    }
    // Whether the boss is in that step now.
    template <class Step>
    static bool inStep(const NPC* npc, Step step) {
        return npc->stepFunc == static_cast<NPC::StepFunc>(step);
    }
    static bool wandering(const NPC* npc) { return inStep(npc, &SkeletalBoss::motionStep); }
    static bool throwing(const NPC* npc) { return inStep(npc, &NpcBoss9::attackStep); }
    static bool cutting(const NPC* npc) { return inStep(npc, &NpcBoss9::attackStep2); }
};

}  // namespace boss_test
