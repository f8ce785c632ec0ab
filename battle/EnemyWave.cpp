/*
 * Reads a level into a list of waves and runs each wave until it is finished. loadWave clears the
 * old list, reads the battle options and builds one object per usable entry, while the wave
 * constructors add their enemies to a shared total that is published at the end. startWave must
 * come before stepping, since it refills the count; waveStep then runs the step the constructor
 * picked. Timed and formation steps ask the subclass's createNpc for each enemy and place it
 * through spawn, while event waves install a step of their own.
 */
#include "battle/EnemyWave.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "battle/EnemyBatman.h"
#include "battle/EnemyBig.h"
#include "battle/EnemyBoss1.h"
#include "battle/EnemyBoss10.h"
#include "battle/EnemyBoss11.h"
#include "battle/EnemyBoss12.h"
#include "battle/EnemyBoss13.h"
#include "battle/EnemyBoss14.h"
#include "battle/EnemyBoss15.h"
#include "battle/EnemyBoss16.h"
#include "battle/EnemyBoss17.h"
#include "battle/EnemyBoss18.h"
#include "battle/EnemyBoss19.h"
#include "battle/EnemyBoss2.h"
#include "battle/EnemyBoss20.h"
#include "battle/EnemyBoss21.h"
#include "battle/EnemyBoss3.h"
#include "battle/EnemyBoss4.h"
#include "battle/EnemyBoss5.h"
#include "battle/EnemyBoss6.h"
#include "battle/EnemyBoss7.h"
#include "battle/EnemyBoss8.h"
#include "battle/EnemyBoss9.h"
#include "battle/EnemyCivilian.h"
#include "battle/EnemyCopier.h"
#include "battle/EnemyDefender.h"
#include "battle/EnemyFactoryBoard.h"
#include "battle/EnemyFlyItem.h"
#include "battle/EnemyGameOver.h"
#include "battle/EnemyGroup.h"
#include "battle/EnemyGuide.h"
#include "battle/EnemyNormal.h"
#include "battle/EnemyQuick.h"
#include "battle/EnemySmoke.h"
#include "battle/EnemyThrower.h"
#include "battle/EnemyTitan.h"
#include "battle/EnemyTrain.h"
#include "battle/EnemyWarning.h"
#include "data/DataController.h"
#include "data/StaticTableRecord.h"
#include "enemies/NPC.h"
#include "engine/Node.h"
#include "engine/Random.h"

// The list owns its waves: build makes them with new, and clearWave ends them through remove.
std::vector<EnemyWave*> EnemyWave::currentBattleList;
engine::Node* EnemyWave::world = nullptr;

namespace {

// Enemies the level's waves declare, added up by the wave constructors
// while a level is read. Kept wide: the counts are outside data.
int64_t levelEnemyTotal = 0;

// The cap keeps the total within the int range, so loadWave's cast to int loses nothing.
void addToTotal(int64_t n) { levelEnemyTotal = std::min<int64_t>(levelEnemyTotal + n, INT_MAX); }

// The battle's spawn count, kept within the int range.
void addToSpawned(int64_t n) {
    int& spawned = BattleRunningData::data.spawnedEnemies;
    // Widened before adding, because an int sum could overflow before the cap is applied.
    spawned = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(spawned) + n, INT_MAX));
}

// Gives the wave classes one common function signature, so that makeWave's table can hold them as
// plain pointers.
template <class Wave>
EnemyWave* build(const rapidjson::Value& wave) {
    return new Wave(wave);
}

// The wave classes by "Type", in the order the names are tried; the name
// must match exactly, case included.
EnemyWave* makeWave(const std::string& type, const rapidjson::Value& wave) {
    static const struct {
        const char* type;
        EnemyWave* (*make)(const rapidjson::Value&);
    } kinds[] = {
        {"civilian", build<EnemyCivilian>},
        {"normal", build<EnemyNormal>},
        {"quick", build<EnemyQuick>},
        {"big", build<EnemyBig>},
        {"titan", build<EnemyTitan>},
        {"group", build<EnemyGroup>},
        {"thrower", build<EnemyThrower>},
        {"defender", build<EnemyDefender>},
        {"copier", build<EnemyCopier>},
        {"batman", build<EnemyBatman>},
        {"flyitem", build<EnemyFlyItem>},
        {"train", build<EnemyTrain>},
        {"warning", build<EnemyWarning>},
        {"boss1", build<EnemyBoss1>},
        {"boss2", build<EnemyBoss2>},
        {"boss3", build<EnemyBoss3>},
        {"boss4", build<EnemyBoss4>},
        {"boss5", build<EnemyBoss5>},
        {"boss6", build<EnemyBoss6>},
        {"boss7", build<EnemyBoss7>},
        {"boss8", build<EnemyBoss8>},
        {"boss9", build<EnemyBoss9>},
        {"boss10", build<EnemyBoss10>},
        {"boss11", build<EnemyBoss11>},
        {"boss12", build<EnemyBoss12>},
        {"boss13", build<EnemyBoss13>},
        {"boss14", build<EnemyBoss14>},
        {"boss15", build<EnemyBoss15>},
        {"boss16", build<EnemyBoss16>},
        {"boss17", build<EnemyBoss17>},
        {"boss18", build<EnemyBoss18>},
        {"boss19", build<EnemyBoss19>},
        {"boss20", build<EnemyBoss20>},
        {"boss21", build<EnemyBoss21>},
        {"guide", build<EnemyGuide>},
        {"gameover", build<EnemyGameOver>},
        {"smoke", build<EnemySmoke>},
        {"factoryboard", build<EnemyFactoryBoard>},
    };
    for (const auto& kind : kinds)
        if (type == kind.type) return kind.make(wave);
    // An unknown type gives null, and loadWave then leaves that entry out.
    return nullptr;
}

// An absent key, or a value that is no object, yields a shared null value. Null fails the IsInt
// and IsString tests below, so the readers fall back to their defaults. The object check must stay
// first, because FindMember requires an object.
const rapidjson::Value& member(const rapidjson::Value& object, const char* key) {
    static const rapidjson::Value missing;
    if (!object.IsObject()) return missing;
    const auto found = object.FindMember(key);
    return found == object.MemberEnd() ? missing : found->value;
}

}  // namespace

// ---------------------------------------------------------------------------
// The keys, by kind

int EnemyWave::readInt(const rapidjson::Value& wave, const char* key) {
    const rapidjson::Value& value = member(wave, key);
    // IsInt fails for strings, fractions and numbers beyond the int range, so these read as 0.
    return value.IsInt() ? value.GetInt() : 0;
}

std::string EnemyWave::readText(const rapidjson::Value& wave, const char* key) {
    const rapidjson::Value& value = member(wave, key);
    // The explicit length keeps text that contains a zero character whole.
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

// Returns exactly n parts: a short list is filled up with missing and a long one is cut. The
// callers rely on this when they index the result without checking its size.
std::vector<int> EnemyWave::readParts(const rapidjson::Value& wave, const char* key, size_t n, int missing) {
    std::vector<int> parts = table::integersOf(readText(wave, key), ';');
    parts.resize(n, missing);
    return parts;
}

EnemyWave::Pair EnemyWave::readPair(const rapidjson::Value& wave, const char* key) {
    const std::vector<int> parts = readParts(wave, key, 2, 0);
    return {parts[0], parts[1]};
}

std::array<int, 4> EnemyWave::readFour(const rapidjson::Value& wave, const char* key) {
    const std::vector<int> parts = readParts(wave, key, 4, 0);
    return {parts[0], parts[1], parts[2], parts[3]};
}

// Parts are thousandths and missing ones count as 1000, so "500;2000" becomes 0.5, 2, 1 and 1.
EnemyWave::Factors EnemyWave::readFactors(const rapidjson::Value& wave, const char* key) {
    const std::vector<int> parts = readParts(wave, key, 4, 1000);
    Factors factors{};
    for (size_t i = 0; i < factors.size(); ++i) factors[i] = static_cast<float>(parts[i]) / 1000;
    return factors;
}

// Seconds between shots: 120 per minute gives 0.5. A rate of 0 gives infinity, an interval that no
// finite elapsed time can reach, and avoids the division.
float EnemyWave::intervalOf(int shotsPerMinute) {
    if (shotsPerMinute == 0) return std::numeric_limits<float>::infinity();
    return 60.f / static_cast<float>(shotsPerMinute);
}

float EnemyWave::readRate(const rapidjson::Value& wave, const char* key) { return intervalOf(readInt(wave, key)); }

std::array<float, 2> EnemyWave::readRatePair(const rapidjson::Value& wave, const char* key) {
    const Pair rates = readPair(wave, key);
    return {intervalOf(rates[0]), intervalOf(rates[1])};
}

// ---------------------------------------------------------------------------
// Reading

EnemyWave::EnemyWave(const rapidjson::Value& wave) {
    beginTime = readNumber(wave, "Begin") / 1000;
    hp = readNumber(wave, "Hp");
    weaponFactors = readFactors(wave, "Weapon");
    damage = readNumber(wave, "Damage");
    speed = readNumber(wave, "Speed");
    skin = readInt(wave, "Skin");
    const int waveType = readInt(wave, "WaveType");
    // An absent WaveType reads as 0 and so means a timed wave. With other values stepFunc is not
    // set here; event subclasses set theirs afterwards, in their own constructors.
    if (waveType == 0) {
        stepFunc = &EnemyWave::stepWave;
        readTimed(readText(wave, "WaveInfo"));
    } else if (waveType == 1) {
        stepFunc = &EnemyWave::stepFormation;
        readFormation(readText(wave, "WaveInfo"));
    }
}

// "count;duration ms;xMin;xMax".
void EnemyWave::readTimed(const std::string& info) {
    const std::vector<int> parts = table::partsOf(info, ';', 4);
    count = parts[0];
    // The duration is spread evenly over the count: "10;5000;100;300" gives 5000 / 1000 / 10 = 0.5
    // seconds. A count of 0 skips the division, and stepWave then finishes without spawning.
    interval = count > 0 ? static_cast<float>(parts[1]) / 1000 / static_cast<float>(count) : 0;
    xMin = parts[2];
    xMax = parts[3];
    if (count > 0) addToTotal(count);
}

// "x:y;x:y;...", offsets from the top centre.
void EnemyWave::readFormation(const std::string& info) {
    std::vector<std::string> points;
    DataController::cutStringByFlag(info, points, ';');
    formation.reserve(points.size());
    for (const std::string& point : points) {
        const std::vector<int> xy = table::partsOf(point, ':', 2);
        // Offsets become world positions here, so "-50:20" is stored as kSpawnX - 50 and kSpawnY +
        // 20.
        formation.emplace_back(static_cast<float>(xy[0]) + kSpawnX, static_cast<float>(xy[1]) + kSpawnY);
    }
    addToTotal(static_cast<int64_t>(formation.size()));
}

void EnemyWave::loadWave(std::string name, BattleOptions& options) {
    // The old waves go first, because their onRemove releases boss styles. If it ran after the new
    // constructors, it could release styles that a new wave of the same boss has just loaded.
    clearWave();

    rapidjson::Document level;
    DataController::readLevelDocument(name, level);  // a failed read leaves no object: everything reads as 0

    options.sceneType = readInt(level, "Scene");
    options.leftSoldier = readFlag(level, "Soldier0");
    options.leftDamage = readNumber(level, "Damage0");
    options.leftInterval = readRate(level, "Speed0");
    options.rightSoldier = readFlag(level, "Soldier1");
    options.rightDamage = readNumber(level, "Damage1");
    options.rightInterval = readRate(level, "Speed1");

    // Reset before the waves are built, since their constructors add to it.
    levelEnemyTotal = 0;
    const rapidjson::Value& waves = member(level, "Waves");
    if (waves.IsArray()) {
        for (const rapidjson::Value& wave : waves.GetArray()) {
            if (!wave.IsObject()) continue;
            if (EnemyWave* made = makeWave(readText(wave, "Type"), wave)) currentBattleList.push_back(made);
        }
    }
    // Set only after the loop, when the constructors have added their counts.
    BattleRunningData::data.setTotalEnemies(static_cast<int>(levelEnemyTotal));
}

void EnemyWave::clearWave() {
    // Taken out first: a wave's onRemove never sees a half-emptied list.
    std::vector<EnemyWave*> waves;
    waves.swap(currentBattleList);
    for (EnemyWave* wave : waves) wave->remove();
}

// ---------------------------------------------------------------------------
// Stepping

void EnemyWave::startWave() {
    // Refilled from count, which stays untouched, so a wave can be started again.
    remaining = count;
    finished = false;
}

void EnemyWave::waveStep(float dt) {
    if (finished) return;
    // A wave left without a step ends at once, so it cannot stay unfinished forever.
    if (!stepFunc) {
        finished = true;
        return;
    }
    (this->*stepFunc)(dt);
}

void EnemyWave::stepWave(float dt) {
    // Checked before spawning, so the wave finishes on the step after its last enemy.
    if (remaining < 1) {
        finished = true;
        return;
    }
    elapsed += dt;
    // The comparison is strict, and the timer restarts from 0 without carrying the excess over. At
    // most one enemy therefore appears per step: with an interval of 0.5, a step of 1.2 seconds
    // still spawns one.
    if (!(elapsed > interval)) return;
    elapsed = 0;
    NPC* npc = createNpc();
    const int x = engine::Random::randomInt(xMin, xMax);
    spawn(npc, engine::Vec2(static_cast<float>(x), kSpawnY));
    --remaining;
    addToSpawned(1);
}

void EnemyWave::stepFormation(float) {
    // The whole formation appears in a single step, and an empty one just finishes.
    for (const engine::Vec2& point : formation) spawn(createNpc(), point);
    addToSpawned(static_cast<int64_t>(formation.size()));
    finished = true;
}

// An enemy that could not be made is not placed; it still counts as
// spawned, and as out when it would have counted as an enemy, so the
// enemies left can still reach 0.
void EnemyWave::spawn(NPC* npc, const engine::Vec2& at) {
    if (!npc) {
        // Item carriers answer false here, so a carrier that could not be made does not change the
        // enemies left.
        if (spawnCountsAsEnemy()) BattleRunningData::data.outAnEnemy();
        return;
    }
    npc->setPosition(at);
    if (world) world->addChild(npc, npc->getLocalZOrder());
}

// Ends the object's life, so the caller must not use the pointer afterwards, and the wave must
// have come from new. onRemove runs first, while the fields are still intact.
void EnemyWave::remove() {
    onRemove();
    formation.clear();
    formation.shrink_to_fit();
    delete this;
}
