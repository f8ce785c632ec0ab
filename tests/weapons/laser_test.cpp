// The fury laser on stepped frames: its damage from the best sniper power,
// the column's edge with the enemy's hit radius, a hit on every pass and
// kills as the player's with weapon id -1, 33 passes over 5 battle seconds
// (also under slow motion) and a stopped battle clock.

#include <gtest/gtest.h>

#include "WeaponFixture.h"
#include "battle/BattleRunningData.h"
#include "weapons/CrazyLaser.h"
#include "weapons/DamageView.h"

namespace {

using namespace weapon_test;

// Lights the fury laser over enemies with known health and checks its damage, reach, rhythm and
// end. SetUp starts the battle clock, which the beam needs to stay lit, and clears the statics
// that hold the best power and the kill records. The beam helper hangs a laser in a shared holder
// and keeps a reference in kept, so a test can still read the pass count and parent after the beam
// has removed itself. Enemies are placed and a frame stepped before the beam is made, so its first
// pass finds them.
class Laser : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        LogicTimer::setTimerAvailable(true);
        BattleRunningData::_most_power_r = 0;
        NPC::attached_weapon.clear();
    }
    void TearDown() override {
        LogicTimer::setTimerAvailable(false);
        WeaponFixture::TearDown();
    }
    // A beam as the HUD places it: at (0, -560) in a holder whose origin is
    // the screen point (320, 480), z 4.
    CrazyLaser* beam() {
        // Made once per test and reused, so several beams in a row hang in the same place.
        if (!holder) {
            holder = engine::Node::create();
            holder->setPosition(320, 480);
            world->addChild(holder, 3);
        }
        CrazyLaser* b = CrazyLaser::create();
        if (!b) return nullptr;
        b->setPosition(0, -560);
        holder->addChild(b, 4);
        kept = b;
        return b;
    }
    // The holder also collects damage numbers, so having children is not enough; the beam's own
    // parent decides.
    bool shining() const { return holder && !holder->getChildren().empty() && kept->getParent(); }
    engine::Node* holder = nullptr;
    engine::RefPtr<CrazyLaser> kept;
};

TEST_F(Laser, DamageIsAnEighthOfTheBestSniperPowerButAtLeast800) {
    // An eighth of 6400 is exactly 800, where the minimum stops mattering: 4000 would give 500 and
    // is raised to 800, while 10000 gives 1250.
    const std::pair<float, float> cases[] = {{0, 800}, {4000, 800}, {6400, 800}, {10000, 1250}};
    for (const auto& [power, damage] : cases) {
        SCOPED_TRACE(power);
        BattleRunningData::_most_power_r = power;
        CrazyLaser* b = beam();
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->damage, damage);
        EXPECT_FLOAT_EQ(b->getScaleY(), 10);
        EXPECT_EQ(b->getAnchorPoint(), engine::Vec2(0.5f, 0.f));
        b->removeFromParentAndCleanup(true);
    }
    frame();  // sounds take their turn in the frame
    EXPECT_EQ(effects("sfx_weapon_laser"), 4);
}

TEST_F(Laser, TheColumnReaches128PixelsPlusTheHitRadiusEitherSideOfTheMiddle) {
    struct Case {
        float x;
        int radius;
        bool hit;
    };
    // The edge itself counts as a hit. With radius 10 the reach is 138 px from x 320, so 458 is
    // hit and 459 is not, and the same holds on the left.
    const Case cases[] = {
        {320 + 128 + 10, 10, true}, {320 + 128 + 11, 10, false}, {320 - 128 - 10, 10, true},
        {320 - 128 - 11, 10, false}, {320 + 128, 0, true},        {320 + 129, 0, false},
    };
    std::vector<TestEnemy*> enemies;
    for (const Case& c : cases) {
        TestEnemy* e = enemy(c.x, 600, 1e6f);
        e->hitRadius = c.radius;
        enemies.push_back(e);
    }
    frame();
    CrazyLaser* b = beam();
    framesUntil([b] { return b->passes > 0; }, 30);
    // Exactly one pass, so the health below shows what a single sweep of the column touches.
    ASSERT_EQ(b->passes, 1);
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(cases[i].x);
        EXPECT_EQ(enemies[i]->hp < 1e6f, cases[i].hit);
    }
}

TEST_F(Laser, ThirtyThreePassesOverFiveBattleSecondsEachHittingTheEnemyAlsoUnderSlowMotion) {
    for (float scale : {1.f, 0.5f}) {
        SCOPED_TRACE(scale);
        LogicTimer::setTimeScale(scale);
        TestEnemy* e = enemy(300, 700, 1e6f);
        frame();
        CrazyLaser* b = beam();
        std::vector<float> passTimes;
        int framesLit = 0, passes = 0;
        // At half speed five battle seconds take 10 s of frames; the limit of 12 s ends the loop
        // if the beam fails to go out.
        while (shining() && framesLit < 60 * 12) {
            frame();
            ++framesLit;
            if (kept->passes != passes) {
                passes = kept->passes;
                passTimes.push_back(kept->elapsed);
                // The enemy starts with far more health than 33 passes of 800 can take (26400), so
                // it survives and each pass shows as a further 800 lost.
                EXPECT_FLOAT_EQ(e->hp, 1e6f - 800.f * static_cast<float>(passes)) << "hit on pass " << passes;
            }
        }
        EXPECT_EQ(passes, 33);
        ASSERT_FALSE(passTimes.empty());
        EXPECT_GT(passTimes.front(), 0.1f);
        // With a first pass just after 0.1 s, 33 passes ending at 4.9 s lie 0.15 s apart: 0.1 + 32
        // * 0.15 = 4.9.
        EXPECT_NEAR(passTimes.back(), 4.9f, 1.f / 60);
        EXPECT_NEAR(framesLit / 60.f * scale, 5, 2.f / 60) << "5 battle seconds";
        EXPECT_FALSE(b == nullptr);
        e->removeFromParentAndCleanup(true);
        LogicTimer::setTimeScale(1);
    }
}

TEST_F(Laser, KillsCountAsThePlayersWithWeaponMinusOneAndShowCriticalNumbers) {
    // 500 health is below the minimum damage of 800, so the first pass kills both enemies.
    enemy(320, 500, 500);
    enemy(400, 800, 500);
    frame();
    CrazyLaser* b = beam();
    framesUntil([b] { return b->passes > 0; }, 30);
    // One more frame lets the dead enemies leave before they are counted.
    frame();
    EXPECT_EQ(TestEnemy::alive, 0);
    ASSERT_EQ(NPC::attached_weapon.size(), 2u);
    EXPECT_EQ(NPC::attached_weapon[0], -1);
    EXPECT_EQ(NPC::attached_weapon[1], -1);
    int numbers = 0;
    for (engine::Node* n : holder->getChildren())
        if (auto* v = dynamic_cast<DamageView*>(n)) {
            ++numbers;
            EXPECT_EQ(v->getLocalZOrder(), CrazyLaser::kNumberZ);
        }
    EXPECT_EQ(numbers, 2) << "on the beam's parent";
}

TEST_F(Laser, AStoppedBattleClockRemovesTheBeamInTheNextFrame) {
    CrazyLaser* b = beam();
    frames(30);
    // Shows that the beam was still lit after half a second, so its removal below comes from the
    // stopped clock and not from its own end.
    ASSERT_TRUE(shining());
    LogicTimer::setTimerAvailable(false);  // victory
    frame();
    EXPECT_EQ(b->getParent(), nullptr);
}

}  // namespace
