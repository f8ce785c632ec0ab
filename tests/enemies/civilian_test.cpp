// The civilian: friendly to the gunners but not to the player, safe below
// y 150, the hit points a kill or a rescue changes, the kill warning, the
// rescue flyer's claim, lift, carry and delivery (a test driver stands in
// for the flyer), and the list of claimable civilians across restarts,
// forced kills and destruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <thread>

#include "FamilyFixture.h"
#include "battle/BattleRunningData.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

namespace {

using engine::Vec2;

class Civilian : public enemy_test::FamilyFixture {
protected:
    BattleRunningData& run = BattleRunningData::data;

    engine::Sprite* warning() const {
        for (engine::Node* child : world->getChildren()) {
            auto* s = dynamic_cast<engine::Sprite*>(child);
            // Recognised by its frame's name. The frame is tested first because a sprite can be
            // without one.
            if (s && s->getSpriteFrame() && s->getSpriteFrame()->getName() == "battle_ui_warning_kill.png") return s;
        }
        return nullptr;
    }
    // Searches under the registry lock and only compares the pointer, so it may be asked about a
    // civilian that has already been destroyed.
    static bool listed(NpcCivilian* c) {
        NPC::RegistryLock lock;
        return std::find(NpcCivilian::allCivilians.begin(), NpcCivilian::allCivilians.end(), c) !=
               NpcCivilian::allCivilians.end();
    }

    // Stands in for the rescue flyer: claims a civilian, flies above it in
    // 0.5 s, lifts it, leaves for (320, -96) in distance / 400 s with sine-in
    // easing, delivers it and goes. Null when there was nothing to claim.
    engine::Node* flyer(NpcCivilian** claimed = nullptr) {
        // The claim comes first because it makes the civilian stand still; the point above it,
        // worked out once below, then stays right for the whole flight.
        NpcCivilian* civilian = NpcCivilian::saveAnCivilian();
        if (claimed) *claimed = civilian;
        if (!civilian) return nullptr;
        engine::Node* ufo = engine::Node::create();
        ufo->setPosition(320, 1200);
        world->addChild(ufo, 1400);
        const Vec2 above = civilian->getPosition() + Vec2(0, 192);
        const Vec2 exit(320, -96);
        // The lift comes before the flight out and the delivery before the flyer removes itself,
        // since a carried civilian takes its place from the flyer. From (200, 600) the path runs
        // from (200, 792) to (320, -96), about 896 px, and takes 2.24 s.
        ufo->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.5f, above), engine::CallFunc::create([civilian, ufo] { civilian->FlowUp(ufo); }),
            engine::EaseSineIn::create(engine::MoveTo::create(above.distance(exit) / 400, exit)),
            engine::CallFunc::create([civilian] { civilian->getSaved(); }), engine::RemoveSelf::create()));
        return ufo;
    }
};

// Being friendly is an answer for callers that ask; the bullet test and the damage do not look at
// it, so a hit worth all its hit points kills and records it like any other enemy.
TEST_F(Civilian, OnlyTheCivilianIsFriendlyAndThePlayersShotsStillKillIt) {
    NpcCivilian* c = civilian(300, 800);
    NpcWalker* others[] = {walker(100, 800), runner(150, 800), big(200, 800), commander(400, 800, 0, false, false)};
    EXPECT_TRUE(c->isFriendly());
    for (NpcWalker* w : others) EXPECT_FALSE(w->isFriendly());
    frame();
    {
        NPC::RegistryLock lock;
        EXPECT_TRUE(c->checkBullethit(Vec2(300, 830))) << "the player's bullets find it";
    }
    c->getHits(c->hp, 1);
    EXPECT_TRUE(c->isKilled);
    EXPECT_EQ(NPC::killed_id, std::vector<int>{61056});
}

// At 1 px a frame it drops from 160 past 150 in about 11 frames. That step takes it off the
// registry and the counter once, while the points and hit points wait for the arrival at the line.
TEST_F(Civilian, BelowOneFiftyItLeavesTheRegistryAndTheCounterThenNotAtArrival) {
    run.hp = 50;
    NpcCivilian* c = civilian(300, 160, 2, 50, -10, 60);  // 1 px a frame
    const int left = run.enemiesLeft;
    int framesToSafety = 0;
    // The cap of 100 frames makes a civilian that never leaves fail the checks below instead of
    // looping forever.
    while (registered() == 1 && framesToSafety < 100) {
        const float yBefore = c->getPositionY();
        frame();
        ++framesToSafety;
        if (registered() == 1) {
            EXPECT_GE(c->getPositionY(), 150.f) << "from " << yBefore;
        }
    }
    EXPECT_LT(c->getPositionY(), 150.f);
    EXPECT_GE(c->getPositionY(), 148.f) << "it left in the step that took it below 150";
    EXPECT_EQ(run.enemiesLeft, left - 1);
    EXPECT_FALSE(c->isActive);
    EXPECT_FALSE(listed(c));
    EXPECT_EQ(NpcCivilian::saveAnCivilian(), nullptr);

    // No more bubbles; it walks on to the line.
    const size_t children = c->getChildrenCount();
    // Almost run out, so a bubble would be due in the next frame; an unchanged child count shows
    // that none is made any more.
    c->popTimer = 0.001f;
    frame();
    EXPECT_EQ(c->getChildrenCount(), children);
    const int score = run.score;
    // From about 149 at 1 px a frame the line is some 270 frames away, well inside the limit.
    framesUntil([&] { return c->getPositionY() < -120; }, 600);
    EXPECT_EQ(run.enemiesLeft, left - 1) << "the arrival counts nothing more";
    EXPECT_EQ(run.score, score + 58) << "its points at the line";
    EXPECT_EQ(run.hp, 60.f) << "minus a negative damage";
    frames(8);
    EXPECT_EQ(count<NpcCivilian>(), 0u);
}

// A kill adds the signed damage to the player's hit points, the reverse of an arrival: 100 - 10
// gives 90, 50 + 15 gives 65, and 95 + 15 is cut to 100.
TEST_F(Civilian, AKillGivesItsDamageAndShowsTheWarningThatRisesGrowsAndFades) {
    const struct {
        float damage, hpBefore, hpAfter;
    } cases[] = {{-10, 100, 90}, {15, 50, 65}, {15, 95, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        run.hp = c.hpBefore;
        NpcCivilian* v = civilian(300, 700, 1, 50, c.damage);
        v->getHits(100, 1);
        EXPECT_EQ(run.hp, c.hpAfter);
        const float y = v->getPositionY() + 88;  // after the death's push-back
        const int z = v->getLocalZOrder();
        engine::Sprite* sign = warning();
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->getPosition(), Vec2(300, y));
        EXPECT_EQ(sign->getAnchorPoint(), Vec2(0.5f, 0.f));
        EXPECT_EQ(sign->getLocalZOrder(), z);
        EXPECT_EQ(sign->getScale(), 0.f);

        // With steps of 0.01 s the frame counts read as hundredths of a second, and they add up:
        // 10, 20, 90, 120, 139.
        const float dt = 0.01f;
        frames(10, dt);  // 0.1 s
        EXPECT_NEAR(sign->getScale(), 0.5f, 0.02f);
        frames(10, dt);  // 0.2 s
        EXPECT_NEAR(sign->getScale(), 1.f, 1e-4f);
        frames(70, dt);  // 0.9 s
        EXPECT_EQ(sign->getPositionY(), y);
        EXPECT_NEAR(sign->getScale(), 1.f, 1e-4f);
        EXPECT_EQ(sign->getOpacity(), 255);
        frames(30, dt);  // 1.2 s: halfway through the rise, with sine-in easing
        // The rise runs from 1.0 to 1.4 s over 320 px. Halfway, sine-in easing has covered 1 - cos
        // 45°, about 94 px, while scale (1 to 4) and opacity (255 to 0) change evenly and stand at
        // 2.5 and 127.
        EXPECT_NEAR(sign->getPositionY() - y, 320 * (1 - std::cos(3.14159265f / 4)), 4.f);
        EXPECT_NEAR(sign->getScale(), 2.5f, 0.1f);
        EXPECT_NEAR(sign->getOpacity(), 127, 6);
        frames(19, dt);  // 1.39 s
        ASSERT_EQ(warning(), sign);
        // 0.39 s of the 0.4 s is 0.975 of the rise, about 307 px.
        EXPECT_NEAR(sign->getPositionY() - y, 320 * (1 - std::cos(0.975f * 3.14159265f / 2)), 3.f);
        EXPECT_NEAR(sign->getScale(), 4.f, 0.1f);
        EXPECT_LT(sign->getOpacity(), 10);
        frames(3, dt);
        EXPECT_EQ(warning(), nullptr) << "gone when it has faded";
        // Clears the field between cases, so the next search for the sign cannot find anything
        // from this one.
        world->removeAllChildren();
    }
}

// A claim takes the civilian out of the registry, the claimable list and the enemy counter at
// once, so three claims lower the counter by three and a fourth finds nothing to count.
TEST_F(Civilian, ThreeFlyersClaimThreeDifferentCiviliansAndAFourthNone) {
    NpcCivilian* cs[] = {civilian(100, 800, 0, 50, -10, 60), civilian(300, 800, 1, 50, -10, 60),
                         civilian(500, 800, 2, 50, -10, 60)};
    NpcWalker* zombie = walker(320, 900);
    frame();
    const int left = run.enemiesLeft;
    std::set<NpcCivilian*> claimed;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(NpcCivilian::haveLivingNpc());
        NpcCivilian* c = NpcCivilian::saveAnCivilian();
        ASSERT_NE(c, nullptr);
        claimed.insert(c);
        EXPECT_EQ(run.enemiesLeft, left - 1 - i);
    }
    // Compared as sets, so the test does not depend on which civilian is handed out first.
    EXPECT_EQ(claimed, (std::set<NpcCivilian*>{cs[0], cs[1], cs[2]}));
    EXPECT_FALSE(NpcCivilian::haveLivingNpc());
    EXPECT_EQ(NpcCivilian::saveAnCivilian(), nullptr);
    EXPECT_EQ(run.enemiesLeft, left - 3);
    EXPECT_EQ(registered(), 1u) << "the zombie only";

    // Claimed: they stand and cannot be shot, still swaying.
    const float rotation = cs[1]->bodySprite->getRotation();
    // The three began at the same height with the same speed and have run for one frame, so one
    // height serves for all of them.
    const float stand = cs[0]->getPositionY();
    frames(30);
    for (NpcCivilian* c : cs) {
        EXPECT_EQ(c->getPositionY(), stand);
        NPC::RegistryLock lock;
        EXPECT_FALSE(c->checkBullethit(c->getPosition() + Vec2(0, 20)));
    }
    EXPECT_NE(cs[1]->bodySprite->getRotation(), rotation);
    const float hp = cs[0]->hp;
    cs[0]->getHits(1000, 1);
    EXPECT_EQ(cs[0]->hp, hp);
    EXPECT_FALSE(cs[0]->isKilled);
    EXPECT_TRUE(NPC::killed_id.empty());
    EXPECT_EQ(zombie->getPositionY(), 900.f);
}

// Follows one rescue from claim to delivery. The counter drops at the claim, the hit points rise
// from 50 to 60 at the delivery, and neither the score nor the kill list changes.
TEST_F(Civilian, AFlyerLiftsCarriesAndDeliversItsCivilianForItsDamageWithoutPoints) {
    run.hp = 50;
    NpcCivilian* c = civilian(200, 600, 3, 50, -10, 40);
    frame();
    const int score = run.score;
    const int left = run.enemiesLeft;
    NpcCivilian* claimed = nullptr;
    engine::Node* ufo = flyer(&claimed);
    ASSERT_EQ(claimed, c);
    EXPECT_EQ(run.enemiesLeft, left - 1);
    const Vec2 stand = c->getPosition();

    frames(30);  // 0.5 s: the flyer is above it
    frame();
    EXPECT_EQ(c->getLocalZOrder(), 1440) << "in front of every enemy";
    EXPECT_EQ(c->getOpacity(), 128);
    EXPECT_EQ(c->bodySprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    const float bodyY = enemy_test::kShadowH / 2 + enemy_test::kBodyH / 2;
    EXPECT_GT(c->bodySprite->getPositionY(), bodyY);
    frames(12);  // 0.2 s of lift
    // The lift raises the body by 64 px in 0.2 s, which is 12 frames.
    EXPECT_NEAR(c->bodySprite->getPositionY(), bodyY + 64, 1e-3f);
    EXPECT_EQ(c->bodySprite->getPositionX(), enemy_test::kShadowW / 2);

    // Carried: 192 px under the flyer, one turn a second.
    const float r0 = c->bodySprite->getRotation();
    frames(14);
    const Vec2 flyerBefore = ufo->getPosition();
    frame();  // steps run before the actions that move the flyer
    // Fifteen frames at one turn a second make a quarter turn: 15 / 60 of 360 degrees.
    EXPECT_NEAR(c->bodySprite->getRotation() - r0, 90.f, 0.01f);
    EXPECT_EQ(c->getPosition(), flyerBefore - Vec2(0, 192));
    // Shows that the flyer did move in this frame; without that, the check above could not tell
    // its old place from its new one.
    EXPECT_NE(ufo->getPosition(), flyerBefore);
    EXPECT_NE(c->getPosition(), stand);
    EXPECT_EQ(run.hp, 50.f);

    framesUntil([this] { return count<NpcCivilian>() == 0; }, 600);
    EXPECT_EQ(count<NpcCivilian>(), 0u) << "delivered and gone";
    EXPECT_EQ(run.hp, 60.f) << "minus its negative damage";
    EXPECT_EQ(run.score, score) << "a rescue scores nothing";
    EXPECT_EQ(run.enemiesLeft, left - 1) << "counted once, at the claim";
    EXPECT_TRUE(NPC::killed_id.empty());
}

// The list is emptied while the old civilians are still registered, then they are killed off and
// given 60 frames to finish. The fresh one being the sole claim shows that none of them came back
// to the list on the way out.
TEST_F(Civilian, ARestartLeavesNoCivilianOfTheEarlierRunClaimable) {
    civilian(100, 800);
    civilian(300, 800);
    frame();
    NPC::gameEnd();
    NpcCivilian::resetList();
    EXPECT_FALSE(NpcCivilian::haveLivingNpc());
    EXPECT_EQ(NpcCivilian::saveAnCivilian(), nullptr);
    while (NPC::forceDeadOne()) frame();
    frames(60);
    NPC::clearEnemyCount();
    NpcCivilian::resetList();
    NpcCivilian* fresh = civilian(500, 900);
    EXPECT_EQ(NpcCivilian::saveAnCivilian(), fresh);
    EXPECT_EQ(NpcCivilian::saveAnCivilian(), nullptr);
}

TEST_F(Civilian, EveryWayOutOfTheRegistryLeavesTheClaimableListToo) {
    // Each way out acts on the first of two civilians. The forced kill is not told which to take,
    // so its case also relies on the first one registered being the one chosen.
    const struct {
        const char* way;
        void (*out)(NpcCivilian*);
    } cases[] = {
        {"forced kill", [](NpcCivilian*) { EXPECT_TRUE(NPC::forceDeadOne()); }},
        {"player's kill", [](NpcCivilian* c) { c->getHits(1000, 1); }},
        {"removed from the field", [](NpcCivilian* c) { c->removeFromParent(); }},
        {"new battle", [](NpcCivilian*) { NPC::clearEnemyCount(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        NpcCivilian* first = civilian(100, 800);
        NpcCivilian* second = civilian(300, 800);
        frame();
        c.out(first);
        EXPECT_FALSE(listed(first));
        // A new battle drops both civilians, so there the second is neither listed nor claimable.
        if (std::string(c.way) != "new battle") {
            EXPECT_TRUE(listed(second));
            EXPECT_EQ(NpcCivilian::saveAnCivilian(), second);
        }
        EXPECT_EQ(NpcCivilian::saveAnCivilian(), nullptr);
        frames(60);
        world->removeAllChildren();
        NPC::clearEnemyCount();
        NpcCivilian::resetList();
    }
}

// A civilian is listed from its creation, before it is placed on any world, so destruction alone
// must be enough to take it off.
TEST_F(Civilian, ACivilianDestroyedOffTheStageIsInNeitherList) {
    NpcCivilian* c = NpcCivilian::create(0, 50, -10, 40);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(listed(c));
    // A worker holds the last reference, so the object goes through the
    // deferred-delete queue and only the destructors run.
    c->retain();
    frame();  // the release pool lets go
    // The join makes sure the last release has happened before the next frame handles the queue; c
    // must not be used after it.
    std::thread([c] { c->release(); }).join();
    frame();  // the deferred deletion
    EXPECT_EQ(registered(), 0u);
    EXPECT_FALSE(NpcCivilian::haveLivingNpc());
    EXPECT_EQ(NpcCivilian::saveAnCivilian(), nullptr);
}

}  // namespace
