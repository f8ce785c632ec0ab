// The running battle's rules: hit points and their callbacks, fury, score,
// rewards, the start of play, the set-up from the tables and the star
// conditions.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BattleFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "battle/EnemyGameOver.h"
#include "data/CharacterInfo.h"
#include "data/EnemyInfo.h"
#include "data/LevelStarInfo.h"
#include "data/WeaponInfo.h"
#include "enemies/NPC.h"
#include "profile/UserInfo.h"
#include "weapons/GUN.h"

namespace {

using battle_test::setRows;

// Checks the battle's rules by writing the fields of the one shared BattleRunningData straight,
// calling a rule method and comparing what it left behind. SetUp hooks the hit, game over and
// progress callbacks to one string, so a test can compare which ran, in what order and with what
// fraction. Tests that read tables put their own rows in with setRows, and TearDown empties those
// tables again. Shots, kills and owned weapons are held outside the battle object, so a test that
// needs them clean must clear them itself.
class RunningData : public battle_test::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        run.setGetHitCall([this] { calls += "hit "; });
        run.setGameOverCall([this] { calls += "over "; });
        run.setProgressCall([this](float f) { calls += "progress " + shown(f) + " "; });
    }
    // The tables and the profile's weapons outlive a test, so rows left here would be found by
    // whichever test runs next. The fixture's own part is taken down last.
    void TearDown() override {
        setRows<WeaponInfo>({});
        setRows<CharacterInfo>({});
        setRows<LevelStarInfo>({});
        setRows<EnemyInfo>({});
        UserInfo::getInstance()->_weapons.clear();
        BattleFixture::TearDown();
    }
    static std::string shown(float f) {
        char text[32];
        // %g gives six significant digits, so 0.1f, which is a little more than 0.1 once widened
        // to double, still prints as "0.1" and matches the expected text.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(f));
        return text;
    }

    // A reference to the static object: assigning to run, as StarConditions does, replaces the
    // contents of the shared battle and does not point it elsewhere.
    BattleRunningData& run = BattleRunningData::data;
    std::string calls;
};

// The progress fraction is hp / maxHp after the change: from 2 by -1.5 leaves 0.5, and 0.5 / 5 is
// reported as 0.1.
TEST_F(RunningData, HitsAndHealsRunTheirCallbacksInOrder) {
    const struct {
        float start, d, hp;
        const char* calls;
        int combo;
        bool hitMark;
    } cases[] = {
        {5, -5, 0, "hit progress 0 ", 0, true},         // exactly 0 leaves the battle going
        {0, -1, 0, "hit over progress 0 ", 0, true},    // below 0: back to 0, game over, then progress
        {2, -1.5f, 0.5f, "hit progress 0.1 ", 0, true},
        {2, 0, 2, "progress 0.4 ", 3, false},           // 0 is a heal: no hit, combo kept
        {2, 10, 5, "progress 1 ", 3, false},            // a heal stops at maxHp
        {5, 1, 5, "progress 1 ", 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from " + shown(c.start) + " by " + shown(c.d));
        run.maxHp = 5;
        run.hp = c.start;
        // Combo and hit mark start at values a hit must change, so a row shows both that a hit
        // resets the combo and sets the mark, and that a heal touches neither.
        run.combo = 3;
        run.hitMark = false;
        // The string collects over the whole test, so without this a row would also see the
        // callbacks of the rows before it.
        calls.clear();
        run.changeHP(c.d);
        EXPECT_EQ(run.hp, c.hp);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(run.combo, c.combo);
        EXPECT_EQ(run.hitMark, c.hitMark);
    }
}

// A third of 300 is 100, so the hit points go 50, 150, 250, and the third heal stops at 300 where
// the plain sum would be 350.
TEST_F(RunningData, HealAddsAThirdOfTheMaximum) {
    run.maxHp = 300;
    run.hp = 50;
    run.healHP();
    EXPECT_EQ(run.hp, 150.f);
    run.healHP();
    run.healHP();
    EXPECT_EQ(run.hp, 300.f);
}

TEST_F(RunningData, WithoutLifeTheFractionIsZeroNotNaN) {
    run.maxHp = 0;
    run.hp = 0;
    // A fraction is never negative here, so -1 shows whether the callback ran. A NaN from 0 / 0
    // would fail the comparison too, as NaN equals nothing.
    float told = -1;
    run.setProgressCall([&](float f) { told = f; });
    run.changeHP(-1);
    EXPECT_EQ(told, 0.f);
    run.changeHP(0);
    EXPECT_EQ(told, 0.f);
    run.fullHP();  // tells 1.0, the start of play
    EXPECT_EQ(told, 1.f);
    LevelStarInfo type2, type12;
    type2.id = 1, type2.type = 2;
    type12.id = 2, type12.type = 12, type12.parameter = -1;
    setRows<LevelStarInfo>({type2, type12});
    // With no life the fraction counts as 0, which misses the 0.99 that type 2 asks for but does
    // pass a type 12 limit below zero.
    EXPECT_FALSE(run.checkStar(1));
    EXPECT_TRUE(run.checkStar(2)) << "0 is above -1 / 100";
}

// Each call adds rageAdd to the gauge whatever the points are, and the points times
// scoreMultiplier to the score. The gauge becomes ready only when the sum goes above 1, after
// which it is cut back to 1. Steps of 0.25 are exact in a float, so the edge at 1 is hit
// precisely.
TEST_F(RunningData, ScoreUpFillsFuryFirstThenAddsMultipliedPoints) {
    run.scoreMultiplier = 2;  // an elite level
    run.rageAdd = 0.25f;
    run.fury = 0.5f;
    run.scoreUp(5);
    EXPECT_EQ(run.score, 10);
    EXPECT_EQ(run.fury, 0.75f);
    EXPECT_FALSE(run.furyReady);

    run.scoreUp(5);  // 1.0 is not above 1
    EXPECT_EQ(run.fury, 1.f);
    EXPECT_FALSE(run.furyReady);
    run.scoreUp(5);
    EXPECT_EQ(run.fury, 1.f);
    EXPECT_TRUE(run.furyReady);

    run.fury = 0.5f;  // a ready gauge does not fill
    run.scoreUp(1);
    EXPECT_EQ(run.fury, 0.5f);
    // Three calls with 5 points and one with 1 make 16, doubled to 32: a ready gauge stops the
    // filling, not the scoring.
    EXPECT_EQ(run.score, 32);
}

// Each sum here would leave the int range, which is undefined behaviour for signed ints, so the
// counters must stay at INT_MAX. In scoreUp the product with the multiplier alone is already too
// large.
TEST_F(RunningData, ScoreAndCoinsStopAtTheIntRange) {
    run.scoreMultiplier = 3;
    run.score = INT_MAX - 10;
    run.scoreUp(INT_MAX);
    EXPECT_EQ(run.score, INT_MAX);
    run.droppedCoins = INT_MAX - 1;
    run.dropCoin(5);
    EXPECT_EQ(run.getDropCoin(), INT_MAX);
    run.combo = INT_MAX;
    run.comboUp();
    EXPECT_EQ(run.getCombo(), INT_MAX);
}

TEST_F(RunningData, FurySpendsAndBoosts) {
    const struct {
        const char* what;
        float fury;
        bool ready;
        std::function<void(BattleRunningData&)> act;
        float furyAfter;
        bool readyAfter;
    } cases[] = {
        {"spend with less left than it costs", 0.1f, true, [](BattleRunningData& r) { r.useCrazy(); }, 0, false},
        {"spend from a full gauge", 1, true, [](BattleRunningData& r) { r.useCrazy(); }, 0.8f, true},
        {"spend while not ready", 0.5f, false, [](BattleRunningData& r) { r.useCrazy(); }, 0.5f, false},
        {"boost by half", 0.25f, false, [](BattleRunningData& r) { r.crazyUp(); }, 0.75f, false},
        {"boost past full", 0.75f, false, [](BattleRunningData& r) { r.crazyUp(); }, 1, true},
        {"boost tops a ready gauge up", 0.6f, true, [](BattleRunningData& r) { r.crazyUp(); }, 1, true},
        {"empty", 0.6f, true, [](BattleRunningData& r) { r.emptyCrazy(); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run.furyCost = 0.2f;
        run.fury = c.fury;
        run.furyReady = c.ready;
        c.act(run);
        // Sums such as 1 - 0.2f carry rounding, so this compares within a few float steps where
        // the other tests ask for equality.
        EXPECT_FLOAT_EQ(run.getCrazy(), c.furyAfter);
        EXPECT_EQ(run.furyReady, c.readyAfter);
    }
}

// The level rows fit score * (100 + chapter) / 2000 rounded down, plus coins unless defeated: 1999
// * 101 / 2000 is 100, and 3 coins make 103. Endless gold is 95 / 10 = 9 plus 3 coins. Farm gold
// pays coinTop by the share of the target beaten: 90 * (30 - 10) / 30 = 60, plus 2 coins. Without
// a target there is no share to divide by, so the coins alone remain.
TEST_F(RunningData, Rewards) {
    const struct {
        const char* what;
        int score, chapter, coins, coinTop, farmTarget, left;
        std::function<int(const BattleRunningData&)> reward;
        int expected;
    } cases[] = {
        {"level gold", 1999, 1, 3, 0, 0, 0, [](const BattleRunningData& r) { return r.getGoldLevel(); }, 103},
        {"defeat gold", 1999, 1, 3, 0, 0, 0, [](const BattleRunningData& r) { return r.getGoldLevelDefeated(); },
         100},
        {"level gold past 32-bit products", 2000000000, 5, 0, 0, 0, 0,
         [](const BattleRunningData& r) { return r.getGoldLevel(); }, 105000000},
        {"endless gold", 95, 0, 3, 0, 0, 0, [](const BattleRunningData& r) { return r.getGoldEndless(); }, 12},
        {"endless coins capped", 95, 0, 0, 5, 0, 0, [](const BattleRunningData& r) { return r.getCoinEndless(); },
         5},
        {"endless coins", 45, 0, 0, 5, 0, 0, [](const BattleRunningData& r) { return r.getCoinEndless(); }, 4},
        {"farm gold", 0, 0, 2, 90, 30, 10, [](const BattleRunningData& r) { return r.getGoldFarm(); }, 62},
        {"farm gold past 32-bit products", 0, 0, 0, 2000000000, 3, 1,
         [](const BattleRunningData& r) { return r.getGoldFarm(); }, 1333333333},
        {"farm gold without a target", 0, 0, 2, 90, 0, -4, [](const BattleRunningData& r) { return r.getGoldFarm(); },
         2},
        {"farm coins", 95, 0, 0, 100, 0, 0, [](const BattleRunningData& r) { return r.getCoinFarm(); }, 3},
        {"farm coins capped", 95, 0, 0, 2, 0, 0, [](const BattleRunningData& r) { return r.getCoinFarm(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets all six inputs, so nothing carries over from the row before, even where a
        // reward does not read them.
        run.score = c.score;
        run.chapterNumber = c.chapter;
        run.droppedCoins = c.coins;
        run.coinTop = c.coinTop;
        run.farmTarget = c.farmTarget;
        run.enemiesLeft = c.left;
        EXPECT_EQ(c.reward(run), c.expected);
    }
}

TEST_F(RunningData, FullHPResetsThePlayAndKeepsTheSetUp) {
    run.totalEnemies = 40;
    run.enemiesLeft = 3;
    run.spawnedEnemies = 37;
    run.droppedCoins = 9;
    run.combo = 4;
    run.score = 800;
    run.maxHp = 120;
    run.hp = 7;
    run.furyReady = true;
    run.hitMark = true;
    run.rageDefault = 0.25f;
    run.fury = 1;
    // Item 1002 is left out and 1005 put in on purpose, to show which ids the reset reaches.
    run.itemUses = {{1000, 2}, {1001, 1}, {1003, 5}, {1005, 6}};
    run.scoreMultiplier = 2;
    run.chapterNumber = 3;
    run.coinTop = 50;
    run.farmTarget = 60;
    // Shots and the fired flags are static in GUN, not part of the battle, yet a new play must
    // forget them as well.
    GUN::_hit_count.push_back(std::make_unique<GunShoot>());
    GUN::_used_R = true;

    run.fullHP();
    // Only the progress callback runs: refilling the hit points is neither a hit nor a game over.
    EXPECT_EQ(calls, "progress 1 ");
    EXPECT_EQ(run.spawnedEnemies, 0);
    EXPECT_EQ(run.droppedCoins, 0);
    EXPECT_EQ(run.combo, 0);
    EXPECT_EQ(run.score, 0);
    EXPECT_EQ(run.enemiesLeft, 40);
    EXPECT_EQ(run.hp, 120.f);
    EXPECT_FALSE(run.furyReady);
    EXPECT_FALSE(run.hitMark);
    // The gauge starts at the character's rageDefault, not at empty.
    EXPECT_EQ(run.fury, 0.25f);
    // Ids 1000 to 1003 are written as 0 even where no entry existed, and other entries such as
    // 1005 stay, so the map is not simply cleared.
    EXPECT_EQ(run.itemUses, (std::map<int, int>{{1000, 0}, {1001, 0}, {1002, 0}, {1003, 0}, {1005, 6}}));
    EXPECT_TRUE(GUN::_hit_count.empty());
    EXPECT_FALSE(GUN::_used_R);
    EXPECT_EQ(run.totalEnemies, 40);
    EXPECT_EQ(run.scoreMultiplier, 2);
    EXPECT_EQ(run.chapterNumber, 3);
    EXPECT_EQ(run.coinTop, 50);
    EXPECT_EQ(run.farmTarget, 60);
}

// A defeated enemy lowers the number left and keeps the total: 3 becomes 2 of 3. farmTheWaves
// turns the target from setFarm into both numbers, and checkFarm holds once the fifth enemy has
// spawned. useItem returns the count including the use just made.
TEST_F(RunningData, EnemyCountersAndItemUses) {
    run.setTotalEnemies(3);
    run.outAnEnemy();
    EXPECT_EQ(run.getEnemyNumbers(), 2);
    EXPECT_EQ(run.totalEnemies, 3);
    run.setFarm(5);
    run.farmTheWaves();
    EXPECT_EQ(run.totalEnemies, 5);
    EXPECT_EQ(run.enemiesLeft, 5);
    run.spawnedEnemies = 4;
    EXPECT_FALSE(run.checkFarm());
    run.spawnedEnemies = 5;
    EXPECT_TRUE(run.checkFarm());
    EXPECT_EQ(run.useItem(1002), 1);
    EXPECT_EQ(run.useItem(1002), 2);
}

TEST_F(RunningData, GameOverCallAlsoBindsTheGameOverWave) {
    int overs = 0;
    // One set call must reach two places, the battle's own callback and the wave's _over_step.
    // Each is run once below, hence 2.
    run.setGameOverCall([&] { ++overs; });
    EnemyGameOver::_over_step();
    run.gameOverCall();
    EXPECT_EQ(overs, 2);
}

WeaponInfo weapon(int id, int family, int type, int level, int atk, int rate) {
    WeaponInfo row;
    row.id = id;
    // In this table, name holds the weapon's family number.
    row.name = family;
    row.type = type;
    row.level = level;
    row.wAtk = atk;
    row.wRate = rate;
    return row;
}

// Power is attack * rate / 60, and the best of each gun type is kept: 30 * 600 / 60 = 300 beats 20
// * 600 / 60 = 200 for type 0. Types 0 to 3 go to the m, s, r and b results in that order.
TEST_F(RunningData, MostPowerTakesTheBestBoughtWeaponOfEachFamily) {
    setRows<WeaponInfo>({
        weapon(10101, 101, 0, 1, 30, 600),        // 300
        weapon(10201, 102, 0, 2, 20, 600),        // 200: the machine guns keep 300
        weapon(20101, 201, 1, 0, 1000, 60),       // level 0: not bought, counts nothing
        weapon(30101, 301, 2, 1, 7, 10),          // 70 / 60
        weapon(40101, 401, 3, 1, 100000, 100000), // a product beyond 32 bits
        weapon(50101, 501, 4, 1, 60, 60),         // no such family
    });
    auto& owned = UserInfo::getInstance()->_weapons;
    // The second argument names the owned row, so it must match the ids above: family 101 owns row
    // 10101.
    for (int family : {101, 102, 201, 301, 401, 501}) owned.emplace(family, WeaponInfoData(family, family * 100 + 1, 0));
    // A stale value: since the only type 1 weapon is not bought, the load must write 0 itself and
    // not just leave the field alone.
    BattleRunningData::_most_power_s = 9;

    BattleRunningData::loadMostPower();
    EXPECT_EQ(BattleRunningData::_most_power_m, 300.f);
    EXPECT_EQ(BattleRunningData::_most_power_s, 0.f);
    EXPECT_FLOAT_EQ(BattleRunningData::_most_power_r, 70.f / 60);
    EXPECT_FLOAT_EQ(BattleRunningData::_most_power_b, 1e10f / 60);
}

TEST_F(RunningData, SetCharacterReadsTheRoleTable) {
    CharacterInfo role;
    role.id = 1003;
    role.life = 250;
    role.rageDefault = 0.3f;
    role.rageAdd = 0.05f;
    role.rageCost = 0.0007f;  // where the single-precision product differs
    // Guards the test's own number: if both ways of multiplying rounded to the same float, the
    // furyCost check below could not tell them apart.
    ASSERT_NE(0.4f * role.rageCost, static_cast<float>(0.4 * static_cast<double>(role.rageCost)));
    CharacterInfo first;
    first.id = 1000;
    first.life = 80;
    setRows<CharacterInfo>({first, role});

    run.setCharacter(1003);
    EXPECT_EQ(run.hp, 250.f);
    EXPECT_EQ(run.maxHp, 250.f);
    EXPECT_EQ(run.rageDefault, 0.3f);
    EXPECT_EQ(run.rageAdd, 0.05f);
    // The product is taken in double and narrowed once at the end.
    EXPECT_EQ(run.furyCost, static_cast<float>(0.4 * static_cast<double>(0.0007f)));

    run.setCharacter(4242);  // not in the table: the first row
    EXPECT_EQ(run.maxHp, 80.f);
}

// Star conditions: one table row per case, each on a fresh battle.
TEST_F(RunningData, StarConditions) {
    EnemyInfo forbidden, zombie;
    forbidden.id = 11002, forbidden.type = -1;  // first row: what ids the table lacks read as
    zombie.id = 11000, zombie.type = 0;
    // The order matters. The ids 0 and -3 in the kills case are not in the table and would read as
    // the forbidden first row, so that case passes only if such ids are skipped before the lookup.
    setRows<EnemyInfo>({forbidden, zombie});
    // These rows and the owned weapons tie family 101 to gun type 0 and 201 to type 1. Kills are
    // booked by family, while a type 10 star asks for a gun type.
    setRows<WeaponInfo>({weapon(10101, 101, 0, 1, 1, 1), weapon(20101, 201, 1, 1, 1, 1)});
    auto& owned = UserInfo::getInstance()->_weapons;
    owned.emplace(101, WeaponInfoData(101, 10101, 0));
    owned.emplace(201, WeaponInfoData(201, 20101, 0));

    using Setup = std::function<void(BattleRunningData&)>;
    // The helpers return a set-up to be run later, in the loop, so the inner lambdas capture by
    // value: the arguments are gone by then.
    const auto hp = [](float left) {
        return [left](BattleRunningData& r) {
            r.maxHp = 100;
            r.hp = left;
        };
    };
    const auto kills = [](std::vector<int> ids) { return [ids](BattleRunningData&) { NPC::killed_id = ids; }; };
    const auto weapons = [](std::vector<int> ids) {
        return [ids](BattleRunningData&) { NPC::attached_weapon = ids; };
    };
    const auto uses = [](std::map<int, int> counts) { return [counts](BattleRunningData& r) { r.itemUses = counts; }; };
    // Each number is one shot's hit value, and 0 is a miss. The records are made when the set-up
    // runs, because a unique_ptr could not be copied into a std::function.
    const auto shots = [](std::vector<int> hits) {
        return [hits](BattleRunningData&) {
            for (int hit : hits) GUN::_hit_count.push_back(std::make_unique<GunShoot>(GunShoot{hit}));
        };
    };
    // The flags stand in the order of gun types 0 to 3, so a type 9 row with b = 1 wants the
    // second one alone to be true.
    const auto fired = [](bool m, bool s, bool r, bool b) {
        return [=](BattleRunningData&) {
            GUN::_used_M = m, GUN::_used_S = s, GUN::_used_R = r, GUN::_used_B = b;
        };
    };
    const Setup nothing = [](BattleRunningData&) {};
    // Here b becomes the star's parameterType and d its parameter. The two hit point types differ
    // at 99 of 100: the float 0.99 is about 0.99000001, which is above the double 0.99 for type 2,
    // but equal to 99 / 100 taken as a float for type 12, and equal is not enough.
    const struct {
        const char* what;
        int type, b, d;
        Setup setup;
        bool holds;
    } cases[] = {
        {"always", 0, 0, 0, nothing, true},
        {"line never hit", 1, 0, 0, nothing, true},
        {"line hit", 1, 0, 0, [](BattleRunningData& r) { r.hitMark = true; }, false},
        {"99 of 100 hp: 0.99f is above 0.99 in double", 2, 0, 0, hp(99), true},
        {"98.99 of 100 hp", 2, 0, 0, hp(98.99f), false},
        {"no kills", 3, 0, 0, nothing, true},
        {"kills of allowed enemies; 0 and below are no kills", 3, 0, 0, kills({0, 11000, -3}), true},
        {"a forbidden kill", 3, 0, 0, kills({11000, 11002}), false},
        {"two kills by weapon 101", 4, 101, 2, weapons({101, 201, 101}), true},
        {"one kill by weapon 101", 4, 101, 2, weapons({101, 201}), false},
        {"item used twice", 5, 1001, 2, uses({{1001, 2}}), true},
        {"item used once", 5, 1001, 2, uses({{1001, 1}}), false},
        {"item never used, none needed", 5, 1001, 0, nothing, true},
        {"two slow-time kills", 6, 0, 2, [](BattleRunningData&) { LogicTimer::_kill_in_slow = {1, 2}; }, true},
        {"one slow-time kill", 6, 0, 2, [](BattleRunningData&) { LogicTimer::_kill_in_slow = {1}; }, false},
        {"no shots", 7, 0, 0, nothing, true},
        {"every shot hit", 7, 0, 0, shots({1, 1}), true},
        {"a shot missed", 7, 0, 0, shots({1, 1, 0}), false},
        {"no battle item used", 8, 0, 0, uses({{1005, 3}, {1000, 0}}), true},
        {"a battle item used", 8, 0, 0, uses({{1002, 1}}), false},
        {"only shotguns fired", 9, 1, 0, fired(false, true, false, false), true},
        {"shotguns and machine guns", 9, 1, 0, fired(true, true, false, false), false},
        {"nothing fired", 9, 1, 0, nothing, false},
        {"a family that does not exist", 9, 7, 0, fired(true, false, false, false), false},
        {"two shotgun kills", 10, 1, 2, weapons({201, 101, 201, 0}), true},
        {"two shotgun kills, three needed", 10, 1, 3, weapons({201, 101, 201}), false},
        {"no kills, none needed", 10, 1, 0, nothing, true},
        {"no kills, a negative count", 10, 1, -1, nothing, true},
        {"no kills, one needed", 10, 1, 1, nothing, false},
        {"item not used", 11, 1000, 0, nothing, true},
        {"item used", 11, 1000, 0, uses({{1000, 1}}), false},
        {"99 of 100 hp is not above 99 / 100 in single precision", 12, 0, 99, hp(99), false},
        {"99.5 of 100 hp", 12, 0, 99, hp(99.5f), true},
        {"an unknown type", 13, 0, 0, nothing, false},
    };
    std::vector<LevelStarInfo> stars;
    for (const auto& c : cases) {
        LevelStarInfo star;
        // Ids run from 1 in the order of the cases. The loop below counts the same way with ++id,
        // so both must walk the table in step.
        star.id = static_cast<int>(stars.size()) + 1;
        star.type = c.type, star.parameterType = c.b, star.parameter = c.d;
        stars.push_back(star);
    }
    setRows<LevelStarInfo>(stars);
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Resets what the battle holds, such as hit mark, item uses and hit points, but not the
        // static records, which the next four lines clear. Otherwise the kills or shots of one
        // case would count in the next.
        run = BattleRunningData();
        NPC::killed_id.clear();
        NPC::attached_weapon.clear();
        LogicTimer::_kill_in_slow.clear();
        GUN::clearGunShoot();
        c.setup(run);
        EXPECT_EQ(run.checkStar(++id), c.holds);
    }
}

TEST_F(RunningData, WithoutTheGunsShotRecordsNoGunHasFired) {
    // A program without guns hands nothing over: the start of play clears
    // nothing, and the star checks read no pull and no family.
    const BattleRunningData::ShotRecords handedOver = BattleRunningData::shotRecords;
    // The hand-over is static, so it is saved first and put back before the checks; later tests
    // rely on it.
    BattleRunningData::shotRecords = {};
    // A missed shot and a fired shotgun would turn both results round if they were read: the
    // all-hit star would fail and the shotgun star would hold.
    GUN::_hit_count.push_back(std::make_unique<GunShoot>(GunShoot{0}));
    GUN::_used_S = true;
    LevelStarInfo allHit, onlyShotguns;
    allHit.id = 1, allHit.type = 7;
    onlyShotguns.id = 2, onlyShotguns.type = 9, onlyShotguns.parameterType = 1;
    setRows<LevelStarInfo>({allHit, onlyShotguns});

    run.fullHP();
    const bool allHitHolds = run.checkStar(1);
    const bool onlyShotgunsHolds = run.checkStar(2);
    // Read before clearGunShoot below empties the list; the 1 shows that fullHP left the record
    // alone.
    const size_t recordsLeft = GUN::_hit_count.size();
    BattleRunningData::shotRecords = handedOver;
    GUN::clearGunShoot();

    EXPECT_EQ(recordsLeft, 1u);
    EXPECT_TRUE(allHitHolds);
    EXPECT_FALSE(onlyShotgunsHolds);
}

}  // namespace
