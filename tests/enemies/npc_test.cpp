// The enemy base: hits and kill bookkeeping, the one exit from the
// registry, the forced kill, the frame pulse and the death-sound limit,
// what the hit tests read, the belt hook and failed creation.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EnemyFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"

namespace {

using engine::Vec2;

// A bare enemy that counts its hurts and deaths.
class Target : public NPC {
public:
    // A failed allocation gives null instead of throwing, and the check of t before init keeps
    // that null from being used.
    static Target* create() {
        auto* t = new (std::nothrow) Target;
        return engine::finishCreate(t, t && t->init());
    }
    // Counting replaces the reactions to a hit and to a death, so a killed Target stays a child of
    // the field until a test removes it. The tests can go on reading its fields after the kill.
    void goHurt() override { ++hurts; }
    void goDeath() override { ++deaths; }
    int hurts = 0;
    int deaths = 0;

protected:
    Target() = default;
};

class EnemyBase : public enemy_test::EnemyFixture {
protected:
    // The field holds the enemy, the returned pointer does not: it must not be used once the enemy
    // has been removed and a frame has passed. All targets share the id 11003 unless told
    // otherwise, so kill lists show how many died, not which one.
    Target* target(float hp = 12, int id = 11003) {
        Target* t = Target::create();
        t->hp = hp;
        t->enemyId = id;
        t->score = 7;
        world->addChild(t);
        return t;
    }
    BattleRunningData& run = BattleRunningData::data;
};

// The damage is multiplied by the factor of the current hit kind: 10 * 1.5 = 15 takes 12 hp to -3,
// without stopping at 0. The shown number drops the fraction while hp loses all of it, so a hit of
// 0.8 shows 0 and leaves 11.2. Exactly 0 hp is a kill, and a time scale of exactly 0.96 still
// counts as slow.
TEST_F(EnemyBase, HitsApplyFactorsAndBookOneKill) {
    const struct {
        const char* name;
        int kind;
        float factor;  // the weapon factor at that kind
        float damage;
        bool byPlayer;
        float timeScale;
        int shown;
        float hpAfter;
        int combo;
        bool kill;
        bool slowList;  // the kill lands in the slowed-time list
    } cases[] = {
        {"10 x 1.5 on 12 hp", 0, 1.5f, 10, true, 1.f, 15, -3, 1, true, false},
        {"a hit of 0.8", 0, 1.f, 0.8f, true, 1.f, 0, 11.2f, 1, false, false},
        {"a rocket kind 3 at factor 2", 3, 2.f, 5, true, 1.f, 10, 2, 1, false, false},
        {"an automatic gunner's kill", 0, 1.f, 20, false, 1.f, 20, -8, 0, true, false},
        {"a kill in slow motion at 0.96", 1, 1.f, 12, true, 0.96f, 12, 0, 1, true, true},
        {"a kill just above 0.96", 2, 1.f, 12, true, 0.97f, 12, 0, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The kill lists, combo and score are shared by the whole program, so every case starts by
        // emptying them. Otherwise a kill of the case before would be found in the comparisons
        // below.
        NPC::clearEnemyCount();
        run.combo = 0;
        run.score = 0;
        LogicTimer::setTimeScale(c.timeScale);
        Target* t = target();
        t->weaponFactors[static_cast<size_t>(c.kind)] = c.factor;
        t->hitKind = c.kind;
        const int left = run.enemiesLeft;

        // 40 is the weapon that the kill is booked under. The automatic gunner goes through the
        // other method, which leaves the combo alone.
        const int shown = c.byPlayer ? t->getHits(c.damage, 40) : t->getHitsByAI(c.damage, -1);
        EXPECT_EQ(shown, c.shown);
        EXPECT_FLOAT_EQ(t->hp, c.hpAfter);
        EXPECT_EQ(run.combo, c.combo);
        EXPECT_EQ(t->deaths, c.kill ? 1 : 0);
        EXPECT_EQ(t->hurts, c.kill ? 0 : 1);
        EXPECT_EQ(t->isKilled, c.kill);
        EXPECT_EQ(run.enemiesLeft, left - (c.kill ? 1 : 0)) << "a kill leaves the registry at once";
        EXPECT_EQ(run.score, c.kill ? 7 : 0);
        const std::vector<int> one{11003}, none;
        EXPECT_EQ(NPC::killed_id, c.kill ? one : none);
        // Just a player's kill adds a weapon, so after a gunner's kill this list is shorter than
        // killed_id. The two cannot be paired by index.
        EXPECT_EQ(NPC::attached_weapon, c.kill && c.byPlayer ? std::vector<int>{40} : none);
        EXPECT_EQ(LogicTimer::_kill_in_slow, c.kill && c.byPlayer && c.slowList ? one : none);
        EXPECT_EQ(LogicTimer::_kill_in_normal, c.kill && c.byPlayer && !c.slowList ? one : none);

        // A second hit in the same frame: a dead enemy shows the plain
        // damage and counts nothing.
        const float hpBefore = t->hp;
        // In the first case the factor is still 1.5, yet the result is 10 and not 15: a dead enemy
        // hands the damage back before any factor is applied. A survivor's second hit is not
        // checked, since it may kill.
        const int second = t->getHits(10, 41);
        if (c.kill) {
            EXPECT_EQ(second, 10);
            EXPECT_EQ(t->hp, hpBefore);
            EXPECT_EQ(run.combo, c.combo);
            EXPECT_EQ(t->deaths, 1);
            EXPECT_EQ(NPC::killed_id.size(), 1u);
            EXPECT_EQ(NPC::attached_weapon.size(), c.byPlayer ? 1u : 0u);
        }
        t->removeFromParent();
    }
}

TEST_F(EnemyBase, TheNextAttackersKindReplacesALeftOverOne) {
    Target* t = target(100);
    // The factors are indexed by the hit kind. Kind 3 turns 10 into 30 and kind 1 turns it into 5,
    // so 100 hp end at 65; a kind left over from the first hit would give 30 again.
    t->weaponFactors = {1.f, 0.5f, 1.f, 3.f};
    t->hitKind = 3;
    EXPECT_EQ(t->getHitsByAI(10, -1), 30);
    t->hitKind = 1;
    EXPECT_EQ(t->getHits(10, 1), 5);
    EXPECT_FLOAT_EQ(t->hp, 65);
}

// Every road out of the registry lowers the enemies still to come once,
// whatever follows it.
TEST_F(EnemyBase, EachEnemyLeavesTheRegistryOnce) {
    // A parent that is not on the stage. The reference held here keeps it alive over the frames
    // that the cases run.
    engine::RefPtr<engine::Node> offStage = engine::Node::create();
    const struct {
        const char* name;
        bool onStage;
        std::function<void(NpcWalker*)> leave;
    } cases[] = {
        {"killed", true, [](NpcWalker* w) { w->getHits(1000, 1); }},
        {"arrived", true,
         [this](NpcWalker* w) {
             // At 3000 px a second a step of 1/60 s covers 50 px, so this one frame takes it from
             // -100 to -150 and it arrives.
             w->setPositionY(-100);
             w->moveSpeed = 3000;
             frames(1);
         }},
        {"removed from the field", true, [](NpcWalker* w) { w->removeFromParent(); }},
        {"never on stage, let go", false,
         [this, &offStage](NpcWalker*) {
             // This drops the parent's reference, but the release pool still has one. The enemy is
             // destroyed in the next frame, and its destruction has to take it out of the
             // registry.
             offStage->removeAllChildrenWithCleanup(true);
             frames(1);  // the release pool lets go of the last reference
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the enemy is made, so the checks also show that making one does not change
        // the count.
        const int left = run.enemiesLeft;
        NpcWalker* w = NpcWalker::create(0, 100, 5, 0);
        ASSERT_NE(w, nullptr);
        w->setPosition(320, 600);
        (c.onStage ? world : offStage.get())->addChild(w);
        ASSERT_EQ(registered(), 1u);
        c.leave(w);
        EXPECT_EQ(registered(), 0u);
        EXPECT_EQ(run.enemiesLeft, left - 1);
        // The enemy may be destroyed during these frames, so from here on its pointer is not
        // touched and only the field and the count are read.
        frames(400);  // deaths, removals and destruction play out
        EXPECT_TRUE(world->getChildren().empty());
        EXPECT_EQ(run.enemiesLeft, left - 1) << "left once";
    }
}

// The registry keeps the order of registration for every enemy that stays,
// whichever way the others leave, so the hit tests and the forced kills
// keep finding enemies in the same order.
TEST_F(EnemyBase, LeavingKeepsTheOrderOfTheOthers) {
    // Returns a copy made under the lock. Callers can then kill or remove enemies while they walk
    // the list, without holding the lock and without the list changing beneath them.
    const auto living = [] {
        NPC::RegistryLock lock;
        return NPC::LivingNPCs;
    };
    const struct {
        const char* name;
        std::function<void(std::vector<Target*>&)> leave;
        std::vector<size_t> stay;  // the indexes of the six that stay, in order
    } cases[] = {
        {"a middle one killed", [](std::vector<Target*>& t) { t[2]->getHits(100, 1); }, {0, 1, 3, 4, 5}},
        {"the first and the last removed",
         [](std::vector<Target*>& t) {
             t[0]->removeFromParent();
             t[5]->removeFromParent();
         },
         {1, 2, 3, 4}},
        {"one leaves twice, by its kill and its removal",
         [](std::vector<Target*>& t) {
             t[3]->getHits(100, 1);
             t[3]->removeFromParent();
             // The third exit in a row, after the kill and the removal, and it must find nothing
             // left to do. No frame has passed since the enemy was made, so the release pool still
             // keeps it alive.
             t[3]->pushOut();
         },
         {0, 1, 2, 4, 5}},
        {"taken out twice under the lock",
         [](std::vector<Target*>& t) {
             // The caller holds the lock around removeFromLivingNpc, whereas kills and removals
             // from the field are called without it.
             NPC::RegistryLock lock;
             t[1]->removeFromLivingNpc();
             t[1]->removeFromLivingNpc();
         },
         {0, 2, 3, 4, 5}},
        {"every other one killed while walking the registry",
         [&living](std::vector<Target*>&) {
             const std::vector<NPC*> before = living();
             // Walks the copy, because each kill shortens the registry at once. Stepping by two
             // through the registry itself would skip other enemies than the intended 0, 2 and 4.
             for (size_t i = 0; i < before.size(); i += 2) before[i]->getHits(100, 1);
         },
         {1, 3, 5}},
        {"one registered twice: the others still leave, and it leaves from both places",
         [](std::vector<Target*>& t) {
             {
                 NPC::RegistryLock lock;
                 // Adds a second entry for the same enemy, giving 0 1 2 3 4 5 1. The kills of 0
                 // and 2 leave 1 3 4 5 1, and the two removals leave 3 4 5. The block ends the
                 // lock before those kills.
                 t[1]->pushInStep();
             }
             t[0]->getHits(100, 1);
             t[2]->getHits(100, 1);
             NPC::RegistryLock lock;
             t[1]->removeFromLivingNpc();
             t[1]->removeFromLivingNpc();
         },
         {3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NPC::clearEnemyCount();
        std::vector<Target*> t;
        // The same id for all six: the comparison below goes by pointer, so the enemies stay
        // distinct.
        for (int i = 0; i < 6; ++i) t.push_back(target(50, 11003));
        c.leave(t);
        std::vector<NPC*> expected;
        for (size_t i : c.stay) expected.push_back(t[i]);
        EXPECT_EQ(living(), expected);
        // Those still registered can each still leave, in any order.
        for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
            // Going from the last to the first tests that the earlier exits left the remaining
            // entries where a removal can still find them.
            NPC::RegistryLock lock;
            (*it)->removeFromLivingNpc();
        }
        EXPECT_TRUE(living().empty());
        world->removeAllChildrenWithCleanup(true);
        frames(1);
    }
    // A battle's enemies after the last one's are found as well.
    Target* late = target();
    EXPECT_EQ(living(), std::vector<NPC*>{late});
    late->getHits(100, 1);
    EXPECT_TRUE(living().empty());
}

TEST_F(EnemyBase, AnEnemyThatIsNoEnemyLeavesWithoutCountingDown) {
    Target* t = target();
    // The flag affects the count alone: the enemy still leaves the registry like the others.
    t->countsAsEnemy = false;
    const int left = run.enemiesLeft;
    t->getHits(100, 1);
    t->removeFromParent();
    EXPECT_EQ(registered(), 0u);
    EXPECT_EQ(run.enemiesLeft, left);
}

TEST_F(EnemyBase, ForcedKillsTakeOneEnemyAFrameThenMoveTheClocks) {
    std::vector<Target*> targets{target(), target(), target()};
    const int left = run.enemiesLeft;
    // Known values, so the jump shows. Both clocks stand still while there is an enemy to kill;
    // the first call that finds none returns false and moves each by 100, to 105 and 106.
    LogicTimer::currentS = 5;
    LogicTimer::currentLogic = 6;
    for (size_t i = 0; i < targets.size(); ++i) {
        EXPECT_TRUE(NPC::forceDeadOne());
        EXPECT_EQ(targets[i]->deaths, 1) << "the first registered goes first";
        EXPECT_FALSE(targets[i]->isActive);
        EXPECT_EQ(registered(), targets.size() - 1 - i);
    }
    EXPECT_FLOAT_EQ(LogicTimer::currentS, 5);
    EXPECT_FALSE(NPC::forceDeadOne());
    EXPECT_FLOAT_EQ(LogicTimer::currentS, 105);
    EXPECT_FLOAT_EQ(LogicTimer::currentLogic, 106);
    EXPECT_EQ(run.enemiesLeft, left) << "no counting, no score, no kill entry";
    EXPECT_EQ(run.score, 0);
    EXPECT_TRUE(NPC::killed_id.empty());
    targets[0]->removeFromParent();
    EXPECT_EQ(run.enemiesLeft, left) << "a later exit does nothing";
}

TEST_F(EnemyBase, AllKilledWhileTheDeathsStillPlay) {
    NpcWalker* a = walker(200, 700);
    NpcWalker* b = walker(400, 700);
    // The answer follows the registry and not the field's children, so a battle can count as won
    // while the bodies are still falling.
    EXPECT_FALSE(NPC::allNpcKilled());
    a->getHits(1000, 1);
    EXPECT_FALSE(NPC::allNpcKilled());
    b->getHits(1000, 1);
    EXPECT_TRUE(NPC::allNpcKilled());
    frames(20);
    EXPECT_EQ(a->getParent(), world) << "still dying";
    EXPECT_EQ(b->getParent(), world);
    EXPECT_TRUE(NPC::allNpcKilled());
}

TEST_F(EnemyBase, ThePulseRaisesTheReorderEveryFourthFrameOfFortyMs) {
    NpcWalker* w = walker(320, 600);
    w->moveSpeed = 100;
    std::vector<int> pulses, resorts;
    int z = w->getLocalZOrder();
    for (int n = 1; n <= 12; ++n) {
        frame(0.04f);
        if (NPC::_need_reorder) pulses.push_back(n);
        // The walker moves 4 px in a frame, so its height has changed by the next one. An
        // unchanged order between pulses therefore means that the sorting was held back.
        if (w->getLocalZOrder() != z) resorts.push_back(n);
        z = w->getLocalZOrder();
    }
    EXPECT_EQ(pulses, (std::vector<int>{3, 7, 11}));
    EXPECT_EQ(resorts, pulses) << "an enemy re-sorts in pulse frames only";
    // The pulse falls in frame 11, but the order fits ten steps of 4 px: 600 - 40 = 560.
    EXPECT_EQ(z, NPC::depthOrder(600 - 10 * 100 * 0.04f)) << "by its height in the last pulse frame";
}

TEST_F(EnemyBase, TwoKillsInOneFrameMakeOneDeathSound) {
    NpcWalker* a = walker(200, 700);
    NpcWalker* b = walker(400, 700);
    NpcWalker* c = walker(300, 700);
    frame(0.04f);  // lifts the limit
    a->getHits(1000, 1);
    b->getHits(1000, 1);
    frame(0.01f);
    EXPECT_EQ(effects("sfx_zombieD_normal"), 1);
    c->getHits(1000, 1);
    // Only 0.02 s have passed since the sound, so the third kill falls within the limit. The last
    // frame brings the total to 0.05 s, past the limit, and would reveal a sound that had merely
    // been put off.
    frame(0.01f);
    EXPECT_EQ(effects("sfx_zombieD_normal"), 1) << "still inside 0.032 s";
    frame(0.03f);
    EXPECT_EQ(effects("sfx_zombieD_normal"), 1) << "a dropped sound is not queued";
}

TEST_F(EnemyBase, HitTestsReadOnlyThePublishedView) {
    // Made by hand and checked before any frame runs, so nothing has published its view yet.
    NpcWalker* w = NpcWalker::create(0, 100, 5, 0);
    w->setPosition(320, 500);
    world->addChild(w);
    const Vec2 chest(320, 530);
    EXPECT_FALSE(w->checkBullethit(chest)) << "not published yet";
    EXPECT_FALSE(w->checkBoomHit(Vec2(320, 500), 50));
    EXPECT_FALSE(w->checkLaserHit(10));
    EXPECT_FALSE(w->forceMove(0, 1136));

    NPC::publishHitViews();
    EXPECT_TRUE(w->checkBullethit(chest));
    EXPECT_TRUE(w->forceMove(400, 600));
    // Moves the enemy but not its view. Until the next publication the hit tests answer for (320,
    // 500), so a change of place has to be followed by a publication before it counts.
    w->setPosition(100, 900);
    EXPECT_TRUE(w->checkBullethit(chest)) << "the view lags until the next publication";
    EXPECT_EQ(w->viewPosition(), Vec2(320, 500));
    NPC::publishHitViews();
    EXPECT_FALSE(w->checkBullethit(chest));
    EXPECT_TRUE(w->checkBullethit(Vec2(100, 930)));

    // Off the stage: registered, published, and still no hit.
    engine::RefPtr<engine::Node> offStage = engine::Node::create();
    NpcWalker* away = NpcWalker::create(0, 100, 5, 0);
    away->setPosition(320, 500);
    offStage->addChild(away);
    // Publishing is not enough: the point lies on the enemy, yet it is missed because its parent
    // is not on the stage.
    NPC::publishHitViews();
    EXPECT_FALSE(away->checkBullethit(chest));
    EXPECT_FALSE(away->checkBoomHit(Vec2(320, 500), 50));
    offStage->removeAllChildrenWithCleanup(true);
}

// The blast hits when the distance is less than its radius plus the hit radius: 59 is under 50 +
// 10, but 50 is not under 50. The laser band is centred on x = 320 and includes its edge: 295 is
// 25 away, equal to 20 + 5, and hits, while 294.5 misses. Height plays no part for the laser.
TEST_F(EnemyBase, BlastAndLaserReachByTheHitRadius) {
    const struct {
        const char* name;
        Vec2 at;
        int hitRadius;
        bool blast;  // at (300, 400), radius 50
        bool laser;  // half width 20
    } cases[] = {
        {"blast centre", Vec2(300, 400), 0, true, true},
        {"50 px away: the blast's edge is out", Vec2(350, 400), 0, false, false},
        {"49.9 px away", Vec2(349.9f, 400), 0, true, false},
        {"a radius of 10 reaches 59 px", Vec2(300, 459), 10, true, true},
        {"the laser band's edge is in", Vec2(340, 1000), 0, false, true},
        {"half a pixel past it", Vec2(340.5f, 1000), 0, false, false},
        {"a radius of 5 widens the band", Vec2(295, 0), 5, false, true},
        {"right edge with a radius", Vec2(345, 200), 5, false, true},
        {"left of it", Vec2(294.5f, 200), 5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Target* t = target();
        t->setPosition(c.at);
        t->hitRadius = c.hitRadius;
        // Place and hit radius must be set before this, since the checks below read the published
        // view.
        NPC::publishHitViews();
        EXPECT_EQ(t->checkBoomHit(Vec2(300, 400), 50), c.blast);
        EXPECT_EQ(t->checkLaserHit(20), c.laser);
        t->removeFromParent();
    }
}

TEST_F(EnemyBase, ABeltCarriesItsRiderUntilItLetsGo) {
    // On the heap, so that it can be freed in the middle of the test. The enemy keeps a pointer to
    // the value and reads through it in each frame; the belt stays the test's own.
    auto belt = std::make_unique<std::atomic<float>>(-2.f);
    std::atomic<float> otherBelt{-9.f};
    NpcWalker* w = walker(320, 600);
    w->setOtherDis(belt.get());
    // The belt's value is a distance per frame, not per second: three frames of -2 take 600 to
    // 594.
    frames(3);
    EXPECT_FLOAT_EQ(w->getPositionY(), 594);
    // A release names its belt, and it takes effect only if the enemy is on that one. An enemy
    // already handed to another belt is thus not dropped by the old one.
    w->removeOtherDis(&otherBelt);
    frame();
    EXPECT_FLOAT_EQ(w->getPositionY(), 592) << "another belt's release leaves it on this one";
    w->removeOtherDis(belt.get());
    frame();
    EXPECT_FLOAT_EQ(w->getPositionY(), 592);

    // Leaving the registry drops the belt: once freed it is never read.
    w->setOtherDis(belt.get());
    w->getHits(1000, 1);
    EXPECT_EQ(w->otherDis.load(), nullptr);
    // The body is still on the field in the frames that follow, so a pointer kept after the kill
    // would be read after its target was freed.
    belt.reset();
    frames(3);
    Target* forced = target();
    forced->setOtherDis(&otherBelt);
    // The walker has already left the registry, so the forced kill can only take this target. It
    // shows that this exit lets go of the belt too.
    NPC::forceDeadOne();
    EXPECT_EQ(forced->otherDis.load(), nullptr);
}

TEST_F(EnemyBase, AFailedCreateIsNullLoggedAndCountsNothing) {
    const struct {
        const char* name;
        int style;
        bool stylesLoaded;
    } cases[] = {
        {"style -1", -1, true},
        {"style 21", 21, true},
        {"no styles loaded", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing here loads the styles again, so this case has to stay last in the table.
        if (!c.stylesLoaded) NpcWalker::allStyles.clear();
        log.clear();
        const int left = run.enemiesLeft;
        EXPECT_EQ(NpcWalker::create(c.style, 10, 5, 40), nullptr);
        frame();
        EXPECT_TRUE(log.said("walker style " + std::to_string(c.style)));
        EXPECT_EQ(registered(), 0u);
        EXPECT_EQ(run.enemiesLeft, left) << "the wave counts a missing enemy, not the enemy";
    }
}

TEST_F(EnemyBase, ABareEnemyStartsOnTheWorldTextureAndDrawsNothing) {
    Target* t = target();
    EXPECT_EQ(t->getTexture(), NPC::_textureBIG.get());
    holdline_test::RecordingRenderer renderer;
    // Visiting gathers what the node would draw, so an empty list shows that it draws nothing
    // although it has a texture.
    t->visit(&renderer, engine::Mat4::IDENTITY);
    EXPECT_TRUE(renderer.quads.empty());
    EXPECT_EQ(t->damage, 5.f);
    EXPECT_EQ(t->coinCount, 1u);
    EXPECT_EQ(t->bloodColor, engine::Color3B(49, 67, 26));
    // The start value is drawn at random, so only its range can be checked.
    EXPECT_GE(t->popTimer, 0.f);
    EXPECT_LE(t->popTimer, 10.f);
}

TEST_F(EnemyBase, AMissingCachedAnimationIsLoggedOnceAndEndsAtOnce) {
    engine::Animation* first = NPC::cachedAnimation("no_such_animation");
    // The second request for the same name must add nothing to the log, yet still return an
    // animation that can be run.
    engine::Animation* second = NPC::cachedAnimation("no_such_animation");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(log.problems("enemies"), 1u);
    Target* t = target();
    t->runAction(engine::Sequence::create(engine::Animate::create(first), engine::RemoveSelf::create()));
    frame();
    EXPECT_TRUE(world->getChildren().empty()) << "the sequence reached its removal";
}

TEST_F(EnemyBase, ABattleStartForgetsTheLastBattle) {
    NpcWalker* w = walker(320, 600);
    std::atomic<float> belt{-1.f};
    w->setOtherDis(&belt);
    w->getHits(1000, 1);
    // Alive when the next battle starts, so it shows what the clearing does to an enemy that never
    // left by itself.
    NpcWalker* survivor = walker(320, 900);
    survivor->setOtherDis(&belt);
    // Makes sure there is something to forget; with empty lists the checks below would pass
    // without proving anything.
    ASSERT_FALSE(NPC::killed_id.empty());
    NPC::clearEnemyCount();
    EXPECT_TRUE(NPC::killed_id.empty());
    EXPECT_TRUE(NPC::attached_weapon.empty());
    EXPECT_TRUE(LogicTimer::_kill_in_normal.empty());
    EXPECT_TRUE(NPC::allNpcKilled());
    EXPECT_EQ(survivor->otherDis.load(), nullptr) << "the last battle's belt is gone";
    // The point lies on the survivor, which is still a child of the field. It is missed because
    // the clearing also ended its part in the hit tests.
    EXPECT_FALSE(survivor->checkBullethit(Vec2(320, 930)));
}

}  // namespace
