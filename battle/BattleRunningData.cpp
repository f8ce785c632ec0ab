/*
 * Holds the figures of the battle in one shared instance and works out rewards and star results
 * from them. Set-up fills the base values first, because fullHP copies maxHp, rageDefault and
 * totalEnemies into the live ones. During play scoreUp also feeds the fury gauge, and changeHP
 * breaks the combo and reports to the registered callbacks. The star checks combine these figures
 * with the kill lists of NPC and LogicTimer and with the guns' shot records, so those must still
 * hold this battle's data when checkStar runs.
 */
#include "battle/BattleRunningData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/EnemyGameOver.h"
#include "battle/GamePlayUI.h"
#include "data/ChapterInfo.h"
#include "data/CharacterInfo.h"
#include "data/EnemyInfo.h"
#include "data/LevelInfo.h"
#include "data/LevelStarInfo.h"
#include "data/WeaponInfo.h"
#include "enemies/NPC.h"
#include "engine/ClampToInt.h"
#include "engine/Log.h"
#include "profile/UserInfo.h"

using engine::clampToInt;

BattleRunningData BattleRunningData::data;
float BattleRunningData::_most_power_m = 0;
float BattleRunningData::_most_power_s = 0;
float BattleRunningData::_most_power_r = 0;
float BattleRunningData::_most_power_b = 0;
BattleRunningData::ShotRecords BattleRunningData::shotRecords;

namespace {

// The level's table row. An id the table lacks reads the first row, as
// every table lookup does; say so, since its type then decides the map.
LevelInfo levelRow(int levelId) {
    if (!LevelInfo::infoList.empty() && LevelInfo::searchMap.count(levelId) == 0)
        engine::logWarning("battle", "level " + std::to_string(levelId) +
                                         " is not in the level table: its type is taken from the first row");
    return LevelInfo::getInfoById(levelId);
}

// The four battle items: medical kit, slow motion, air strike, rescue flyer.
constexpr int kBattleItems[] = {1000, 1001, 1002, 1003};

void tellFuryReady() {
    if (GamePlayUI::_running_ui) GamePlayUI::_running_ui->onCrazyAvaliable();
}

}  // namespace

void BattleRunningData::readLevelNumber() {
    std::vector<int> chapters;
    ChapterInfo::getAllId(chapters);
    if (chapters.empty()) {
        engine::logWarning("battle", "no chapters to number the levels by: the numbering stays as it was");
        return;
    }
    int number = 0;
    for (int id : chapters) {
        ++number;
        const ChapterInfo chapter = ChapterInfo::getInfoById(id);
        for (int level : chapter.levelNormal) normalChapterOf[level] = number;
        for (int level : chapter.levelElite) eliteChapterOf[level] = number;
    }
}

void BattleRunningData::setLevel(int levelId) {
    const int type = levelRow(levelId).type;
    if (type == 0)
        chapterNumber = normalChapterOf[levelId];
    else if (type == 1)
        chapterNumber = eliteChapterOf[levelId];
}

int BattleRunningData::getPlayableChapterIdx(int levelId) {
    const int type = levelRow(levelId).type;
    // Numbers start at 1 and indexes at 0: a level of the third chapter in the table has number 3
    // and yields 2.
    return (type == 0 ? normalChapterOf[levelId] : eliteChapterOf[levelId]) - 1;
}

// ---------------------------------------------------------------------------
// Set-up

void BattleRunningData::loadMostPower() {
    float* byType[] = {&_most_power_m, &_most_power_s, &_most_power_r, &_most_power_b};
    // Cleared first, so a family the player has no counted weapon of ends with 0 and not with an
    // earlier battle's power.
    for (float* power : byType) *power = 0;
    for (int id : UserInfo::getInstance()->getVisibleWeapons()) {
        const WeaponInfo row = WeaponInfo::getInfoById(id);
        // The type is used as an index into byType below, so a row outside 0 to 3 has to be
        // skipped here.
        if (row.level < 1 || row.type < 0 || row.type > 3) continue;
        // The product is taken in 64 bits because two large table values could overflow an int. A
        // wAtk of 30 at a wRate of 600 gives 18000 / 60 = 300.
        const float power = static_cast<float>(static_cast<int64_t>(row.wAtk) * row.wRate) / 60;
        *byType[row.type] = std::max(*byType[row.type], power);
    }
}

void BattleRunningData::setCharacter(int id) {
    const CharacterInfo role = CharacterInfo::getInfoById(id);
    hp = maxHp = static_cast<float>(role.life);
    rageDefault = role.rageDefault;
    rageAdd = role.rageAdd;
    furyCost = static_cast<float>(0.4 * static_cast<double>(role.rageCost));
}

void BattleRunningData::fullHP() {
    spawnedEnemies = 0;
    droppedCoins = 0;
    combo = 0;
    score = 0;
    enemiesLeft = totalEnemies;
    hp = maxHp;
    if (progressCall) progressCall(1.0f);
    furyReady = false;
    hitMark = false;
    fury = rageDefault;
    for (int item : kBattleItems) itemUses[item] = 0;
    if (shotRecords.clear) shotRecords.clear();
}

// ---------------------------------------------------------------------------
// Counters

void BattleRunningData::outAnEnemy() {
    // The count may pass below zero; it stops only at the smallest int, where one more step would
    // overflow.
    if (enemiesLeft > INT_MIN) --enemiesLeft;
}

void BattleRunningData::dropCoin(int n) { droppedCoins = clampToInt(static_cast<int64_t>(droppedCoins) + n); }

void BattleRunningData::scoreUp(int n) {
    // The gain is one rageAdd per call, whatever n is, so many small scores fill the gauge faster
    // than one large one.
    addCrazy();
    score = clampToInt(static_cast<int64_t>(score) + static_cast<int64_t>(n) * scoreMultiplier);
}

void BattleRunningData::comboUp() {
    if (combo < INT_MAX) ++combo;
}

int BattleRunningData::useItem(int id) {
    // An item not used before is entered with 0 here, so its first use returns 1.
    int& uses = itemUses[id];
    if (uses < INT_MAX) ++uses;
    return uses;
}

void BattleRunningData::setGameOverCall(const std::function<void()>& call) {
    gameOverCall = call;
    EnemyGameOver::_over_step = call;
}

// ---------------------------------------------------------------------------
// Hit points and fury

float BattleRunningData::hpFraction() const { return maxHp > 0 ? hp / maxHp : 0.f; }

void BattleRunningData::changeHP(float d) {
    hp += d;
    if (d < 0) {
        comboBlock();
        if (hitCall) hitCall();
        // Hit points of exactly 0 do not end the battle. A hit of 30 on 20 points gives -10, which
        // is set to 0 before the call. Each further hit on an empty bar calls again, and
        // BattleScene::gameOver ignores the repeats once it is no longer running.
        if (hp < 0) {
            hp = 0;
            if (gameOverCall) gameOverCall();
        }
        hitMark = true;
    } else if (hp > maxHp) {
        hp = maxHp;
    }
    if (progressCall) progressCall(hpFraction());
}

void BattleRunningData::addCrazy() {
    if (furyReady) return;
    const float sum = fury + rageAdd;
    // A sum of exactly 1 is stored but does not make fury ready; the next gain does. From 0.95 a
    // gain of 0.1 gives 1.05, which is cut to 1 and reported.
    if (sum > 1) {
        fury = 1;
        furyReady = true;
        tellFuryReady();
    } else {
        fury = sum;
    }
}

void BattleRunningData::crazyUp() {
    const float sum = fury + 0.5f;
    if (sum > 1) {
        fury = 1;
        // Fury stays ready between uses, so the gauge can be topped up from 0.6 to 1 without
        // telling the HUD a second time.
        if (!furyReady) {
            furyReady = true;
            tellFuryReady();
        }
    } else {
        fury = sum;
    }
}

void BattleRunningData::useCrazy() {
    if (!furyReady) return;
    // With a cost of 0.4 a full gauge goes to 0.6, then 0.2, and the third use empties it and ends
    // readiness. A rest of exactly 0 still counts as ready.
    const float rest = fury - furyCost;
    if (rest < 0) {
        fury = 0;
        furyReady = false;
    } else {
        fury = rest;
    }
}

// ---------------------------------------------------------------------------
// Rewards

int BattleRunningData::getGoldLevelDefeated() const {
    // The product needs 64 bits before the division. A score of 10000 in chapter 3 gives 10000 x
    // 103 / 2000 = 515.
    return clampToInt(static_cast<int64_t>(score) * (static_cast<int64_t>(chapterNumber) + 100) / 2000);
}

int BattleRunningData::getGoldLevel() const {
    return clampToInt(static_cast<int64_t>(droppedCoins) + getGoldLevelDefeated());
}

int BattleRunningData::getGoldEndless() const { return clampToInt(static_cast<int64_t>(droppedCoins) + score / 10); }

int BattleRunningData::getCoinEndless() const { return std::min(score / 10, coinTop); }

int BattleRunningData::getGoldFarm() const {
    int64_t share = 0;
    // Guards the division. With a target of 40, 10 enemies left and a coinTop of 200, the share is
    // 30 x 200 / 40 = 150.
    if (farmTarget != 0)
        share = (static_cast<int64_t>(farmTarget) - enemiesLeft) * coinTop / farmTarget;
    return clampToInt(static_cast<int64_t>(droppedCoins) + share);
}

int BattleRunningData::getCoinFarm() const { return std::min(score / 30, coinTop); }

// ---------------------------------------------------------------------------
// Stars

bool BattleRunningData::checkStar(int starId) {
    const LevelStarInfo star = LevelStarInfo::getInfoById(starId);
    const int b = star.parameterType;
    const int d = star.parameter;
    switch (star.type) {
        case 0:
            return true;
        case 1:
            return !hitMark;
        case 2:
            return static_cast<double>(hpFraction()) > 0.99;
        case 3:
            // One killed enemy of type -1 fails the star; ids of 0 or below are passed over
            // without a table lookup.
            for (int enemy : NPC::killed_id)
                if (enemy > 0 && EnemyInfo::getInfoById(enemy).type == -1) return false;
            return true;
        case 4:
            return std::count(NPC::attached_weapon.begin(), NPC::attached_weapon.end(), b) >= d;
        case 5:
            return itemUses[b] >= d;
        case 6:
            return static_cast<int64_t>(LogicTimer::_kill_in_slow.size()) >= d;
        case 7:
            // Only a full 100 passes, which is also the value taken when no gun records were
            // handed over.
            return (shotRecords.hitRate ? shotRecords.hitRate() : 100) == 100;
        case 8: {
            int64_t uses = 0;
            for (int item : kBattleItems) uses += itemUses[item];
            return uses == 0;
        }
        case 9: {
            const auto fired = [](int family) { return shotRecords.fired && shotRecords.fired(family); };
            // Family b must have fired itself, so a battle without a shot fails, and so does a b
            // that names no family.
            if (b < 0 || b > 3 || !fired(b)) return false;
            for (int family = 0; family < 4; ++family)
                if (family != b && fired(family)) return false;
            return true;
        }
        case 10: {
            int64_t kills = 0;
            UserInfo* profile = UserInfo::getInstance();
            // The list holds families, so the profile turns each into a weapon row id before its
            // type can be compared.
            for (int family : NPC::attached_weapon)
                if (family > 0 && WeaponInfo::getInfoById(profile->getWeaponIdByName(family)).type == b) ++kills;
            return kills >= d;
        }
        case 11:
            return itemUses[b] == 0;
        case 12:
            // Strictly above the limit: with d at 50, a bar at exactly half fails.
            return hpFraction() > static_cast<float>(d) / 100;
        default:
            return false;
    }
}
