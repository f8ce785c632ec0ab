// Stepping waves at 60 frames a second: timed trickles, formations, slow
// motion, restarts, and spawns that yield no enemy.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "BattleFixture.h"
#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "battle/EnemyFlyItem.h"
#include "battle/EnemyNormal.h"
#include "data/DataController.h"
#include "enemies/NpcWalker.h"

namespace {

using engine::Vec2;

// Tests load a level from JSON, advance it with frame() and watch the world node, whose children
// are the enemies spawned so far.
class WaveSteps : public battle_test::BattleFixture {
protected:
    const std::vector<engine::Node*>& enemies() const { return world->getChildren(); }
    // Frames until the field holds n enemies (at most limit frames).
    int framesUntil(size_t n, int limit) {
        int frames = 0;
        // Gives back limit when the enemies never came, but also when they came on the last frame,
        // so a caller that must tell the two apart checks the number of enemies afterwards.
        while (enemies().size() < n && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
    // The info reads count, duration in milliseconds and the two bounds of x. "5;10000;100;540"
    // means five enemies over 10 s, one per 10000 / 5 = 2000 ms, each at an x from 100 to 540.
    static std::string timed(const std::string& info) {
        return R"({"Type": "normal", "Hp": 10, "WaveType": 0, "WaveInfo": ")" + info + R"("})";
    }
    BattleRunningData& run = BattleRunningData::data;
};

TEST_F(WaveSteps, ATimedWaveSpawnsOnceMoreThanItsIntervalGathered) {
    load(levelOf({timed("5;10000;100;540")}));
    EXPECT_EQ(run.totalEnemies, 5);
    const EnemyWave& wave = *waves()[0];
    ASSERT_EQ(wave.interval, 2.f);

    std::vector<int> spawnFrames;
    int frameNo = 0;
    float gathered = 0;  // what the wave gathers between two spawns
    while (!wave.finished && frameNo < 1000) {
        const size_t before = enemies().size();
        frame();
        ++frameNo;
        // Adds up the same sixtieths as the wave does, so both sums carry the same rounding.
        gathered += 1.f / 60;
        if (enemies().size() == before) continue;
        EXPECT_EQ(enemies().size(), before + 1) << "one enemy per step";
        // The wave spawns once it has gathered more than its interval, not when it reaches it. One
        // frame earlier the sum was still at most 2 s, as the next check shows.
        EXPECT_GT(gathered, 2.f);
        EXPECT_LE(gathered - 1.f / 60, 2.f) << "not a frame later than needed";
        // Starts again from zero without carrying over the part beyond 2 s, so the bounds hold for
        // each spawn and not just the first.
        gathered = 0;
        spawnFrames.push_back(frameNo);
    }
    ASSERT_EQ(spawnFrames.size(), 5u);
    EXPECT_EQ(frameNo, spawnFrames.back() + 1) << "finished on the step after the fifth";
    // 120 frames make 2 s, but the float sum may end just below or above it, so the first spawn
    // falls on frame 120 or 121.
    EXPECT_GE(spawnFrames[0], 120);
    EXPECT_LE(spawnFrames[0], 121);
    for (engine::Node* enemy : enemies()) {
        const Vec2 at = enemy->getPosition();
        EXPECT_EQ(at.y, 1140.f);
        EXPECT_EQ(at.x, std::floor(at.x));
        EXPECT_GE(at.x, 100.f);
        EXPECT_LE(at.x, 540.f);
        // The wave names no "Weapon", and then every factor is 1.
        EXPECT_EQ(static_cast<NPC*>(enemy)->weaponFactors, (EnemyWave::Factors{1, 1, 1, 1}));
    }
    EXPECT_EQ(run.spawnedEnemies, 5);
}

TEST_F(WaveSteps, ADurationOfZeroSpawnsOneEveryFrame) {
    load(levelOf({timed("3;0;200;200")}));
    // The interval is 0, and a single frame's 1/60 s already exceeds it. Still only one enemy
    // comes per step, and the wave needs a fourth step to notice that none remain.
    for (size_t n = 1; n <= 3; ++n) {
        frame();
        EXPECT_EQ(enemies().size(), n);
    }
    EXPECT_FALSE(waves()[0]->finished);
    frame();
    EXPECT_TRUE(waves()[0]->finished);
    EXPECT_EQ(enemies().size(), 3u);
}

TEST_F(WaveSteps, TimedWavesWithoutEnemiesOrStepOnlyFinish) {
    const char* cases[] = {
        R"({"Type": "normal", "WaveType": 0, "WaveInfo": "0;1000;0;0"})",
        R"({"Type": "normal", "WaveType": 0, "WaveInfo": "-3;1000;0;0"})",
        R"({"Type": "normal", "WaveType": 3, "WaveInfo": "5;1000;0;0"})",
    };
    for (const char* wave : cases) {
        SCOPED_TRACE(wave);
        load(levelOf({wave}));
        frame();
        EXPECT_TRUE(waves()[0]->finished);
        // Two more seconds show that nothing trickles in after the finish. A count of -3 must not
        // lower the total either.
        for (int i = 0; i < 120; ++i) frame();
        EXPECT_TRUE(enemies().empty());
        EXPECT_EQ(run.spawnedEnemies, 0);
        EXPECT_EQ(run.totalEnemies, 0);
    }
}

TEST_F(WaveSteps, ReversedBoundsDrawBetweenTheTwo) {
    load(levelOf({timed("40;0;540;100")}));
    // One enemy comes per frame, so 40 frames do. The limit only keeps a broken wave from looping
    // on.
    framesUntil(40, 100);
    ASSERT_EQ(enemies().size(), 40u);
    for (engine::Node* enemy : enemies()) {
        EXPECT_GE(enemy->getPosition().x, 100.f);
        EXPECT_LE(enemy->getPosition().x, 540.f);
    }
}

TEST_F(WaveSteps, TheSpawnCountStopsAtTheTopOfTheIntRange) {
    const char* cases[] = {
        R"({"Type": "normal", "WaveType": 0, "WaveInfo": "3;0;0;0"})",
        R"({"Type": "normal", "WaveType": 1, "WaveInfo": "0:0;10:0;20:0"})",
    };
    for (const char* wave : cases) {
        SCOPED_TRACE(wave);
        load(levelOf({wave}));
        // Leaves room for one more, while three enemies follow. The counter must stop at INT_MAX
        // and not overflow, and the enemies must still appear.
        run.spawnedEnemies = INT_MAX - 1;
        const size_t before = enemies().size();
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_TRUE(waves()[0]->finished);
        // Compared with the number before, because enemies of the earlier case may still stand in
        // the world.
        EXPECT_EQ(enemies().size(), before + 3);
        EXPECT_EQ(run.spawnedEnemies, INT_MAX);
    }
}

TEST_F(WaveSteps, AFormationEntersAtOnceAndFinishesInThatStep) {
    load(levelOf({R"({"Type": "normal", "WaveType": 1, "WaveInfo": "0:0;-100:50"})"}));
    EXPECT_EQ(run.totalEnemies, 2);
    frame();
    ASSERT_EQ(enemies().size(), 2u);
    EXPECT_EQ(enemies()[0]->getPosition(), Vec2(320, 1140));
    // Offsets are added to the formation's origin at (320, 1140): -100:50 gives 320 - 100 = 220
    // and 1140 + 50 = 1190.
    EXPECT_EQ(enemies()[1]->getPosition(), Vec2(220, 1190));
    EXPECT_TRUE(waves()[0]->finished);
    EXPECT_EQ(run.spawnedEnemies, 2);

    waves()[0]->startWave();  // a restart spawns the whole formation again
    frame();
    EXPECT_EQ(enemies().size(), 4u);
    EXPECT_EQ(run.spawnedEnemies, 4);
}

TEST_F(WaveSteps, SlowMotionSlowsSpawning) {
    load(levelOf({timed("1;2000;300;300")}));
    LogicTimer::setTimeScale(0.2f);
    // 500 frames at a fifth of the speed gather 500 / 60 * 0.2 = 1.67 s, short of the 2 s needed.
    // The result equals the limit because no enemy came.
    EXPECT_EQ(framesUntil(1, 500), 500) << "2 s of battle time are 10 s at a fifth of the speed";
    EXPECT_LE(framesUntil(1, 200), 200);
    // Needed besides the check above, which would also pass if the limit ran out with no enemy.
    EXPECT_EQ(enemies().size(), 1u);
}

TEST_F(WaveSteps, ARestartKeepsTheTimeGathered) {
    load(levelOf({timed("2;2000;300;300")}));  // one a second
    for (int i = 0; i < 30; ++i) frame();
    EnemyWave& wave = *waves()[0];
    ASSERT_TRUE(enemies().empty());
    const float gathered = wave.elapsed;
    // Puts the wave by hand into the state of one that has ended, so that startWave has something
    // to undo.
    wave.remaining = 0;
    wave.finished = true;
    wave.startWave();
    EXPECT_EQ(wave.remaining, 2);
    EXPECT_FALSE(wave.finished);
    EXPECT_EQ(wave.elapsed, gathered);
    // The interval is 1 s and 30 frames have passed, so about 31 more are enough. A wave starting
    // from zero would need 60 or more.
    EXPECT_LE(framesUntil(1, 100), 32) << "half a second was already gathered";
}

TEST_F(WaveSteps, EnemiesGoToTheWorldNodeAndNowhereWithoutOne) {
    load(levelOf({timed("2;0;300;300")}));
    engine::Node* other = engine::Node::create();
    // The test holds its own reference to the node until the release at the end, since nothing
    // else here keeps it alive.
    other->retain();
    EnemyWave::setWorldNode(other);
    frame();
    EXPECT_EQ(other->getChildrenCount(), 1u);
    EnemyWave::setWorldNode(nullptr);
    frame();
    EXPECT_EQ(other->getChildrenCount(), 1u);
    // The second enemy had no node to go to but is counted as spawned all the same.
    EXPECT_EQ(run.spawnedEnemies, 2);
    other->release();
}

// Waves whose enemy cannot be made (its init failed).
template <class Wave>
class Failing : public Wave {
public:
    using Wave::Wave;
    // Only the making of the enemy is replaced, so the steps and the counting under test are still
    // those of the real wave class.
    NPC* createNpc() override { return nullptr; }
};

template <class Wave>
std::unique_ptr<Wave> waveFrom(const std::string& json) {
    rapidjson::Document document;
    // An ASSERT cannot stand in a function that returns a value, so a parse error is reported here
    // and the function runs on.
    EXPECT_TRUE(DataController::parseJson(document, json));
    return std::make_unique<Wave>(document);
}

TEST_F(WaveSteps, AnEnemyThatCannotBeMadeCountsAsSpawnedAndOut) {
    // The last column is what remains of 6 enemies. Two failed walkers leave 6 - 2 = 4, while two
    // item carriers leave 6, as they never counted among the enemies.
    const struct {
        const char* what;
        std::unique_ptr<EnemyWave> wave;
        int left;
    } cases[] = {
        {"timed walkers", waveFrom<Failing<EnemyNormal>>(timed("2;0;300;300")), 4},
        {"a walker formation", waveFrom<Failing<EnemyNormal>>(
                                   R"({"Type": "normal", "WaveType": 1, "WaveInfo": "0:0;10:10"})"), 4},
        {"item carriers are no enemies", waveFrom<Failing<EnemyFlyItem>>(
                                             R"({"Type": "flyitem", "WaveType": 0, "WaveInfo": "2;0;0;0"})"), 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run.setTotalEnemies(6);
        run.spawnedEnemies = 0;
        c.wave->startWave();
        // These waves are in no level, so they are stepped by hand. The timed ones use two steps
        // for the spawns and a third to finish, and the fourth must change nothing.
        for (int i = 0; i < 4; ++i) c.wave->waveStep(1.f / 60);
        EXPECT_TRUE(c.wave->finished);
        EXPECT_EQ(run.spawnedEnemies, 2);
        EXPECT_EQ(run.enemiesLeft, c.left);
        EXPECT_TRUE(enemies().empty());
    }
}

}  // namespace
