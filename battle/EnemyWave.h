#pragma once
// One wave of a level: a spawn instruction (which enemy, when, with what
// values, entering as a timed trickle or as a formation) or a one-shot
// event. The level reader loadWave builds the level's waves from its file,
// in file order, into currentBattleList, which owns them; the battle starts
// them by their begin time, steps the started ones every frame and empties
// the list when it leaves or rebuilds.
//
// The level file is outside data: every key is read by its kind. A number
// that is missing, not an integer or outside 32 bits reads as 0; a text that
// is missing or not a string reads as empty; a list part that is missing
// reads as 0, except in a list of damage factors, where it reads as 1000
// (a factor of 1.0, the enemy's own default).
//
// Main thread only.

#include <array>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/Geometry.h"

namespace engine {
class Node;
}
class NPC;
struct BattleOptions;

class EnemyWave {
public:
    using StepFunc = void (EnemyWave::*)(float);
    using Pair = std::array<int, 2>;
    using Factors = std::array<float, 4>;

    // The level's waves in file order; each is deleted by remove.
    static std::vector<EnemyWave*> currentBattleList;
    // Receives every spawned enemy: the battle's world batch.
    static engine::Node* world;

    // Replaces currentBattleList with the waves of "Levels/<name>.level"
    // (the old waves are removed first, so their boss art is released before
    // the new waves load theirs), fills the header and hands the level's
    // enemy total to the running data. A file that is missing or not JSON,
    // a root that is not an object or "Waves" that is not an array gives no
    // waves; an element that is not an object or whose "Type" names no wave
    // class is skipped and not counted.
    static void loadWave(std::string name, BattleOptions& options);
    // Removes every wave, front to back, and empties the list.
    static void clearWave();
    static void setWorldNode(engine::Node* node) { world = node; }

    // An empty wave: finished at its first step.
    EnemyWave() = default;
    // The keys every wave object has; adds the wave's count to the level
    // total (a timed wave's count when above 0, a formation's points).
    explicit EnemyWave(const rapidjson::Value& wave);
    virtual ~EnemyWave() = default;
    EnemyWave(const EnemyWave&) = delete;
    EnemyWave& operator=(const EnemyWave&) = delete;

    // remaining = count, finished cleared; elapsed and formation stay.
    void startWave();
    // dt: the battle's scaled frame time. Nothing once finished; a wave
    // without a step (its "WaveType" was neither 0 nor 1) only finishes.
    void waveStep(float dt);
    // One enemy per step, once more than interval has gathered; finished in
    // the first step after the last one.
    void stepWave(float dt);
    // Every formation point at once; finished in that step.
    void stepFormation(float dt);
    // onRemove, then the wave is deleted.
    void remove();

    virtual void onRemove() {}
    // One enemy of the wave's kind, not yet placed; null for none.
    virtual NPC* createNpc() { return nullptr; }

    float hp = 0;
    Factors weaponFactors{1.f, 1.f, 1.f, 1.f};
    float damage = 0;
    float speed = 0;
    int skin = 0;
    int xMin = 0;
    int xMax = 0;
    float interval = 0;  // seconds between spawns
    float elapsed = 0;   // seconds gathered since the last spawn
    int count = 0;
    int remaining = 0;
    StepFunc stepFunc = nullptr;
    std::vector<engine::Vec2> formation;
    float beginTime = 0;  // battle seconds
    bool finished = false;

protected:
    // Whether a spawn that yields no enemy still counts one enemy out: it
    // would have counted as an enemy when leaving the field.
    virtual bool spawnCountsAsEnemy() const { return true; }

    // Where a formation offset (0, 0) and every timed spawn enter.
    static constexpr float kSpawnX = 320;
    static constexpr float kSpawnY = 1140;

    // The readers of the wave object's keys, by kind.
    static int readInt(const rapidjson::Value& wave, const char* key);
    static float readNumber(const rapidjson::Value& wave, const char* key) {
        return static_cast<float>(readInt(wave, key));
    }
    static bool readFlag(const rapidjson::Value& wave, const char* key) { return readInt(wave, key) != 0; }
    static std::string readText(const rapidjson::Value& wave, const char* key);
    // The first n ";"-separated parts of a text key; missing parts read as
    // missing.
    static std::vector<int> readParts(const rapidjson::Value& wave, const char* key, size_t n, int missing);
    static Pair readPair(const rapidjson::Value& wave, const char* key);
    static std::array<int, 4> readFour(const rapidjson::Value& wave, const char* key);
    // Thousandths to factors.
    static Factors readFactors(const rapidjson::Value& wave, const char* key);
    // Shots per minute to seconds between shots: 60 / value (0 gives an
    // endless interval).
    static float readRate(const rapidjson::Value& wave, const char* key);
    static std::array<float, 2> readRatePair(const rapidjson::Value& wave, const char* key);
    // Milliseconds to seconds.
    static float readSeconds(const rapidjson::Value& wave, const char* key) { return readNumber(wave, key) / 1000; }
    // 60 / shotsPerMinute seconds; infinite for 0.
    static float intervalOf(int shotsPerMinute);

private:
    void spawn(NPC* npc, const engine::Vec2& at);
    void readTimed(const std::string& info);
    void readFormation(const std::string& info);
};
