// Boss 4 on the built package: the walk and the walk back, the armour,
// the ram with its breaking window and strike, the stun, the wait below
// half health, the mix times and the kill.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CentreBossFixture.h"
#include "battle/BattleRunningData.h"
#include "engine/NodeHandle.h"

namespace {

using boss_test::CentreBossFixture;
using Pair = SkeletalBoss::Pair;

// hp comes first, so Args{3} sets the hit points alone and leaves the other defaults. A speed of
// 120 is 2 units a frame.
struct Args {
    float hp = 1000, damage = 20, speed = 120;
    Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
    Pair attackType{10, 0};  // every ram is followed by a wait
};

// The steps belong to different classes, so they are cast to the one type that stepFunc has and
// can then be compared with it.
const NPC::StepFunc kWalk = static_cast<NPC::StepFunc>(&NpcBoss4::motionStep);
const NPC::StepFunc kWait = static_cast<NPC::StepFunc>(&SkeletalBoss::waitStep);
const NPC::StepFunc kRam = static_cast<NPC::StepFunc>(&NpcBoss4::attackStep);
const NPC::StepFunc kStun = static_cast<NPC::StepFunc>(&SkeletalBoss::downStep);

class Boss4 : public CentreBossFixture {
protected:
    NpcBoss4* boss(float x, float y, const Args& a = Args()) {
        return place(NpcBoss4::create(a.hp, a.damage, a.speed, &a.actionTime0, &a.actionTime1, &a.actionTime2,
                                      &a.attackType, 0),
                     x, y);
    }
    // A boss standing at (320, 478) in its wait.
    NpcBoss4* standingBoss(const Args& a = Args()) {
        // From 480 one step of 2 leads to 478, the first height below the line, and the walk ends.
        NpcBoss4* b = boss(320, 480, a);
        frame();
        EXPECT_EQ(b->stepFunc, kWait);
        frames(15);  // its shake-free wait
        return b;
    }
};

TEST_F(Boss4, WalksDownTheCentreToBelow480AndBackDownWhenFoundAbove540) {
    NpcBoss4* b = boss(150, 1140);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "chuchang");
    // 1140 to 478 takes 331 steps, well inside the limit.
    framesUntil([b] { return b->stepFunc != kWalk; }, 600);
    EXPECT_EQ(b->stepFunc, kWait);
    EXPECT_EQ(b->getPositionX(), 320.f);
    EXPECT_LT(b->getPositionY(), 480.f);
    EXPECT_GE(b->getPositionY(), 478.f);
    EXPECT_EQ(b->skeleton->getCurrentAnimation(0), "daiji");

    b->setPositionY(540);  // a belt carried it
    frames(10);
    EXPECT_EQ(b->stepFunc, kWait) << "not above 540";
    // The limit is strict: 540 is left alone and 541 starts the walk, which goes down to below 480
    // again and not just to 540.
    b->setPositionY(541);
    frame();
    EXPECT_EQ(b->stepFunc, kWalk);
    framesUntil([b] { return b->stepFunc == kWait; }, 120);
    EXPECT_LT(b->getPositionY(), 480.f);
    // After a ram as well.
    b->activeAttack();
    frames(70);  // struck
    b->setPositionY(600);
    frame();
    EXPECT_EQ(b->stepFunc, kWalk);
}

TEST_F(Boss4, OutsideAStunEveryHitTakesOneTimesItsFactorInAStunItsDamage) {
    const struct {
        bool stunned;
        float damage;
        int kind;
        float taken;
    } cases[] = {{false, 500, 0, 1}, {false, 5, 0, 1},   {true, 500, 0, 500},
                 {true, 5, 0, 5},    {false, 500, 1, 2}, {true, 500, 1, 1000}};
    // The six hits take 1509 points in all, so 100000 keeps the boss alive and far above half
    // health.
    NpcBoss4* b = standingBoss(Args{100000});
    // Kind 1 counts double here. Armoured, a hit of 500 takes 1 * 2 = 2; stunned, it takes 500 * 2
    // = 1000.
    b->weaponFactors = {1.f, 2.f, 1.f, 1.f};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.damage) + (c.stunned ? " stunned" : " armoured") + " kind " +
                     std::to_string(c.kind));
        // The flag is set by hand, so no ram has to be broken to get the stunned cases.
        b->vulnerable = c.stunned;
        const float before = b->hp;
        EXPECT_EQ(hit(b, c.damage, c.kind), static_cast<int>(c.taken));
        EXPECT_FLOAT_EQ(before - b->hp, c.taken);
    }
    // The hits above have raised the combo, so it starts again from 0.
    BattleRunningData::data.combo = 0;
    hit(b, 5);
    EXPECT_EQ(BattleRunningData::data.getCombo(), 2) << "a player's hit: twice";
    hit(b, 5, 0, true);
    EXPECT_EQ(BattleRunningData::data.getCombo(), 3) << "a gunner's: once";
}

TEST_F(Boss4, ARamBreaksOnMoreThanHalfAPointTakenSinceItsStartCountedFromPointFour) {
    const struct {
        float hitAt;   // s into the ram; negative: no hit
        float factor;  // of machine-gun hits
        bool breaks;
    } cases[] = {{-1, 1, false},   {0.2f, 1, true},   {0.39f, 1, true},  {0.6f, 1, true},
                 {0.78f, 1, true}, {0.5f, 0.3f, false}, {0.9f, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("hit at " + std::to_string(c.hitAt) + " factor " + std::to_string(c.factor));
        // Each case needs the player back at 100 hit points, as a strike takes 20.
        holdline_test::freshBattleDataGatesShut();
        NpcBoss4* b = standingBoss();
        b->weaponFactors[0] = c.factor;
        b->activeAttack();
        EXPECT_EQ(b->stepFunc, kRam);
        // 0 means undecided, 1 struck and 2 broken.
        EXPECT_EQ(b->ramResult, 0);
        const std::string ram = b->skeleton->getCurrentAnimation(0);
        EXPECT_TRUE(ram == "gongji1" || ram == "gongji2") << ram;
        bool hitDone = c.hitAt < 0;
        // A negative time means that it did not happen, and the checks below rely on that.
        float brokeAt = -1, struckAt = -1;
        bool shookAtStrike = false;
        for (int n = 0; n < 70; ++n) {
            // The hit goes in before the frame, so the step run by that frame already sees the
            // point taken.
            if (!hitDone && b->stateTimer >= c.hitAt) {
                hit(b, 100);
                hitDone = true;
            }
            // Result and time are taken before the frame: a broken ram goes into the stun, where
            // the timer no longer tells the time in the ram.
            const int result = b->ramResult;
            const float t = b->stateTimer + 1.f / 60;
            frame();
            if (result == 0 && b->ramResult == 2) brokeAt = t;
            if (result == 0 && b->ramResult == 1) {
                struckAt = t;
                // The shake has to be noted in the frame of the strike, since the loop runs on and
                // it may be over by the end.
                shookAtStrike = shaking();
            }
            if (b->stepFunc != kRam) break;
        }
        if (c.breaks) {
            EXPECT_GT(brokeAt, 0.4f);
            EXPECT_GE(brokeAt, c.hitAt);
            // A hit at 0.2 s is remembered and breaks the ram just after 0.4 s; one at 0.6 s
            // breaks it at once.
            EXPECT_LT(brokeAt, std::max(0.4f, c.hitAt) + 1.5f / 60) << "in the first frame it may";
            EXPECT_LT(struckAt, 0.f);
            EXPECT_EQ(b->stepFunc, kStun);
            EXPECT_TRUE(b->vulnerable);
            EXPECT_EQ(BattleRunningData::data.hp, 100.f) << "a broken ram does no damage";
            EXPECT_FALSE(shaking());
        } else {
            EXPECT_GT(struckAt, 0.8f);
            EXPECT_LT(struckAt, 0.8f + 1.5f / 60);
            EXPECT_LT(brokeAt, 0.f);
            EXPECT_EQ(BattleRunningData::data.hp, 80.f) << "the strike takes the boss's damage";
            EXPECT_TRUE(shookAtStrike);
            EXPECT_FALSE(b->vulnerable);
            // A little more time shows that no stun comes late, not even after the hit at 0.9 s.
            frames(12);
            EXPECT_NE(b->stepFunc, kStun) << "a struck ram does no stun";
            EXPECT_EQ(b->ramResult, 1);
        }
        world->removeAllChildren();
    }
}

TEST_F(Boss4, AStunLastsTwoToThreeSecondsWithTheFullDamageThenItWaits) {
    // The length of a stun varies, so several are measured.
    for (int trial = 0; trial < 4; ++trial) {
        SCOPED_TRACE(trial);
        NpcBoss4* b = standingBoss();
        b->activeAttack();
        // Armoured, this takes one point, which is enough to break the ram soon after 0.4 s, or 24
        // frames.
        hit(b, 10);
        framesUntil([b] { return b->stepFunc == kStun; }, 30);
        ASSERT_EQ(b->stepFunc, kStun);
        EXPECT_GE(b->actionDelay, 2.f);
        EXPECT_LE(b->actionDelay, 3.f);
        EXPECT_EQ(b->getNumberOfRunningActions(), 1u) << "the stagger";
        // The delay is kept here because the wait that follows sets its own.
        const float delay = b->actionDelay;
        float stunned = 0;
        while (b->stepFunc == kStun && stunned < 4) {
            EXPECT_TRUE(b->vulnerable);
            frame();
            stunned += 1.f / 60;
        }
        EXPECT_GT(stunned, delay);
        EXPECT_LT(stunned, delay + 1.5f / 60);
        EXPECT_EQ(b->stepFunc, kWait);
        EXPECT_FALSE(b->vulnerable);
        const float before = b->hp;
        // The armour is back: 300 takes one point again.
        hit(b, 300);
        EXPECT_EQ(before - b->hp, 1.f);
        world->removeAllChildren();
    }
}

TEST_F(Boss4, TheSlotAfterARamPicksAnotherRamOrAWait) {
    const struct {
        int attackType;
        NPC::StepFunc next;
    } cases[] = {{0, kRam}, {10, kWait}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attackType);
        Args a;
        a.attackType = {c.attackType, 0};
        NpcBoss4* b = standingBoss(a);
        b->activeAttack();
        bool over = false;
        for (int n = 0; n < 70 && !over; ++n) {
            // Whether the ram ends in this frame must be worked out first, as the timer starts
            // again with what follows.
            over = b->stateTimer + 1.f / 60 > 1.0f;
            frame();
        }
        ASSERT_TRUE(over);
        EXPECT_EQ(b->stepFunc, c.next);
        // After a ram that leads to a ram the step looks the same, so only the small timer shows
        // that a new one has begun.
        EXPECT_LT(b->stateTimer, 0.1f) << "what follows starts at once";
        world->removeAllChildren();
    }
}

TEST_F(Boss4, BelowHalfHealthThePlayersFireKeepsItWaitingGunnersFireDoesNot) {
    const struct {
        bool automatic;
        bool rams;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.automatic ? "gunners" : "player");
        Args a;
        a.actionTime0 = a.actionTime1 = a.actionTime2 = {300, 300};
        NpcBoss4* b = standingBoss(a);
        // The health is set directly, and the new wait then begins with the boss already below
        // half.
        b->hp = 400;
        b->activeWait();
        bool rammed = false;
        // 180 frames are 3 s, ten times the wait of 0.3 s, so without the hits it would have
        // rammed long before.
        for (int n = 0; n < 180 && !rammed; ++n) {
            // A hit every 0.2 s comes sooner than the shortest pause of 0.5 s after which the boss
            // rams. Fifteen hits take 15 points, so it stays below half.
            if (n % 12 == 0) hit(b, 1, 0, c.automatic);  // five hits a second
            frame();
            rammed = b->stepFunc == kRam;
        }
        EXPECT_EQ(rammed, c.rams);
        if (!c.automatic) {
            // The player stops: 0.5 to 1.5 s later it rams.
            const int waited = framesUntil([b] { return b->stepFunc == kRam; }, 120);
            // 1.5 s are 90 frames, with one more for the frame in which the timer passes it.
            EXPECT_LE(waited, 91);
            EXPECT_EQ(b->stepFunc, kRam);
        }
        world->removeAllChildren();
    }
    // At half health or more the player's fire does not hold it.
    Args a;
    a.actionTime0 = a.actionTime1 = a.actionTime2 = {300, 300};
    NpcBoss4* b = standingBoss(a);
    // The two hits before the ram is due at 0.3 s take at most one point each, so it stays above
    // 500 throughout.
    b->hp = 600;
    b->activeWait();
    for (int n = 0; n < 30 && b->stepFunc != kRam; ++n) {
        if (n % 12 == 0) hit(b, 0.1f);
        frame();
    }
    EXPECT_EQ(b->stepFunc, kRam);
}

TEST_F(Boss4, ElevenPairsBlendOverPointTwoSeconds) {
    // The mix times are in static data that all bosses of this class use, so no boss is made here.
    ASSERT_NE(NpcBoss4::_stateData, nullptr);
    const engine::SkeletonData* data = NpcBoss4::_skeletonData;
    const char* const pairs[][2] = {
        {"chuchang", "daiji"}, {"daiji", "chuchang"}, {"daiji", "gongji1"},  {"daiji", "gongji2"},
        {"gongji1", "daiji"},  {"gongji2", "daiji"},  {"gongji1", "gongji2"}, {"gongji2", "gongji1"},
        {"gongji1", "siwang"}, {"gongji2", "siwang"}, {"siwang", "daiji"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::string(p[0]) + " to " + p[1]);
        EXPECT_FLOAT_EQ(NpcBoss4::_stateData->getMix(data->findAnimation(p[0]), data->findAnimation(p[1])), 0.2f);
    }
    // A mix goes one way: from siwang to daiji is listed, from daiji to siwang is not and switches
    // without a blend.
    EXPECT_EQ(NpcBoss4::_stateData->getMix(data->findAnimation("daiji"), data->findAnimation("siwang")), 0.f);
    EXPECT_EQ(NpcBoss4::_stateData->getMix(data->findAnimation("siwang"), data->findAnimation("chuchang")), 0.f);
}

TEST_F(Boss4, ItsKillIsRecordedUnder1049AndScores1000WithTheBarKept) {
    // Three hit points last for three hits, as the armour lets one point through however large the
    // damage.
    NpcBoss4* b = standingBoss(Args{3});
    engine::NodeHandle<NpcBoss4> alive(b);
    EXPECT_EQ(b->coinCount, 30u);
    for (int i = 0; i < 3; ++i) hit(b, 1000);
    EXPECT_FALSE(b->isActive);
    EXPECT_EQ(NPC::killed_id, std::vector<int>{1049});
    EXPECT_EQ(BattleRunningData::data.getScore(), 1000);
    frames(30);
    EXPECT_TRUE(b->hpBar->isVisible());
    frames(150);
    EXPECT_FALSE(alive.get());
    // The coins are counted once the boss is gone, and they match its coinCount.
    EXPECT_EQ(BattleRunningData::data.getDropCoin(), 30);
}

}  // namespace
