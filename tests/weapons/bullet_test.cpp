// Bullets: the field's edges, which enemy a hit goes to, the critical roll
// and the damage number, the gunners' bullet, the slow-motion boost, and an
// enemy that has gone between the test and the hit.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>

#include "WeaponFixture.h"
#include "battle/BattleRunningData.h"
#include "weapons/BulletAI.h"
#include "weapons/DamageView.h"

namespace {

using namespace weapon_test;
using engine::Vec2;

class Bullets : public WeaponFixture {
protected:
    // The number a damage view shows, read from its digit frames left to right.
    static std::string shown(DamageView* view, bool* critical = nullptr) {
        // Child order need not be reading order, so the digits are sorted by x before they are
        // joined.
        std::vector<engine::Node*> digits = view->getChildren();
        std::sort(digits.begin(), digits.end(),
                  [](engine::Node* a, engine::Node* b) { return a->getPositionX() < b->getPositionX(); });
        std::string text;
        for (engine::Node* n : digits) {
            const std::string name = static_cast<engine::Sprite*>(n)->getSpriteFrame()->getName();
            // Set anew for each digit, so the flag ends up telling about the rightmost one.
            if (critical) *critical = name.find("crit") != std::string::npos;
            text += name[name.size() - 5];  // "..._7.png"
        }
        return text;
    }
    std::vector<DamageView*> numbers() const { return inBatch<DamageView>(); }
};

TEST_F(Bullets, ABulletLeavesOnlyStrictlyBeyondTheFieldsEdges) {
    struct Case {
        float x, y;
        bool out;
    };
    // Each edge gets a bullet exactly on it, which stays, and one half a pixel past it, which
    // goes: top 1160, right 660, left -20.
    const Case cases[] = {{320, 1160, false}, {320, 1160.5f, true}, {660, 500, false},
                          {660.5f, 500, true}, {-20, 500, false},   {-20.5f, 500, true},
                          {320, -400, false}};  // no lower edge: bullets only fly up
    std::vector<ProbeBullet*> bullets;
    for (const Case& c : cases) bullets.push_back(bulletAt(Vec2(c.x, c.y)));
    frames(30);  // tested, faded for 0.2 s, gone
    const std::vector<ProbeBullet*> left = inBatch<ProbeBullet>();
    int gone = 0;
    for (size_t i = 0; i < bullets.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // Bullets that left are already freed, so their pointers are only compared; the opacity is
        // read just for those still in the batch.
        const bool stays = std::find(left.begin(), left.end(), bullets[i]) != left.end();
        EXPECT_EQ(stays, !c.out);
        if (stays) {
            EXPECT_EQ(bullets[i]->getOpacity(), 255);
        }
        gone += c.out;
    }
    // Three of the seven cases are out, so three must have been destroyed.
    EXPECT_EQ(ProbeBullet::destroyed, gone) << "every bullet that left is freed";
}

TEST_F(Bullets, OfTwoOverlappingEnemiesTheFirstRegisteredIsHit) {
    Bullet::_crity_chance = 0;
    TestEnemy* first = enemy(320, 500);
    TestEnemy* second = enemy(325, 505);
    // (322, 502) is inside both boxes: the first spans x 300 to 340 and y 480 to 520, the second x
    // 305 to 345 and y 485 to 525. With the critical chance at 0, the hit costs exactly 10.
    bulletAt(Vec2(322, 502));
    frames(3);
    EXPECT_EQ(first->hp, 90);
    EXPECT_EQ(second->hp, 100);
    EXPECT_TRUE(inBatch<ProbeBullet>().empty() || inBatch<ProbeBullet>()[0]->getNumberOfRunningActions() > 0)
        << "the bullet plays its hit and goes";
}

TEST_F(Bullets, TheCriticalRollAndTheShownNumber) {
    struct Case {
        int chance, roll;
        float damage;
        float hpLost;
        std::string number;
        bool critical;
    };
    // A roll strictly below the chance is critical and multiplies the damage by 1.5: at chance 30,
    // roll 29 turns 10 into 15 while roll 30 leaves it at 10. Chance 0 fails even on roll 0, and a
    // chance above 100 succeeds on the highest roll, 99.
    const Case cases[] = {
        {30, 29, 10, 15, "15", true},   {30, 30, 10, 10, "10", false},   {1030, 99, 10, 15, "15", true},
        {0, 0, 7.9f, 7.9f, "7", false},  // what the enemy returns, truncated
        {0, 50, 0, 0, "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chance) + " rolls " + std::to_string(c.roll));
        Bullet::_crity_chance = c.chance;
        TestEnemy* e = enemy(320, 500);
        bulletAt(Vec2(320, 500), c.damage);
        frame();  // the worker records
        // The roll is drawn when the hit is applied, so the seed is set between the two frames;
        // set earlier, the first frame could use it up.
        seedForRoll(c.roll);
        frame();  // the hit
        EXPECT_NEAR(100 - e->hp, c.hpLost, 1e-4);
        ASSERT_EQ(numbers().size(), 1u);
        bool critical = false;
        EXPECT_EQ(shown(numbers()[0], &critical), c.number);
        EXPECT_EQ(critical, c.critical);
        EXPECT_EQ(numbers()[0]->getLocalZOrder(), GUN::kNumberZ);
        numbers()[0]->removeFromParent();
        // The old enemy has to go, since the first registered one would take the next case's
        // bullet; the old number would spoil the count of one.
        e->removeFromParent();
    }
}

TEST_F(Bullets, TheNumberAppearsWhereTheBulletIsAtTheStepNotWhereItWasTested) {
    Bullet::_crity_chance = 0;
    enemy(320, 500);
    // 600 px a second is 10 px a frame. At 480 the bullet is just on the enemy's lower edge, 500 -
    // 20, which counts as a hit.
    ProbeBullet* b = bulletAt(Vec2(320, 470), 10, Vec2(0, 600));
    frame();  // moved to 480 and tested there
    const float tested = b->getPositionY();
    frame();  // moved to 490, hit applied
    ASSERT_EQ(numbers().size(), 1u);
    DamageView* view = numbers()[0];
    EXPECT_NEAR(view->getPositionY(), b->getPositionY(), 1e-4);
    EXPECT_NE(view->getPositionY(), tested);
    EXPECT_NEAR(view->getPositionX(), 320 + kDigitW, 1e-4) << "two digits centred on the bullet";
    frames(60);
    EXPECT_TRUE(numbers().empty()) << "a number lives 0.9 s";
}

TEST_F(Bullets, ANumberShowsEveryDigitOfItsValueAndZeroForNothingOrLess) {
    struct Case {
        int value;
        const char* text;
    };
    // INT_MIN has no positive counterpart in an int, so it checks that negative values are cut to
    // zero and not negated. INT_MAX is the longest number, with ten digits.
    const Case cases[] = {{0, "0"}, {-35, "0"}, {INT_MIN, "0"}, {7, "7"}, {1030, "1030"}, {INT_MAX, "2147483647"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        DamageView* view = DamageView::create(c.value, 0, Vec2(320, 500));
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(shown(view), c.text);
        // The view stands half the number's width to the right of the hit: "1030" is 4 * 16 = 64
        // px wide, so x is 352.
        const float width = kDigitW * static_cast<float>(std::string(c.text).size());
        EXPECT_NEAR(view->getPositionX(), 320 + width / 2, 1e-3) << "centred on the hit";
    }
}

TEST_F(Bullets, AGunnersBulletPassesFriendsAndLeavesThePullsRecordAlone) {
    Bullet::_crity_chance = 1000;  // never critical anyway
    // Registered first and on the same spot as the walker, the civilian would take the hit if
    // friends were not passed over.
    TestEnemy* civilian = enemy(320, 500);
    civilian->friendly = true;
    TestEnemy* walker = enemy(320, 500);
    auto pull = std::make_shared<GunShoot>();
    BulletAI* b = BulletAI::create(nullptr, nullptr);
    b->shoot = pull;
    batch->addChild(b, GUN::kBulletZ);
    b->setPosition(320, 500);
    b->active(10, 0, 0);
    BattleRunningData::data.combo = 3;
    frames(3);
    EXPECT_EQ(civilian->hp, 100);
    EXPECT_EQ(walker->hp, 90) << "no critical factor";
    EXPECT_EQ(pull->hit, 0);
    EXPECT_EQ(BattleRunningData::data.combo, 3) << "the gunners' hits raise no combo";

    // The counterpart: with the same two enemies, a player's bullet stops at the civilian and
    // marks its own pull record. Only a loss of some hit points is checked, as the chance of 1000
    // applies to this bullet.
    ProbeBullet* own = bulletAt(Vec2(320, 500));
    auto mine = std::make_shared<GunShoot>();
    own->shoot = mine;
    frames(3);
    EXPECT_LT(civilian->hp, 100) << "the player's bullet hits the first one, friend or not";
    EXPECT_EQ(mine->hit, 1);
}

TEST_F(Bullets, InSlowMotionTheBoostFallsToNothingInHalfALogicSecond) {
    LogicTimer::setTimeScale(0.2f);
    ProbeBullet* b = bulletAt(Vec2(320, 200), 10, Vec2(0, 1200));
    frame();
    // With a logic step of 1/60 s and a scale of 0.2, the slowed step is 1/300 s. The boost gives
    // back part of the difference, 1 - 2/60 = 0.967 of it after one frame, so the bullet moves
    // about 19.5 px, against 20 unslowed and 4 fully slowed.
    const float logic = 1.f / 60.f, slowed = logic * 0.2f;
    const float boost = 1 - 2 * logic;
    EXPECT_NEAR(b->getPositionY() - 200, 1200 * (slowed + boost * (logic - slowed)), 1e-3)
        << "a new bullet starts at almost its unslowed speed";
    // The boost ends at 0.5 s, between frame 29 (0.483 s) and frame 31 (0.517 s), so its step must
    // still be scheduled at the first check and gone at the second.
    frames(28);  // 29 logic frames: 0.483 s
    EXPECT_TRUE(b->isScheduled(schedule_selector(Bullet::normalStep)));
    frames(2);
    EXPECT_FALSE(b->isScheduled(schedule_selector(Bullet::normalStep)));
    const float y = b->getPositionY();
    frame();
    EXPECT_NEAR(b->getPositionY() - y, 1200 * slowed, 1e-3) << "then it flies at the slowed speed";
}

TEST_F(Bullets, AnEnemyGoneBetweenTestAndHitTakesNoDamageAndDiesOnce) {
    Bullet::_crity_chance = 0;
    TestEnemy* e = enemy(320, 500, 5);
    // Factor 2 makes the first hit 20, which takes the enemy from 5 to -15 and kills it. The
    // second bullet finds nobody to apply a factor, so its number is the plain 10.
    e->weaponFactors[0] = 2;
    e->retain();  // to read it after it has gone
    bulletAt(Vec2(320, 500));
    bulletAt(Vec2(320, 500));
    frame();  // both record the same enemy
    frame();  // the first kills it, the second finds it gone
    std::vector<std::string> shownNumbers;
    for (DamageView* v : numbers()) shownNumbers.push_back(shown(v));
    // Sorted because the order of the views in the batch is not what is being tested.
    std::sort(shownNumbers.begin(), shownNumbers.end());
    EXPECT_EQ(shownNumbers, (std::vector<std::string>{"10", "20"})) << "the plain damage for the one that came late";
    EXPECT_EQ(NPC::killed_id.size(), 1u);
    EXPECT_EQ(e->hp, -15);
    EXPECT_EQ(e->getParent(), nullptr);
    // Gives back the retain above. If alive is still above 0 after it, something else, such as a
    // bullet, is holding the enemy.
    e->release();
    EXPECT_EQ(TestEnemy::alive, 0);
}

}  // namespace
