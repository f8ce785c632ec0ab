// Boss 20 on the built package: a random heading at every wander, the
// dive from anywhere with its one strike, shake and capped heal, the climb
// with its flyers, the phase worked out after the heal, the hit box below
// the bottom edge and the death where it is, red to the end.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "RangedBossFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"

namespace {

using boss_test::RangedBossFixture;

// stepFunc holds a pointer to a member of NPC. C++ does not convert a derived class's member
// pointer to that type by itself, so the casts are needed before the two can be compared.
const NPC::StepFunc kWander = static_cast<NPC::StepFunc>(&SkeletalBoss::motionStep);
const NPC::StepFunc kDive = static_cast<NPC::StepFunc>(&NpcBoss20::attackStep2);
// Boss 20 climbs with boss 16's step function, so a change to that step changes both bosses.
const NPC::StepFunc kClimb = static_cast<NPC::StepFunc>(&NpcBoss16::attackStep);
constexpr float kFrame = 1.f / 60;

class Boss20 : public RangedBossFixture {
protected:
    std::vector<NpcBoss20Fly*> flyers() const { return onWorld<NpcBoss20Fly>(); }
    // A boss whose first wander ends at once.
    NpcBoss20* diver(float x, float y, Boss16Args a = Boss16Args()) {
        a.actionTime1 = a.actionTime2 = {0, 0};
        return boss20(x, y, a);
    }
};

TEST_F(Boss20, EveryWanderStartsOnARandomHeading) {
    std::set<std::pair<int, int>> headings;
    for (int i = 0; i < 5; ++i) {
        Boss16Args a;
        a.speed = 50;
        NpcBoss20* b = boss20(320, 700, a);
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->velocity.length(), 50.f);
        // Cut to whole pixels, so headings that differ by a fraction count as the same one.
        headings.insert({static_cast<int>(b->velocity.x), static_cast<int>(b->velocity.y)});
        const engine::Vec2 before = b->velocity;
        b->activeMotion();
        EXPECT_NE(b->velocity, before) << "the next wander too";
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "yidong");
        b->removeFromParentAndCleanup(true);
    }
    // Five bosses, four different headings: one chance match is allowed.
    EXPECT_GE(headings.size(), 4u);
    EXPECT_EQ(headings.count({0, -50}), 0u) << "not the template's way down";
}

TEST_F(Boss20, ItDivesFromWhereverItIsToBelowTheLineCostingItsDamageOnceWithOneShake) {
    const engine::Vec2 starts[] = {{320, 700}, {160, 480}, {480, 900}, {200, 1140}};
    for (const engine::Vec2& start : starts) {
        SCOPED_TRACE(std::to_string(start.x) + ", " + std::to_string(start.y));
        // Starts the player's loss at zero again, so the 9 expected below is this dive's alone.
        holdline_test::freshBattleDataGatesShut();
        Boss16Args a;
        a.speed = 50;
        a.damage = 9;
        NpcBoss20* b = boss20(start.x, start.y, a);
        ASSERT_NE(b, nullptr);
        // Starts the dive directly, without waiting for the wander to end.
        b->activeAttack2();
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "yidong2");
        EXPECT_EQ(b->diveStart, start);
        int shakes = 0, frameOfLoss = 0;
        // Frames of 0.03 s keep clear of the 0.4 s mark.
        for (int n = 1; n <= 20; ++n) {
            // Both values are read before the frame. A shake is counted when it begins, not for as
            // long as it lasts, and a loss is tied to the frame that caused it.
            const bool was = shaking();
            const float lost = hpLost();
            frame(0.03f);
            shakes += shaking() && !was;
            if (hpLost() != lost) frameOfLoss = n;
            if (n == 10) {  // 0.3 s: (3/4) squared of the way, from rest
                // The dive takes 0.4 s, so 0.3 s is 3/4 of it and 0.75 squared is 0.5625. From
                // (320, 700) the boss has then come down 760 * 0.5625 = 427.5 px, to y 272.5.
                const engine::Vec2 there = start + (engine::Vec2(320, -60) - start) * 0.5625f;
                EXPECT_NEAR(b->getPositionX(), there.x, 0.05f);
                EXPECT_NEAR(b->getPositionY(), there.y, 0.05f);
            }
        }
        // 13 frames are 0.39 s and 14 are 0.42 s. A second strike would move this number or raise
        // the loss above 9.
        EXPECT_EQ(frameOfLoss, 14) << "the first frame past 0.4 s";
        EXPECT_FLOAT_EQ(hpLost(), 9.f);
        EXPECT_EQ(shakes, 1);
        EXPECT_EQ(b->stepFunc, kClimb);
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(Boss20, TheDiveHealsUpToItsStartingHitPointsAndRedrawsTheBar) {
    const struct {
        float hp, healHp, after;
    } cases[] = {
        {500, 200, 700}, {950, 200, 1000}, {1000, 200, 1000}, {600, 0, 600}, {600, -100, 600},
    };
    // The boss starts with 1000 hit points, which caps the heal: 950 + 200 stops at 1000. A heal
    // of 0 or below leaves the hit points as they are.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.hp) + " + " + std::to_string(c.healHp));
        Boss16Args a;
        a.healHp = c.healHp;
        NpcBoss20* b = boss20(320, 700, a);
        b->hp = c.hp;
        // A scale that no case expects, so the check below fails unless the bar is drawn again,
        // even where nothing is healed.
        b->hpBar->getBar()->setScaleX(0.123f);
        b->activeAttack2();
        // 25 frames are about 0.42 s, just past the dive's end at 0.4 s.
        frames(25);
        EXPECT_EQ(b->hp, c.after);
        EXPECT_FLOAT_EQ(b->hpBar->getBar()->getScaleX(), c.after / 1000);
        b->removeFromParentAndCleanup(true);
    }
}

TEST_F(Boss20, TheClimbRisesAtItsSpeedAndReleasesFlyersTwiceAsFastAsBoss16s) {
    const struct {
        int childNumber;
        std::vector<float> times;  // of the flyers after the dive's end
        // The first flyer comes after 0.4 s, the others 0.2 s apart, and the wander starts 0.2 s
        // after the last. That makes 0.4 + 0.2 * number: 1.2 s for four flyers and 0.4 s for none.
        float climb;               // s from the dive's end to the wander
    } cases[] = {{4, {0.4f, 0.6f, 0.8f, 1.0f}, 1.2f}, {1, {0.4f}, 0.6f}, {0, {}, 0.4f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.childNumber);
        Boss16Args a;
        a.childNumber = c.childNumber;
        a.speed = 30;
        NpcBoss20* b = boss20(320, 700, a);
        b->activeAttack2();
        framesUntil([b] { return b->stepFunc == kClimb; }, 40);
        ASSERT_EQ(b->getPosition(), engine::Vec2(320, -60));
        EXPECT_EQ(b->velocity, engine::Vec2(0, 30)) << "straight up";
        EXPECT_TRUE(b->hpBar->isVisible());
        EXPECT_EQ(b->skeleton->getOpacity(), 255) << "no fade";
        // Time is counted from the first frame found in the climb, which is where the dive ended.
        const float start = LogicTimer::getCurrentS();
        std::vector<float> released;
        // The limit of 3 s ends the loop if the climb never does; the check after it then fails.
        while (b->stepFunc == kClimb && LogicTimer::getCurrentS() - start < 3) {
            // Compared within a single frame, so a flyer that leaves the world later does not hide
            // a new one.
            const size_t before = flyers().size();
            frame();
            if (flyers().size() > before) released.push_back(LogicTimer::getCurrentS() - start);
        }
        EXPECT_EQ(b->stepFunc, kWander);
        EXPECT_NEAR(LogicTimer::getCurrentS() - start, c.climb, kFrame + 1e-4f);
        // Two frames of slack: at 30 px/s a climb of 1.2 s has to end above about y -25.
        EXPECT_GT(b->getPositionY(), -60 + 30 * (c.climb - 2 * kFrame)) << "it rose";
        ASSERT_EQ(released.size(), c.times.size());
        for (size_t i = 0; i < released.size(); ++i) EXPECT_NEAR(released[i], c.times[i], kFrame + 1e-4f) << i;
        for (NpcBoss20Fly* f : flyers()) {
            EXPECT_EQ(f->enemyId, 92201);
            EXPECT_EQ(f->fallSpeed, 300.f);
            EXPECT_EQ(f->weaponFactors, a.childWeapon);
            const engine::SpriteFrame* wings = f->bodySprite->getSpriteFrame();
            EXPECT_TRUE(wings == NpcBoss20Fly::_frame_body[0].get() || wings == NpcBoss20Fly::_frame_body[1].get());
            EXPECT_EQ(f->shadowSprite->getSpriteFrame(), NpcBoss20Fly::_frame_shadow.get());
        }
        EXPECT_TRUE(onWorld<NpcBoss16Bullet>().empty()) << "boss 20 drops no bullets";
        b->removeFromParentAndCleanup(true);
        // The next case expects its own number of flyers, the last one none at all.
        removeAll<NpcBoss20Fly>();
    }
}

TEST_F(Boss20, TheNextWandersWaitComesFromThePhaseAfterTheHeal) {
    Boss16Args a;
    a.childNumber = 0;
    // Equal pairs take the chance out of the wait: 1.5 s means phase 1 and 4 s phase 2, so the
    // delay tells which phase was used.
    a.actionTime1 = {1500, 1500};
    a.actionTime2 = {4000, 4000};
    a.healHp = 200;
    NpcBoss20* b = boss20(320, 700, a);
    // The heal of 200 brings it to 600 of 1000, back across the border between the phases.
    b->hp = 400;  // phase 2 before the dive, phase 1 after it
    b->activeAttack2();
    secondsUntilStep(b, kWander, 120);
    ASSERT_EQ(b->stepFunc, kWander);
    EXPECT_EQ(b->hp, 600.f);
    EXPECT_FLOAT_EQ(b->actionDelay, 1.5f);
}

TEST_F(Boss20, ItCanBeHitBelowTheBottomEdgeInItsTallBox) {
    NpcBoss20* b = boss20(320, 700);
    b->activeAttack2();
    framesUntil([b] { return b->stepFunc == kClimb; }, 40);
    // Without this the climb would carry the box upwards during the checks.
    b->stepFunc = &NPC::emptyStep;  // stays at (320, -60)
    // Offsets from the boss. With its position at y -60, the box from 154 to 260 lies at 94 to
    // 200, within the player's reach, and its edges belong to it.
    const struct {
        float dx, dy;
        bool hits;
    } cases[] = {{0, 154, true}, {24, 260, true}, {-24, 200, true}, {0, 153.5f, false},
                 {0, 260.5f, false}, {24.5f, 200, false}};
    for (const auto& c : cases) EXPECT_EQ(bulletHits(b, 320 + c.dx, -60 + c.dy), c.hits) << c.dx << ", " << c.dy;
}

TEST_F(Boss20, KilledInItsDiveOrClimbItDiesWhereItIsRedUntilItsDeathAnimation) {
    const struct {
        const char* name;
        // 10 frames are 0.17 s, within the dive of 0.4 s; 40 frames are 0.67 s, well into the
        // climb.
        int frames;  // after the dive starts
    } cases[] = {{"in the dive", 10}, {"in the climb", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcBoss20* b = boss20(320, 700);
        b->activeAttack2();
        frames(c.frames);
        // The killing blow has to cancel this flash's end. Otherwise the boss would turn white
        // again before its death animation starts.
        hit(b, 10);  // a flash that would end in 0.1 s
        frame();
        hit(b, 5000);
        ASSERT_TRUE(b->isKilled);
        const engine::Vec2 at = b->getPosition();
        // 10 frames are 0.17 s and the three below make it 0.22 s, so the death animation has to
        // start between the two checks. The unchanged position shows that neither dive nor climb
        // goes on.
        frames(10);  // past the flash's end, before the death animation
        EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 0, 0));
        EXPECT_EQ(b->getPosition(), at);
        frames(3);
        EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "siwang");
        EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 255, 255));
        EXPECT_EQ(b->getPosition(), at);
        b->removeFromParentAndCleanup(true);
        removeAll<NpcBoss20Fly>();
    }
}

TEST_F(Boss20, AHurtFlashOfTheLivingBossEndsAfterATenthOfASecond) {
    NpcBoss20* b = boss20(320, 700);
    hit(b, 10);
    EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 0, 0));
    // 7 frames are about 0.12 s, the first few past the flash's 0.1 s.
    frames(7);
    EXPECT_EQ(b->skeleton->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(b->hpBar->getPosition(), engine::Vec2(0, 300));
}

}  // namespace
