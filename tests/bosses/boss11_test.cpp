// Bosses 11 and 21 on the built package: the escorts' ring and bursts, the
// guard that swallows every hit while an escort lives, the doors, the
// volleys and their pauses, the template's falling shots, the death (also
// forced), the hold between boss and escorts, and what boss 21 has of its
// own.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TemplateBossFixture.h"
#include "enemies/NPCCoinDroper.h"

namespace {

using boss_test::FortressArgs;
using boss_test::TemplateBossFixture;

// Pi / 180, for the orbit angles, which are kept in degrees.
constexpr float kRadiansPerDegree = 0.017453292f;

class Boss11 : public TemplateBossFixture {
protected:
    // A boss whose escorts are on the field (one frame).
    NpcBoss11* guarded(const FortressArgs& a = FortressArgs(), float x = 320, float y = 700) {
        // The escorts join the world in the frame after the boss, hence the one frame run here. A
        // boss that could not be made is returned as null for the caller's ASSERT.
        NpcBoss11* b = boss11(x, y, a);
        if (b) frame();
        return b;
    }
    static void killEscorts(NpcBoss11* b) {
        // Works on a copy of the list, so the loop does not depend on what a death does to the
        // boss's own.
        const std::vector<NpcBoss11Fly*> escorts = b->escorts;
        for (NpcBoss11Fly* e : escorts) kill(e);
    }
    // Frames until the doors are open, at most 2 s of them.
    void open(NpcBoss11* b) {
        // The wait ends at the limit too, so a caller that needs open doors has to check doorsOpen
        // afterwards.
        killEscorts(b);
        framesUntil([b] { return b->doorsOpen; }, 120);
    }
    // The battle times at which new bullets of class T came, and how many each time.
    template <class T>
    std::vector<std::pair<float, size_t>> shotsOver(int n) {
        // Bullets already met are held in seen for the whole run, and a frame without a new one
        // leaves no entry. A twin shot therefore appears as one time with a count of 2.
        std::vector<engine::RefPtr<T>> seen;
        std::vector<std::pair<float, size_t>> times;
        for (int i = 0; i < n; ++i) {
            frame();
            const size_t k = fresh<T>(&seen).size();
            if (k > 0) times.emplace_back(LogicTimer::getCurrentS(), k);
        }
        return times;
    }
    // The bar's fill is scaled by the share of health left: 900 of 1000 shows as 0.9.
    static float barShown(const SpriteBoss* b) { return b->hpBar->getBar()->getScaleX(); }
};

TEST_F(Boss11, WhileAnEscortLivesNoHitOfAnyAttackerChangesAnything_TheLastOnesDeathOpensTheDoors) {
    // Covers the four hit kinds fired by hand and two of them again as automatic fire, since the
    // guard must not depend on who shoots.
    const struct {
        int kind;
        bool automatic;
    } attackers[] = {{0, false}, {1, false}, {2, false}, {3, false}, {0, true}, {3, true}};
    NpcBoss11* b = guarded();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->escorts.size(), 4u);
    EXPECT_EQ(b->escortCount, 4);
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        for (const auto& a : attackers) {
            // The combo is read anew before each hit. The hit of 5000 is five times the boss's
            // health, so if the guard let one through, the boss would be dead and not merely
            // scratched.
            const int combo = BattleRunningData::data.combo;
            EXPECT_EQ(hit(b, 5000, a.kind, a.automatic), 0);
            EXPECT_FLOAT_EQ(b->hp, 1000.f);
            EXPECT_EQ(BattleRunningData::data.combo, combo) << "no combo";
            EXPECT_FLOAT_EQ(barShown(b), 1.f);
            EXPECT_EQ(b->heartSprite->getColor(), engine::Color3B(255, 255, 255)) << "no flash";
            EXPECT_FALSE(b->isKilled);
        }
        // The count drops in the moment of the kill, without a frame in between: 3 after the first
        // escort and 0 after the fourth. The attackers are tried again on each pass, so the guard
        // is tested with four, three, two and one escort left.
        kill(b->escorts[k]);
        EXPECT_EQ(b->escortCount, 3 - static_cast<int>(k));
        frame();
        EXPECT_FALSE(b->doorsOpen);
    }
    // The loop has already run one frame after the last kill, so this makes 50. The doors need 48
    // for their 0.8 s, and they count as open just after that.
    frames(49);  // 0.8 s after the last escort fell
    EXPECT_TRUE(b->doorsOpen);
    EXPECT_EQ(hit(b, 100), 100);
    EXPECT_FLOAT_EQ(b->hp, 900.f);
    EXPECT_FLOAT_EQ(barShown(b), 0.9f);
    EXPECT_EQ(b->heartSprite->getColor(), engine::Color3B(255, 0, 0));
    // Seven frames are about 0.117 s, just past the 0.1 s of red.
    frames(7);
    EXPECT_EQ(b->heartSprite->getColor(), engine::Color3B(255, 255, 255)) << "0.1 s of red";
}

TEST_F(Boss11, EscortsCircle120PxClockwiseOncePer3sFromTheirQuarters) {
    NpcBoss11* b = guarded();
    ASSERT_NE(b, nullptr);
    const std::vector<NpcBoss11Fly*> escorts = onWorld<NpcBoss11Fly>();
    ASSERT_EQ(escorts.size(), 4u) << "on the field one frame after the boss";
    // Four escorts share the circle, so their starting angles are 0, 90, 180 and 270 degrees.
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(escorts[i]->orbitOffset, 90.f * static_cast<float>(i));
    // 120 degrees a second from the boss's first step on, 0 straight above and 90 to the right.
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        // The expected angle is worked out from the battle time and not added up frame by frame,
        // so a drift in the boss's own turning would show. Sine for x and cosine for y put 0 at
        // the top and make growing angles run clockwise.
        const float turned = 120 * LogicTimer::getCurrentS();
        for (NpcBoss11Fly* e : escorts) {
            const float a = (e->orbitOffset + turned) * kRadiansPerDegree;
            EXPECT_NEAR(e->getPositionX(), 320 + 120 * std::sin(a), 0.1f);
            EXPECT_NEAR(e->getPositionY(), 700 + 120 * std::cos(a), 0.1f);
        }
        // guarded() has used one frame, so 44 more make 45, which is 0.75 s or 90 degrees. The
        // five passes end at 3.75 s, and the 45 frames after the loop bring the clock to 4.5 s.
        frames(step == 0 ? 44 : 45);  // to 0.75 s, then a quarter turn at a time
    }
    // A turn and a half (4.5 s) in: the first escort is straight below, the second on the left.
    frames(45);
    EXPECT_NEAR(LogicTimer::getCurrentS(), 4.5f, 0.001f);
    EXPECT_NEAR(escorts[0]->getPositionX(), 320, 0.1f);
    EXPECT_NEAR(escorts[0]->getPositionY(), 580, 0.1f);
    EXPECT_NEAR(escorts[1]->getPositionX(), 200, 0.1f);
    EXPECT_NEAR(escorts[1]->getPositionY(), 700, 0.1f);
}

// Each escort waits 0.5 s and then holds its fire until it is lower than the boss. The test
// watches the burst state of the four side by side and keeps the first start and the first four
// shots of each.
TEST_F(Boss11, AnEscortFiresItsBurstOfFourOnlyBelowTheBoss) {
    FortressArgs a;
    a.childActionTime = {500, 500};
    NpcBoss11* b = guarded(a);
    ASSERT_NE(b, nullptr);
    const std::vector<NpcBoss11Fly*> escorts = onWorld<NpcBoss11Fly>();
    ASSERT_EQ(escorts.size(), 4u);
    std::vector<std::vector<float>> shotTimes(4);
    std::vector<float> startTimes(4, -1);
    std::vector<engine::RefPtr<NpcBoss11Bullet>> seen;
    for (int i = 0; i < 150; ++i) {
        // The state before the frame is kept for comparison, as a start or a shot is visible only
        // as a change across the frame.
        std::vector<bool> wasFiring;
        std::vector<int> counted;
        for (NpcBoss11Fly* e : escorts) {
            wasFiring.push_back(e->burst.firing);
            counted.push_back(e->burst.shotCount);
        }
        frame();
        for (size_t k = 0; k < 4; ++k) {
            NpcBoss11Fly* e = escorts[k];
            // The start time is still -1 until the first burst, so later bursts do not overwrite
            // it.
            if (e->burst.firing && !wasFiring[k] && startTimes[k] < 0) {
                startTimes[k] = LogicTimer::getCurrentS();
                EXPECT_LT(e->getPositionY(), b->getPositionY()) << "a burst starts below the boss: " << k;
            }
            // A shot shows as a changed count, or as the end of firing, because the last shot also
            // closes the burst. The limit of four keeps a second burst out of the list.
            if (e->burst.shotCount != counted[k] || (!e->burst.firing && wasFiring[k]))
                if (shotTimes[k].size() < 4) shotTimes[k].push_back(LogicTimer::getCurrentS());
        }
        // New bullets are looked at in the very frame they appear, before they have fallen, so
        // their place can be compared exactly with an escort's.
        for (NpcBoss11Bullet* s : fresh<NpcBoss11Bullet>(&seen)) {
            EXPECT_FLOAT_EQ(s->damage, 2.f) << "the escorts' damage";
            bool under = false;
            for (NpcBoss11Fly* e : escorts)
                under = under || (s->getPositionX() == e->getPositionX() && s->getPositionY() == e->getPositionY() - 10);
            EXPECT_TRUE(under) << "10 px under an escort";
        }
    }
    // Offsets 0 and 270 see their wait run out above the boss; 90 and 180 are below.
    const float belowFrom[4] = {0.75f, 0.5f, 0.5f, 1.5f};
    // At 120 degrees a second the wait of 0.5 s ends after 60 degrees. Offsets 90 and 180 then
    // stand at 150 and 240, below the boss, and fire at once. Offset 0 stands at 60 and passes 90
    // at 0.75 s; offset 270 stands at 330 and needs half a turn in all, which is 1.5 s.
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(startTimes[k], belowFrom[k], 2.5f / 60);
        ASSERT_EQ(shotTimes[k].size(), 4u);
        // The first shot comes one interval after the start, not with it, so the four fall at
        // 0.15, 0.3, 0.45 and 0.6 s.
        for (size_t s = 0; s < 4; ++s)
            EXPECT_NEAR(shotTimes[k][s] - startTimes[k], 0.15f * static_cast<float>(s + 1), 1.5f / 60);
    }
}

// Doors and guns move apart from the middle at 110 with growing speed, the guns twice as far as
// the doors.
TEST_F(Boss11, TheDoorsSlide44PxAndTheGuns88PxIn08sAs6875TSquared) {
    NpcBoss11* b = guarded();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->gunSprites[0]->isVisible());
    killEscorts(b);
    for (int k = 1; k <= 48; ++k) {
        frame();
        const float t = static_cast<float>(k) / 60;
        const float a = 68.75f * t * t;
        // Every twelfth frame is checked, at 0.2, 0.4, 0.6 and 0.8 s, where the door has moved
        // 2.75, 11, 24.75 and 44 px. Even at the last of these the doors do not count as open, and
        // a hit still takes nothing.
        if (k % 12 != 0) continue;
        SCOPED_TRACE(k);
        EXPECT_FALSE(b->doorsOpen);
        EXPECT_NEAR(b->doorSprites[0]->getPositionX(), 110 - a, 0.05f);
        EXPECT_NEAR(b->doorSprites[1]->getPositionX(), 110 + a, 0.05f);
        EXPECT_NEAR(b->gunSprites[0]->getPositionX(), 110 - 2 * a, 0.05f);
        EXPECT_NEAR(b->gunSprites[1]->getPositionX(), 110 + 2 * a, 0.05f);
        EXPECT_TRUE(b->gunSprites[1]->isVisible());
        EXPECT_EQ(hit(b, 10), 0) << "still shut";
    }
    // One frame holds the timer at exactly 0.8 and puts the parts on their end positions; the next
    // one counts on from there.
    frames(2);
    ASSERT_TRUE(b->doorsOpen);
    EXPECT_FLOAT_EQ(b->stateTimer, 0.8f + 1.f / 60) << "held at 0.8, then on";
    // The end positions are 110 less and plus 44 for the doors, and 110 less and plus 88 for the
    // guns.
    const float at[4] = {66, 154, 22, 198};
    const engine::Sprite* parts[4] = {b->doorSprites[0], b->doorSprites[1], b->gunSprites[0], b->gunSprites[1]};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(parts[i]->getPositionX(), at[i]);
    EXPECT_FLOAT_EQ(b->doorSprites[0]->getPositionY(), 105.f);
}

// The pairs 501 and 500 pin down the border: exactly half of the 1000 health already belongs to
// the later phase with its longer pause.
TEST_F(Boss11, AVolleyIsElevenTwinShots015sApart_ThePausesComeFromActionTime2ThenTheHealthPhase) {
    const struct {
        float hp;  // of 1000, once the doors are open
        float pause;
    } cases[] = {{1000, 1.0f}, {501, 1.0f}, {500, 2.0f}, {100, 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        FortressArgs a;
        // A pause of 9 s would not end within the 7 s watched, so any use of ActionTime0 shows as
        // missing shots.
        a.actionTime0 = {9000, 9000};
        a.actionTime1 = {1000, 1000};
        a.actionTime2 = {2000, 2000};
        NpcBoss11* b = guarded(a);
        ASSERT_NE(b, nullptr);
        killEscorts(b);
        const float opened = LogicTimer::getCurrentS();
        // Health is set directly, because the doors are still shut and a hit would take nothing.
        b->hp = c.hp;
        std::vector<engine::RefPtr<NpcBoss11Bullet>> seen;
        std::vector<float> times;
        // Seven seconds hold the slowest case: first shot at 2.15 s, ten gaps of 0.15 s up to 3.65
        // s, then a pause of 2 s and the next volley's first shot at about 5.8 s.
        for (int i = 0; i < 60 * 7; ++i) {
            frame();
            const std::vector<NpcBoss11Bullet*> shots = fresh<NpcBoss11Bullet>(&seen);
            if (shots.empty()) continue;
            times.push_back(LogicTimer::getCurrentS());
            ASSERT_EQ(shots.size(), 2u) << "one twin shot a frame";
            EXPECT_FLOAT_EQ(shots[0]->getPositionX(), 320 - 110.f);
            EXPECT_FLOAT_EQ(shots[1]->getPositionX(), 320 + 110.f);
            EXPECT_FLOAT_EQ(shots[0]->getPositionY(), 700 - 66.f);
            EXPECT_FLOAT_EQ(shots[0]->damage, 6.f);
            EXPECT_EQ(shots[0]->getLocalZOrder(), b->getLocalZOrder() + 10);
        }
        // Eleven shots of the first volley and one of the next are needed to measure the pause
        // between them.
        ASSERT_GE(times.size(), 12u);
        // The first pause, from ActionTime2 whatever the health, counts from the last escort's death.
        // Due times are passed in whole frames: up to three frames late.
        const auto expectDue = [](float got, float want) {
            EXPECT_GE(got, want - 0.001f);
            EXPECT_LE(got, want + 3.5f / 60);
        };
        // The interval of 0.15 s also runs before a volley's first shot, so it is added to the
        // pause here and below.
        expectDue(times[0] - opened, 2.0f + 0.15f);
        for (size_t k = 1; k < 11; ++k) EXPECT_NEAR(times[k] - times[k - 1], 0.15f, 1.5f / 60) << k;
        expectDue(times[11] - times[10], c.pause + 0.15f);
        // Boss, bullets and escorts go one class at a time, so the next case counts its own shots
        // alone.
        removeAll<NpcBoss11>();
        removeAll<NpcBoss11Bullet>();
        removeAll<NpcBoss11Fly>();
    }
}

// Four kinds of shot share one behaviour and differ in id and hit box, so each is put through the
// same fall and the same kill.
TEST_F(Boss11, TheTemplatesFallingShotsCostTheirDamageOnceBelowY0AndScoreOneShotDown) {
    const struct {
        const char* name;
        std::function<FallingShot*()> make;
        int id;
        float bottom, top;  // of the box above the position
    } cases[] = {
        {"boss 11", [] { return NpcBoss11Bullet::create(1, 6); }, 920711, 96, 142},
        {"boss 21", [] { return NpcBoss21Bullet::create(1, 6); }, 920711, 96, 142},
        {"boss 14", [] { return NpcBoss14Bullet::create(1, 6, 80); }, 92141, 56, 104},
        {"boss 15", [] { return NpcBoss15Rocket::create(1, 6); }, 92151, 96, 142},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleRunningData::data.hp = 100;
        FallingShot* s = place(c.make(), 100, 305);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->enemyId, c.id);
        EXPECT_FALSE(s->countsAsEnemy);
        // The box reaches 24 px to either side with its edges included: x 124 and 76 hit, 124.5
        // misses. It lies wholly above the shot's position, from bottom to top, and half a pixel
        // beyond either end misses.
        EXPECT_TRUE(bulletHits(s, 124, 305 + c.bottom));
        EXPECT_TRUE(bulletHits(s, 76, 305 + c.top));
        EXPECT_FALSE(bulletHits(s, 100, 305 + c.bottom - 0.5f));
        EXPECT_FALSE(bulletHits(s, 100, 305 + c.top + 0.5f));
        EXPECT_FALSE(bulletHits(s, 124.5f, 305 + c.bottom));
        // 305 px at 10 px a frame: below y 0 in the 31st.
        const int n = framesUntil([] { return BattleRunningData::data.hp < 100; }, 60);
        EXPECT_EQ(n, 31);
        EXPECT_FLOAT_EQ(playerHp(), 94.f);
        EXPECT_TRUE(shaking());
        // A further second would reveal a shot that goes on charging the player while it is below
        // the field.
        frames(60);
        EXPECT_FLOAT_EQ(playerHp(), 94.f) << "once";

        FallingShot* t = place(c.make(), 100, 600);
        ASSERT_NE(t, nullptr);
        // The score is read before the kill, so the single point is measured whatever the first
        // shot and earlier cases left behind.
        const int score = BattleRunningData::data.score;
        kill(t);
        EXPECT_EQ(BattleRunningData::data.score, score + 1);
        EXPECT_EQ(NPC::killed_id.back(), c.id);
        frames(60);
        EXPECT_FLOAT_EQ(playerHp(), 94.f) << "shot down it costs nothing";
        EXPECT_TRUE(onWorld<FallingShot>().empty()) << "both burst and went";
    }
}

TEST_F(Boss11, AtSpeed0ItKeepsItsPlaceAndTheEscortsStillCircle) {
    NpcBoss11* b = guarded();
    ASSERT_NE(b, nullptr);
    NpcBoss11Fly* e = b->escorts[0];
    const engine::Vec2 before = e->getPosition();
    // 307 frames turn the ring by 614 degrees, which is 254 past a full turn, so an escort that
    // circles cannot be back where it started. Its distance to the boss must stay at 120.
    frames(60 * 5 + 7);
    EXPECT_EQ(b->getPosition(), engine::Vec2(320, 700));
    EXPECT_NE(e->getPosition(), before);
    EXPECT_NEAR(e->getPosition().distance(b->getPosition()), 120, 0.01f);
}

TEST_F(Boss11, Death_TheCoreGoesRedThenDark_TheHullSinksAndBursts_Coins2sGone24sNoSound) {
    NpcBoss11* b = guarded();
    ASSERT_NE(b, nullptr);
    open(b);
    ASSERT_TRUE(b->doorsOpen);
    // Sounds played so far, such as those of the escorts' deaths, are wiped so that the counts at
    // the end belong to the boss alone.
    engine::AudioEngine::getInstance()->reset();
    // The life cell outlives the node and holds null once the node is gone, so the removal can be
    // seen without touching b.
    const std::shared_ptr<engine::Node*> life = b->getLifeCell();
    kill(b);
    EXPECT_TRUE(b->isKilled);
    EXPECT_EQ(b->heartSprite->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(NPC::killed_id.back(), NpcBoss11::kEnemyId);
    // These 13 frames, about 0.22 s, are added to the wait for the coins below, which keeps both
    // times counted from the kill.
    frames(13);
    EXPECT_FALSE(b->heartSprite->isVisible());
    EXPECT_FALSE(b->hpBar->isVisible());
    const int coinsAt = framesUntil([this] { return !onWorld<NPCCoinDroper>().empty(); }, 200) + 13;
    EXPECT_NEAR(coinsAt / 60.f, 2.0f, 2.f / 60);
    EXPECT_EQ(b->bodySprite->getPosition(), engine::Vec2(0, 0)) << "sunk onto its shadow";
    EXPECT_EQ(b->bodySprite->getSpriteFrame(), NpcBoss11::_frame_dead.get());
    EXPECT_FALSE(b->doorSprites[0]->isVisible());
    EXPECT_FALSE(b->gunSprites[1]->isVisible());
    EXPECT_EQ(b->coinCount, 30u);
    // Counts on from the coins, so the 2.4 s are measured from the kill as well.
    const int goneAt = coinsAt + framesUntil([&life] { return *life == nullptr; }, 60);
    EXPECT_NEAR(goneAt / 60.f, 2.4f, 3.f / 60);
    for (const std::string& sound : NPC::_dead_sfxs) EXPECT_EQ(effects(sound), 0) << "no death sound";
}

// The guard turns away hits, yet a forced kill has to get past it and still run the full course,
// coins included, while four escorts are alive.
TEST_F(Boss11, AForcedKillOfAGuardedBossRunsTheWholeDeath_ItsEscortsStay) {
    NpcBoss11* b = guarded();
    ASSERT_NE(b, nullptr);
    const int coins = BattleRunningData::data.droppedCoins;
    EXPECT_TRUE(NPC::forceDeadOne());
    // The coins fall after 2 s; two spare frames allow for rounding. The 40 frames after that
    // cover the remaining 0.4 s until the boss is removed.
    frames(60 * 2 + 2);
    EXPECT_EQ(BattleRunningData::data.droppedCoins, coins + 30);
    frames(40);
    EXPECT_TRUE(onWorld<NpcBoss11>().empty()) << "gone";
    const std::vector<NpcBoss11Fly*> escorts = onWorld<NpcBoss11Fly>();
    EXPECT_EQ(escorts.size(), 4u);
    // The boss has left the register and its four escorts remain in it, still active and open to a
    // normal kill.
    EXPECT_EQ(registered(), 4u);
    for (NpcBoss11Fly* e : escorts) {
        EXPECT_TRUE(e->isActive);
        kill(e);
    }
    frames(60);
    EXPECT_TRUE(onWorld<NpcBoss11Fly>().empty());
}

// Boss and escorts hold each other, so whichever side leaves first must let go, or neither would
// be freed. The test watches their life cells instead of the pointers.
TEST_F(Boss11, BossAndEscortsLetEachOtherGoWhicheverLeavesFirst) {
    const struct {
        const char* name;
        int framesBefore;  // 0: the boss goes before its escorts ever came
    } cases[] = {{"before the escorts came", 0}, {"after", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NpcBoss11* b = boss11(320, 700);
        ASSERT_NE(b, nullptr);
        // The boss's cell comes first, so lives[0] is the boss in the check below. The escorts are
        // taken from its list, since in the first case they are not on the world yet.
        std::vector<std::shared_ptr<engine::Node*>> lives{b->getLifeCell()};
        for (NpcBoss11Fly* e : b->escorts) lives.push_back(e->getLifeCell());
        frames(c.framesBefore);
        b->removeFromParentAndCleanup(true);
        frames(2);
        if (c.framesBefore > 0) {
            EXPECT_EQ(onWorld<NpcBoss11Fly>().size(), 4u) << "the escorts stay";
            // Out of the world but still held, the boss has to exist until its last escort has
            // gone.
            EXPECT_NE(*lives[0], nullptr) << "held by its escorts";
            removeAll<NpcBoss11Fly>();
            frames(2);
        }
        // Boss and escorts must be destroyed by now in both cases, and nothing may be left in the
        // register.
        for (const auto& life : lives) EXPECT_EQ(*life, nullptr);
        EXPECT_EQ(registered(), 0u);
    }
}

// Both bosses go through the same checks as an NpcBoss11 pointer; what differs is listed in the
// table. The frame pointers are read when the table is built, after SetUp has loaded the art.
TEST_F(Boss11, Boss21IsBoss11WithItsOwnArtIdsEightEscorts21TwinShotsAnd50Coins) {
    const struct {
        const char* name;
        std::function<NpcBoss11*(const FortressArgs&)> make;
        int id, escortId, escorts, twinShots;
        unsigned coins;
        engine::SpriteFrame* hull;
        engine::SpriteFrame* escortBody;
    } cases[] = {
        {"boss 11", [this](const FortressArgs& a) { return boss11(320, 700, a); }, 92110, 92111, 4, 11, 30,
         NpcBoss11::_frame_body.get(), NpcBoss11Fly::_frame_body.get()},
        {"boss 21", [this](const FortressArgs& a) { return boss21(320, 700, a); }, 92210, 92211, 8, 21, 50,
         NpcBoss21::_frame_body.get(), NpcBoss21Fly::_frame_body.get()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FortressArgs a;
        // A short first pause brings the volley early. Later pauses at full health come from
        // actionTime1, which stays at 100 s, so no second volley falls into the time watched.
        a.actionTime2 = {500, 500};
        NpcBoss11* b = c.make(a);
        ASSERT_NE(b, nullptr);
        frame();
        EXPECT_EQ(b->enemyId, c.id);
        EXPECT_EQ(b->coinCount, c.coins);
        EXPECT_EQ(b->bodySprite->getSpriteFrame(), c.hull);
        const std::vector<NpcBoss11Fly*> escorts = onWorld<NpcBoss11Fly>();
        ASSERT_EQ(escorts.size(), static_cast<size_t>(c.escorts));
        for (size_t i = 0; i < escorts.size(); ++i) {
            // The ring is shared evenly: 90 degrees apart with four escorts, 45 with eight.
            EXPECT_FLOAT_EQ(escorts[i]->orbitOffset, 360.f / static_cast<float>(c.escorts) * static_cast<float>(i));
            EXPECT_EQ(escorts[i]->enemyId, c.escortId);
            EXPECT_EQ(escorts[i]->bodySprite->getSpriteFrame(), c.escortBody);
        }
        killEscorts(b);
        EXPECT_EQ(NPC::killed_id.back(), c.escortId);
        size_t bullets = 0;
        // At 0.15 s a shot, 21 twin shots take a little over 3 s and so fit into the 5 s. The
        // counts are added up over the frames: 22 bullets for boss 11 and 42 for boss 21.
        for (const auto& [t, n] : shotsOver<NpcBoss11Bullet>(60 * 5)) {
            (void)t;
            bullets += n;
        }
        EXPECT_EQ(bullets, 2u * static_cast<size_t>(c.twinShots)) << "one volley in 5 s";
        removeAll<NpcBoss11>();
        removeAll<NpcBoss11Bullet>();
        removeAll<NpcBoss11Fly>();
    }
}

}  // namespace
