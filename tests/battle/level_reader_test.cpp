// Reading a level file: the header, the keys every wave has, the type
// names, the enemy total, malformed documents and the sample package.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "BattleFixture.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "battle/EnemyBoss2.h"
#include "battle/EnemyBoss5.h"
#include "battle/EnemyNormal.h"
#include "bosses/NpcBoss2.h"
#include "bosses/NpcBoss5.h"
#include "bosses/NpcBoss5Child.h"
#include "data/CodedForms.h"
#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "profile/UserInfo.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec2;
using Factors = EnemyWave::Factors;

// The interval a header gets when its speed reads as 0. The expected values follow 60 / speed: 30
// gives 2, 120 gives 0.5 and 0 gives infinity.
const float kEndless = std::numeric_limits<float>::infinity();

// Adds nothing but a short name for the shared run data. The level text is loaded through the base
// fixture, and the results are then read from three places: the header, the wave list and the
// enemy totals in the run data.
class LevelReader : public battle_test::BattleFixture {
protected:
    // A reference to the static object, not a copy, so the totals a load writes show here without
    // being fetched again.
    BattleRunningData& run = BattleRunningData::data;
};

TEST_F(LevelReader, ReadsTheHeaderAndEachFormOfWave) {
    // Three waves cover a timed wave, a formation and a boss with keys of its own. The text holds
    // integers throughout: times in milliseconds and weapon factors in thousandths, which the
    // checks below expect as seconds and plain factors.
    load(R"({
        "Scene": 7, "Soldier0": 5, "Damage0": 12, "Speed0": 30, "Soldier1": 0, "Damage1": 3, "Speed1": 120,
        "Waves": [
            {"Type": "normal", "Begin": 1500, "Hp": 100, "Weapon": "1000;1000;2000;500", "Damage": 5,
             "Speed": 40, "Skin": 2, "WaveType": 0, "WaveInfo": "5;10000;100;540"},
            {"Type": "quick", "Begin": 0, "WaveType": 1, "WaveInfo": "0:0;-100:50", "Weapon": "1000;1000;1000;1000"},
            {"Type": "boss2", "Begin": 20000, "Hp": 9000, "WaveType": 0, "WaveInfo": "1;1000;320;320",
             "Weapon": "1000;1000;1000;1000", "ActionTime0": "1000;2000", "ActionTime1": "3000;4000",
             "ActionTime2": "5000;6000", "AttackType": "1;2", "BlockDamage": 77}
        ]})");
    EXPECT_EQ(header->sceneType, 7);
    EXPECT_TRUE(header->leftSoldier);
    EXPECT_EQ(header->leftDamage, 12.f);
    // 60 / 30 = 2. The right soldier's 120 gives 0.5, and it is worked out although Soldier1 is 0,
    // so a soldier who is absent still has damage and interval filled in.
    EXPECT_EQ(header->leftInterval, 2.f);
    EXPECT_FALSE(header->rightSoldier);
    EXPECT_EQ(header->rightDamage, 3.f);
    EXPECT_EQ(header->rightInterval, 0.5f);

    ASSERT_EQ(waves().size(), 3u);
    const EnemyWave& timed = *waves()[0];
    EXPECT_NE(dynamic_cast<const EnemyNormal*>(&timed), nullptr);
    EXPECT_EQ(timed.beginTime, 1.5f);
    EXPECT_EQ(timed.hp, 100.f);
    // Thousandths in the order of the text: "1000;1000;2000;500" becomes 1, 1, 2 and 0.5.
    EXPECT_EQ(timed.weaponFactors, (Factors{1.f, 1.f, 2.f, 0.5f}));
    EXPECT_EQ(timed.damage, 5.f);
    EXPECT_EQ(timed.speed, 40.f);
    EXPECT_EQ(timed.skin, 2);
    EXPECT_EQ(timed.count, 5);
    // The second part of WaveInfo is the time for the whole wave, not for one enemy: 10000 ms
    // shared by 5 enemies is 2 s each. The last two parts are the ends of the x range.
    EXPECT_EQ(timed.interval, 2.f);
    EXPECT_EQ(timed.xMin, 100);
    EXPECT_EQ(timed.xMax, 540);
    // WaveType picks the member function that steps the wave: 0 gives stepWave, 1 gives
    // stepFormation. Type, which picks the class, is independent of it, as the quick wave below
    // shows.
    EXPECT_TRUE(timed.stepFunc == &EnemyWave::stepWave);
    EXPECT_FALSE(timed.finished);
    EXPECT_EQ(timed.elapsed, 0.f);

    const EnemyWave& formation = *waves()[1];
    EXPECT_TRUE(formation.stepFunc == &EnemyWave::stepFormation);
    // Formation points are offsets from (320, 1140), so "0:0" lands on that point itself and
    // "-100:50" becomes (220, 1190).
    EXPECT_EQ(formation.formation, (std::vector<Vec2>{Vec2(320, 1140), Vec2(220, 1190)}));

    auto* boss = dynamic_cast<EnemyBoss2*>(waves()[2]);
    ASSERT_NE(boss, nullptr);
    // Unlike Begin, the action times stay integers in milliseconds, because the boss takes the
    // pairs as they are.
    EXPECT_EQ(boss->actionTime0, (EnemyWave::Pair{1000, 2000}));
    EXPECT_EQ(boss->actionTime2, (EnemyWave::Pair{5000, 6000}));
    EXPECT_EQ(boss->attackType, (EnemyWave::Pair{1, 2}));
    EXPECT_EQ(boss->blockDamage, 77.f);
    // The boss is handed the wave's own pairs, which live until the list is cleared.
    auto* npc = dynamic_cast<NpcBoss2*>(boss->createNpc());
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->phaseActionTimes[0], boss->actionTime0);
    EXPECT_EQ(npc->phaseActionTimes[1], boss->actionTime1);
    EXPECT_EQ(npc->phaseActionTimes[2], boss->actionTime2);
    EXPECT_EQ(npc->actionTable, (std::array<int, 10>{0, 1, 1, 1, 1, 1, 1, 1, 1, 1})) << "AttackType 1";
    EXPECT_EQ(npc->orbHp, 77.f);

    // 5 from the timed wave, 2 formation points and 1 boss make 8. The count of enemies left
    // starts out equal to the total.
    EXPECT_EQ(run.totalEnemies, 8);
    EXPECT_EQ(run.enemiesLeft, 8);
}

TEST_F(LevelReader, EmptyWavesGiveNoWaveAndATotalOfZero) {
    // Values left from an earlier battle. The zeros below therefore prove that a load without
    // waves writes both totals instead of leaving them alone.
    run.totalEnemies = run.enemiesLeft = 9;
    load(R"({"Scene": 2, "Waves": []})");
    EXPECT_TRUE(waves().empty());
    EXPECT_EQ(run.totalEnemies, 0);
    EXPECT_EQ(run.enemiesLeft, 0);
    EXPECT_EQ(header->sceneType, 2);
}

// Checks all seven header fields, so a value that survives from an earlier level is noticed
// whichever field it is in. The intervals are infinite rather than 0 because a speed of 0 is the
// divisor.
void expectEmptyHeader(const BattleOptions& h) {
    EXPECT_EQ(h.sceneType, 0);
    EXPECT_FALSE(h.leftSoldier);
    EXPECT_FALSE(h.rightSoldier);
    EXPECT_EQ(h.leftDamage, 0.f);
    EXPECT_EQ(h.rightDamage, 0.f);
    EXPECT_EQ(h.leftInterval, kEndless);
    EXPECT_EQ(h.rightInterval, kEndless);
}

TEST_F(LevelReader, DocumentsWithoutAWaveList) {
    // Parsing is all or nothing: the text cut after a whole wave yields neither that wave nor its
    // Scene of 3. In the last case the document is valid, but each header value is of the wrong
    // kind for its key (a string, 1.0, a number beyond int) and reads as if it were absent.
    const struct {
        const char* what;
        const char* json;
    } cases[] = {
        {"not JSON", R"({"Scene": 3, "Waves": [)"},
        {"cut short after a whole wave",
         R"({"Scene": 3, "Soldier0": 1, "Waves": [{"Type": "normal", "WaveType": 0, "WaveInfo": "2;0;0;0"}, {"Ty)"},
        {"empty", ""},
        {"a root that is an array", R"([{"Type": "normal", "WaveType": 0, "WaveInfo": "2;0;0;0"}])"},
        {"a root that is a string", R"("Waves")"},
        {"waves that are an object", R"({"Waves": {"Type": "normal", "WaveType": 0, "WaveInfo": "2;0;0;0"}})"},
        {"waves that are a string", R"({"Waves": "normal"})"},
        {"header keys of other kinds", R"({"Scene": "3", "Soldier0": 1.0, "Soldier1": true, "Damage0": [5],
                                          "Speed0": 6000000000, "Speed1": "60", "Waves": null})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fills the header and the total with values that differ from the empty ones, so each case
        // passes through what the load resets and not through what was there before.
        BattleWave::options = BattleOptions{9, true, 1, 1, true, 1, 1};
        run.totalEnemies = 4;
        load(c.json);
        EXPECT_TRUE(waves().empty());
        EXPECT_EQ(run.totalEnemies, 0);
        expectEmptyHeader(*header);
    }
    SCOPED_TRACE("a missing file");
    // Calls the loader directly with a name that no file has. The outcome must match a malformed
    // file: no waves and an empty header.
    EnemyWave::loadWave("no_such_level", *header);
    EXPECT_TRUE(waves().empty());
    expectEmptyHeader(*header);
}

TEST_F(LevelReader, MalformedWavesReadByKind) {
    using Check = std::function<void(const EnemyWave&)>;
    // Each case is a level of one wave. "total" is the enemy total expected for the level, which
    // can differ from the wave's own count, and "check" looks at the fields that were read.
    const struct {
        const char* what;
        const char* wave;
        int total;
        Check check;
    } cases[] = {
        {"numbers of other kinds read as 0",
         R"({"Type": "normal", "Hp": 1.5, "Damage": "5", "Speed": 3000000000, "Skin": true, "Begin": -2000,
             "WaveType": 0, "WaveInfo": "1;0;0;0"})",
         1,
         [](const EnemyWave& w) {
             // 1.5 is not an integer, "5" is a string, 3000000000 does not fit an int and true is
             // a boolean, so all four read as 0. Begin is a valid integer, and its sign is kept:
             // -2000 ms is -2 s.
             EXPECT_EQ(w.hp, 0.f);
             EXPECT_EQ(w.damage, 0.f);
             EXPECT_EQ(w.speed, 0.f);
             EXPECT_EQ(w.skin, 0);
             EXPECT_EQ(w.beginTime, -2.f);
         }},
        {"no weapon: factors of 1.0",
         R"({"Type": "normal", "WaveType": 0, "WaveInfo": "1;0;0;0"})", 1,
         [](const EnemyWave& w) { EXPECT_EQ(w.weaponFactors, (Factors{1, 1, 1, 1})); }},
        {"a short weapon list: missing factors 1.0",
         R"({"Type": "normal", "Weapon": "500;250", "WaveType": 0, "WaveInfo": "1;0;0;0"})", 1,
         [](const EnemyWave& w) { EXPECT_EQ(w.weaponFactors, (Factors{0.5f, 0.25f, 1, 1})); }},
        {"a weapon that is not a string",
         R"({"Type": "normal", "Weapon": [500, 500, 500, 500], "WaveType": 0, "WaveInfo": "1;0;0;0"})", 1,
         [](const EnemyWave& w) { EXPECT_EQ(w.weaponFactors, (Factors{1, 1, 1, 1})); }},
        {"extra weapon parts are ignored",
         R"({"Type": "normal", "Weapon": "1;2;3;4;5", "WaveType": 0, "WaveInfo": "1;0;0;0"})", 1,
         [](const EnemyWave& w) { EXPECT_EQ(w.weaponFactors, (Factors{0.001f, 0.002f, 0.003f, 0.004f})); }},
        {"a timed wave without its info", R"({"Type": "normal", "WaveType": 0})", 0,
         [](const EnemyWave& w) {
             EXPECT_EQ(w.count, 0);
             EXPECT_EQ(w.interval, 0.f);
         }},
        {"a timed wave with only its count", R"({"Type": "normal", "WaveType": 0, "WaveInfo": "3"})", 3,
         [](const EnemyWave& w) {
             // Parts missing from the end of WaveInfo read as 0, while the count that is there
             // still holds and goes into the total.
             EXPECT_EQ(w.count, 3);
             EXPECT_EQ(w.interval, 0.f);
             EXPECT_EQ(w.xMin, 0);
             EXPECT_EQ(w.xMax, 0);
         }},
        {"a negative count adds nothing", R"({"Type": "normal", "WaveType": 0, "WaveInfo": "-4;1000;0;0"})", 0,
         [](const EnemyWave& w) {
             // The wave keeps its count of -4, but the interval stays 0 instead of becoming 1 s /
             // -4, and the total gains nothing, so a negative wave cannot cancel out enemies of
             // other waves.
             EXPECT_EQ(w.count, -4);
             EXPECT_EQ(w.interval, 0.f);
         }},
        {"a wave type given as a string reads as 0 (timed)",
         R"({"Type": "normal", "WaveType": "1", "WaveInfo": "2;1000;0;0"})", 2,
         [](const EnemyWave& w) { EXPECT_TRUE(w.stepFunc == &EnemyWave::stepWave); }},
        {"an unknown wave type is not counted and gets no step",
         R"({"Type": "normal", "WaveType": 2, "WaveInfo": "5;1000;0;0"})", 0,
         [](const EnemyWave& w) { EXPECT_TRUE(w.stepFunc == nullptr); }},
        {"formation points missing a part read it as 0",
         R"({"Type": "normal", "WaveType": 1, "WaveInfo": "5;;-7:-8:9"})", 2,
         [](const EnemyWave& w) {
             // "5" has no y and becomes (5, 0), the empty part between the semicolons makes no
             // point, and "-7:-8:9" drops its third number. Added to (320, 1140) this gives (325,
             // 1140) and (313, 1132), two enemies.
             EXPECT_EQ(w.formation, (std::vector<Vec2>{Vec2(325, 1140), Vec2(313, 1132)}));
         }},
        {"a formation without info", R"({"Type": "normal", "WaveType": 1, "WaveInfo": 5})", 0,
         [](const EnemyWave& w) { EXPECT_TRUE(w.formation.empty()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(levelOf({c.wave}));
        // A wave of a known Type stays in the list however bad its other keys are. Even the
        // unknown wave type is listed, with a null step function and a share of 0 in the total.
        ASSERT_EQ(waves().size(), 1u);
        EXPECT_EQ(BattleRunningData::data.totalEnemies, c.total);
        c.check(*waves()[0]);
    }
}

TEST_F(LevelReader, ElementsThatAreNoKnownWaveAreSkippedUncounted) {
    // Type must be a string that matches exactly, so the capital letter and the trailing space
    // both rule a wave out. Four of the skipped objects ask for 4 enemies each; counting them
    // would make the total 19 instead of 3.
    load(levelOf({"1", R"("normal")", "null", "[]", R"({"Type": 5, "WaveType": 0, "WaveInfo": "4;0;0;0"})",
                  R"({"WaveType": 0, "WaveInfo": "4;0;0;0"})",
                  R"({"Type": "Normal", "WaveType": 0, "WaveInfo": "4;0;0;0"})",
                  R"({"Type": "normal ", "WaveType": 0, "WaveInfo": "4;0;0;0"})",
                  R"({"Type": "quick", "WaveType": 0, "WaveInfo": "3;0;0;0"})"}));
    ASSERT_EQ(waves().size(), 1u);
    EXPECT_EQ(waves()[0]->count, 3);
    EXPECT_EQ(BattleRunningData::data.totalEnemies, 3);
}

TEST_F(LevelReader, AnEnemyTotalBeyondTheIntRangeStopsAtItsTop) {
    // The count alone is already INT_MAX, and the single formation point would take the sum one
    // past it. The total stays at the top instead of wrapping to a negative number.
    load(levelOf({R"({"Type": "normal", "WaveType": 0, "WaveInfo": "2147483647;0;0;0"})",
                  R"({"Type": "normal", "WaveType": 1, "WaveInfo": "0:0"})"}));
    EXPECT_EQ(BattleRunningData::data.totalEnemies, 2147483647);
}

TEST_F(LevelReader, DeeplyNestedLevelsReadWithoutACrash) {
    // Deep enough that a parser which calls itself for each bracket would need 300000 nested calls
    // and could run out of stack.
    const size_t depth = 300000;
    const std::string open(depth, '['), close(depth, ']');
    // Two placings of the nest: as the root, where there is no object to hold Waves, and as the
    // wave list itself, whose one element is an array and therefore no wave.
    for (const std::string& json : {open + close, R"({"Waves": )" + open + close + "}"}) {
        load(json);
        EXPECT_TRUE(waves().empty());
        EXPECT_EQ(BattleRunningData::data.totalEnemies, 0);
    }
    // Here the nest is the value of an ordinary key. It reads as 0 like any other value of the
    // wrong kind, and the wave around it is kept.
    load(levelOf({R"({"Type": "normal", "Hp": )" + open + close + R"(, "WaveType": 0, "WaveInfo": "1;0;0;0"})"}));
    ASSERT_EQ(waves().size(), 1u);
    EXPECT_EQ(waves()[0]->hp, 0.f);
}

TEST_F(LevelReader, ValuesAtTheEndsOfTheIntRangeReadAndStep) {
    load(levelOf({R"({"Type": "normal", "Begin": 2147483647, "Hp": 2147483647, "Damage": -2147483648,
                      "Speed": 2147483647, "Weapon": "2147483647;-2147483648",
                      "WaveType": 0, "WaveInfo": "2147483647;2147483647;-2147483648;2147483647"})",
                  R"({"Type": "normal", "Skin": -2147483648, "WaveType": 1,
                      "WaveInfo": "2147483647:-2147483648;-2147483648:2147483647"})"}));
    ASSERT_EQ(waves().size(), 2u);
    EnemyWave& timed = *waves()[0];
    EXPECT_FLOAT_EQ(timed.beginTime, 2147483.647f);
    EXPECT_EQ(timed.hp, 2147483647.f);
    EXPECT_EQ(timed.damage, -2147483648.f);
    EXPECT_EQ(timed.speed, 2147483647.f);
    EXPECT_EQ(timed.weaponFactors, (Factors{2147483.647f, -2147483.648f, 1, 1}));
    EXPECT_EQ(timed.count, INT_MAX);
    // 2147483647 ms over as many enemies is 1 ms each, about 0.001 s. The interval must not round
    // down to 0 on the way.
    EXPECT_GT(timed.interval, 0.f);
    EXPECT_TRUE(std::isfinite(timed.interval));
    EXPECT_EQ(timed.xMin, INT_MIN);
    EXPECT_EQ(timed.xMax, INT_MAX);
    const EnemyWave& formation = *waves()[1];
    EXPECT_EQ(formation.skin, INT_MIN);
    ASSERT_EQ(formation.formation.size(), 2u);
    // Adding 320 or 1140 to INT_MAX does not fit an int, so the sum has to be formed in floating
    // point to stay finite and keep its sign.
    for (const Vec2& point : formation.formation) {
        EXPECT_TRUE(std::isfinite(point.x));
        EXPECT_TRUE(std::isfinite(point.y));
    }
    EXPECT_EQ(run.totalEnemies, INT_MAX);

    // Begun by hand: its begin time is weeks away. A draw over the whole
    // int range places each enemy on the spawn line.
    timed.startWave();
    // Each step passes a whole second although the interval is about 1 ms, yet three steps place
    // three enemies: a step brings in at most one, and the rest wait for later steps.
    for (int i = 0; i < 3; ++i) timed.waveStep(1.f);
    EXPECT_EQ(timed.remaining, INT_MAX - 3);
    EXPECT_FALSE(timed.finished);
    ASSERT_EQ(world->getChildrenCount(), 3u);
    for (engine::Node* enemy : world->getChildren()) EXPECT_EQ(enemy->getPosition().y, 1140.f);
    EXPECT_EQ(run.spawnedEnemies, 3);
}

TEST_F(LevelReader, HugeCountsOfWavesAndPointsReadInFull) {
    // 10000 timed waves of 3 enemies and one formation of 100000 points, so the level is large
    // both in its number of waves and in the length of a single string.
    const size_t n = 100000;
    std::string points;
    for (size_t i = 0; i < n; ++i) points += (i ? ";" : "") + std::to_string(i % 640) + ":0";
    std::vector<std::string> level(n / 10, R"({"Type": "quick", "WaveType": 0, "WaveInfo": "3;0;0;0"})");
    level.push_back(R"({"Type": "normal", "WaveType": 1, "WaveInfo": ")" + points + R"("})");
    load(levelOf(level));
    ASSERT_EQ(waves().size(), n / 10 + 1);
    EXPECT_EQ(waves().back()->formation.size(), n);
    // The last point has x = 99999 % 640 = 159, which becomes 479 after adding 320. If points were
    // lost or out of order, this value would shift.
    EXPECT_EQ(waves().back()->formation[n - 1], Vec2(static_cast<float>((n - 1) % 640) + 320, 1140));
    // 3 * 10000 + 100000 = 130000 enemies.
    EXPECT_EQ(run.totalEnemies, static_cast<int>(3 * (n / 10) + n));
}

TEST_F(LevelReader, AFileCutShortWithoutItsLineBreak) {
    const std::string json = levelOf({R"({"Type": "normal", "WaveType": 0, "WaveInfo": "2;0;0;0"})",
                                      R"({"Type": "quick", "WaveType": 0, "WaveInfo": "3;0;0;0"})"});
    const std::string coded = coded::encodeData(json);
    // Writes the bytes exactly as given and then loads them, so that a test decides itself whether
    // the line break is there and where the text ends.
    const auto writeRaw = [this](const std::string& bytes) {
        ASSERT_TRUE(holdline_test::writeFile(dir / "Levels" / "raw.level", bytes));
        EnemyWave::loadWave("raw", *header);
    };
    writeRaw(coded);
    EXPECT_EQ(waves().size(), 2u) << "the whole text without a line break still reads";
    EXPECT_EQ(run.totalEnemies, 5);
    // One byte, half the text and all but the last byte. Losing a single byte at the end already
    // costs the whole level; the waves before the cut are not kept.
    for (size_t cut : {size_t(1), coded.size() / 2, coded.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        writeRaw(coded.substr(0, cut));
        EXPECT_TRUE(waves().empty());
        EXPECT_EQ(run.totalEnemies, 0);
    }
}

// A file that gives no level says so in one line naming it and why; the
// battle still reads it as a level without waves.
TEST_F(LevelReader, AFileThatIsNoCodedLevelIsLoggedOnceWithItsReason) {
    const std::string json = levelOf({R"({"Type": "normal", "WaveType": 0, "WaveInfo": "2;0;0;0"})"});
    const std::string coded = coded::encodeData(json);
    static const char kPngStart[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
    // The bytes contain zeros, so the length is passed explicitly; building the string from the
    // pointer alone would stop at the first zero. The - 1 leaves out the terminator that the array
    // adds.
    const std::string png(kPngStart, sizeof kPngStart - 1);
    const struct {
        const char* what;
        const char* name;
        std::string bytes;  // null name: not written
        const char* why;
    } cases[] = {
        {"cut short", "cut", coded.substr(0, coded.size() / 2), "cut short"},
        {"cut after its first byte", "cut1", coded.substr(0, 1), "cut short"},
        {"binary", "binary", png, "binary"},
        {"plain JSON", "plain", json + "\n", "plain JSON, not in the coded form"},
        {"coded twice", "twice", coded::encodeData(coded) + "\n", "not in the coded form"},
        {"missing", "no_such_level", "", "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The bytes decide whether a file is written: a case with none leaves the file absent,
        // which is how the "missing" reason is reached.
        if (!c.bytes.empty()) {
            ASSERT_TRUE(holdline_test::writeFile(dir / "Levels" / (std::string(c.name) + ".level"), c.bytes));
        }
        BattleWave::options = BattleOptions{9, true, 1, 1, true, 1, 1};
        // A new capture for each case, so a line logged for one file cannot be counted for the
        // next.
        holdline_test::LogCapture logs;
        EnemyWave::loadWave(c.name, *header);
        EXPECT_TRUE(waves().empty());
        EXPECT_EQ(run.totalEnemies, 0);
        expectEmptyHeader(*header);
        const std::string file = "Levels/" + std::string(c.name) + ".level";
        std::vector<std::string> naming;
        // Picks out the lines that name the file. Other lines may appear, but exactly one may name
        // it, and that same line must hold the reason.
        for (const std::string& line : logs.lines)
            if (line.find(file) != std::string::npos) naming.push_back(line);
        ASSERT_EQ(naming.size(), 1u) << ::testing::PrintToString(logs.lines);
        EXPECT_NE(naming[0].find(c.why), std::string::npos) << naming[0];
    }
    // A whole coded level says nothing.
    holdline_test::LogCapture logs;
    // The same text that was cut short above, now whole and with its line break. It shows that the
    // messages come from the damage and not from loading as such.
    ASSERT_TRUE(holdline_test::writeFile(dir / "Levels" / "whole.level", coded + "\n"));
    EnemyWave::loadWave("whole", *header);
    EXPECT_EQ(waves().size(), 1u);
    EXPECT_EQ(logs.problems(), 0u) << ::testing::PrintToString(logs.lines);
}

TEST_F(LevelReader, ASecondLevelReleasesTheFirstLevelsBossesBeforeItLoadsItsOwn) {
    const std::string boss2 = R"({"Type": "boss2", "WaveType": 0, "WaveInfo": "1;0;320;320"})";
    const std::string boss5 = R"({"Type": "boss5", "WaveType": 0, "WaveInfo": "1;0;320;320"})";
    load(levelOf({boss2, boss5}));
    // Loading the level is enough to fill the bosses' static skeleton data; no boss has been
    // created yet.
    ASSERT_NE(NpcBoss2::_skeletonData, nullptr);
    EXPECT_NE(NpcBoss5::_skeletonData, nullptr);

    // The first level's boss-2 data goes before the second level loads its
    // own: a dying boss of the first level keeps what it holds.
    engine::RefPtr<engine::SkeletonData> first(NpcBoss2::_skeletonData);
    // The reference in "first" keeps the old data alive over this load. Without it the new data
    // could be allocated at the freed address, and comparing the two pointers would prove nothing.
    load(levelOf({boss2}));
    ASSERT_NE(NpcBoss2::_skeletonData, nullptr) << "released, then loaded by the new level";
    EXPECT_NE(NpcBoss2::_skeletonData, first.get());
    EXPECT_EQ(NpcBoss5::_skeletonData, nullptr) << "released, and the new level has no boss 5";
    EXPECT_EQ(NpcBoss5Child::_skeletonData, nullptr);

    // Clearing the list also releases the skeleton data, so both end together.
    EnemyWave::clearWave();
    EXPECT_TRUE(waves().empty());
    EXPECT_EQ(NpcBoss2::_skeletonData, nullptr);
}

TEST_F(LevelReader, LoadWavesReadsTheSelectedFileAfterTheMostPower) {
    writeLevel("chosen", levelOf({R"({"Type": "normal", "WaveType": 0, "WaveInfo": "6;0;0;0"})"}));
    // No weapons owned (whatever earlier tests in this process gave the
    // profile): the values start over.
    UserInfo::getInstance()->_weapons.clear();
    // A leftover value that loadWaves has to replace. With no weapons owned the result is 0, so a
    // 5 here would mean the value was not worked out again.
    BattleRunningData::_most_power_m = 5;
    // Stores the name for loadWaves, which takes no argument, so the selection has to come first.
    BattleWave::selectetFile("chosen");
    BattleWave::loadWaves();
    EXPECT_EQ(BattleWave::selectedFile, "chosen");
    EXPECT_EQ(BattleRunningData::_most_power_m, 0.f);
    ASSERT_EQ(waves().size(), 1u);
    EXPECT_EQ(BattleRunningData::data.totalEnemies, 6);
}

// The enemies a wave object declares, read from the document itself.
int declared(const rapidjson::Value& wave) {
    // Counts separately from the loader, so the two totals can be compared: a formation has one
    // enemy per point, a timed wave has the number in its first part, and a negative number counts
    // as 0.
    std::vector<std::string> parts;
    DataController::cutStringByFlag(wave["WaveInfo"].GetString(), parts, ';');
    if (wave["WaveType"].GetInt() == 1) return static_cast<int>(parts.size());
    return parts.empty() ? 0 : std::max(0, DataController::str2int(parts[0]));
}

TEST_F(LevelReader, EveryLevelOfTheSamplePackageReadsWhole) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    // The variable gives the build directory with the package. Without it there is nothing to
    // read, so the test is skipped rather than failed.
    if (!build) GTEST_SKIP() << "run through ctest to check the built package";
    const fs::path package = fs::path(build) / "assets";
    ASSERT_TRUE(fs::exists(package / "Levels")) << "build the assets target";
    // Level names are looked up in the search paths, so from here on they resolve inside the built
    // package.
    engine::FileUtils::getInstance()->setSearchPaths({package.string()});
    int levels = 0;
    for (const auto& entry : fs::directory_iterator(package / "Levels")) {
        if (entry.path().extension() != ".level") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ++levels;
        std::string text;
        DataController::readLevelString(name, text);
        rapidjson::Document document;
        ASSERT_TRUE(DataController::parseJson(document, text));
        int total = 0;
        for (const rapidjson::Value& wave : document["Waves"].GetArray()) total += declared(wave);

        EnemyWave::loadWave(name, *header);
        // Equal sizes mean that no element was skipped, for instance because of a misspelt Type.
        // The total alone would not show a skipped wave of no enemies.
        EXPECT_EQ(waves().size(), document["Waves"].Size());
        EXPECT_EQ(BattleRunningData::data.totalEnemies, total);
        EXPECT_GT(total, 0);
    }
    // An empty folder would run no check in the loop and pass, so at least one level must have
    // been found.
    EXPECT_GT(levels, 0);
}

}  // namespace
