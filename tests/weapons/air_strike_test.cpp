// The air strike on stepped frames: the blasts' damage from the best rocket
// power, the 16 blasts in eight volleys with their columns, rows and the
// plane's trigger heights, slow motion spreading the volleys, and an enemy
// inside both blasts of a volley.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "WeaponFixture.h"
#include "battle/BattleRunningData.h"
#include "weapons/AirRush.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

class AirStrike : public WeaponFixture {
protected:
    struct Blast {
        engine::RefPtr<Rocket> rocket;  // no address is reused while seen
        Vec2 at;
        float planeY;  // the plane's height in the frame it fell, and before
        float planeYBefore;
        int frameNo;
    };
    void SetUp() override {
        WeaponFixture::SetUp();
        LogicTimer::setTimerAvailable(true);
        BattleRunningData::_most_power_b = 0;
        holder = engine::Node::create();
        holder->setPosition(320, 480);
        world->addChild(holder, 3);
    }
    void TearDown() override {
        blasts.clear();
        LogicTimer::setTimerAvailable(false);
        WeaponFixture::TearDown();
    }
    AirRush* strike() const {
        for (engine::Node* n : holder->getChildren())
            if (auto* a = dynamic_cast<AirRush*>(n)) return a;
        return nullptr;
    }
    // Starts a strike as item slot 0 does and steps until it is gone,
    // noting every blast.
    void fly() {
        AirRush::ActiveOnce(holder);
        AirRush* a = strike();
        ASSERT_NE(a, nullptr);
        engine::RefPtr<AirRush> plane(a);
        EXPECT_EQ(a->getLocalZOrder(), AirRush::kZ);
        EXPECT_EQ(a->getPosition(), Vec2(320, -360));
        std::set<Rocket*> seen;
        for (int f = 1; f < 60 * 12 && strike(); ++f) {
            const float before = a->getPositionY();
            frame();
            for (Rocket* r : inBatch<Rocket>())
                if (seen.insert(r).second) blasts.push_back({r, r->getPosition(), a->getPositionY(), before, f});
        }
        EXPECT_EQ(strike(), nullptr) << "gone with its last volley";
    }
    engine::Node* holder = nullptr;
    std::vector<Blast> blasts;
};

TEST_F(AirStrike, SixteenBlastsInEightVolleysLeftThenRightOnRisingRowsAsThePlanePassesItsHeights) {
    fly();
    ASSERT_EQ(blasts.size(), 16u);
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE("volley " + std::to_string(k));
        const Blast& left = blasts[2 * k];
        const Blast& right = blasts[2 * k + 1];
        EXPECT_EQ(left.frameNo, right.frameNo) << "the pair falls together";
        EXPECT_GE(left.at.x, 120);
        EXPECT_LE(left.at.x, 200);
        EXPECT_GE(right.at.x, 440);
        EXPECT_LE(right.at.x, 520);
        for (const Blast* b : {&left, &right}) {
            EXPECT_NEAR(b->at.y, 240 + 120 * k, 40);
            EXPECT_FLOAT_EQ(b->rocket->blastRadius, 140);
            EXPECT_FLOAT_EQ(b->rocket->damage, 700);
        }
        const float trigger = 640 + 192.f * k;
        EXPECT_GT(left.planeY, trigger);
        EXPECT_LE(left.planeYBefore, trigger) << "it falls in the frame the plane passes";
        if (k > 0) {
            EXPECT_GT(left.frameNo, blasts[2 * k - 2].frameNo) << "one volley a frame";
        }
    }
    // 1000 px at 1080 px a second: about 0.93 s to the first, 2.17 s to the last.
    EXPECT_NEAR(blasts.front().frameNo / 60.f, 0.926f, 2.f / 60);
    EXPECT_NEAR(blasts.back().frameNo / 60.f, 2.17f, 2.f / 60);
    EXPECT_EQ(effects("sfx_item_plane"), 1);
}

TEST_F(AirStrike, BlastsDealTheBestRocketPowerButAtLeast700) {
    const std::pair<float, float> cases[] = {{500, 700}, {700, 700}, {900, 900}};
    for (const auto& [power, damage] : cases) {
        SCOPED_TRACE(power);
        BattleRunningData::_most_power_b = power;
        blasts.clear();
        fly();
        ASSERT_EQ(blasts.size(), 16u);
        for (const Blast& b : blasts) EXPECT_FLOAT_EQ(b.rocket->damage, damage);
        frames(90);
    }
}

TEST_F(AirStrike, SlowMotionSlowsThePlaneAndSpreadsTheVolleys) {
    LogicTimer::setTimeScale(0.5f);
    fly();
    LogicTimer::setTimeScale(1);
    ASSERT_EQ(blasts.size(), 16u);
    EXPECT_NEAR(blasts.front().frameNo / 60.f, 2 * 0.926f, 2.f / 60);
    EXPECT_NEAR(blasts.back().frameNo / 60.f, 2 * 2.17f, 2.f / 60);
}

TEST_F(AirStrike, AnEnemyInsideBothBlastsOfAVolleyIsHitTwice) {
    TestEnemy* e = enemy(320, 240, 1e6f);
    e->hitRadius = 100;  // within 240 px of both first blasts
    fly();
    frames(60);
    ASSERT_EQ(blasts.size(), 16u);
    int inside = 0;
    for (const Blast& b : blasts) inside += b.at.distance(e->getPosition()) < 140 + 100 ? 1 : 0;
    EXPECT_LT(blasts[0].at.distance(e->getPosition()), 240);
    EXPECT_LT(blasts[1].at.distance(e->getPosition()), 240);
    EXPECT_FLOAT_EQ(e->hp, 1e6f - 700.f * static_cast<float>(inside)) << "every blast that reaches it, once";
    EXPECT_GE(inside, 2);
}

}  // namespace
