/*
 * Holds the level choice and the endless multipliers as class-wide state, and loads the chosen
 * level on request.
 */
#include "battle/BattleWave.h"

#include "battle/BattleRunningData.h"
#include "battle/EnemyWave.h"

// A table value of 15000 is stored as 1.5.
void BattleWave::setPointsMultiple(float attack, float hitPoints) {
    _attack_m = attack / 10000;
    _hp_m = hitPoints / 10000;
}

void BattleWave::selectetFile(const std::string& name) { selectedFile = name; }

void BattleWave::loadWaves() {
    BattleRunningData::loadMostPower();
    EnemyWave::loadWave(selectedFile, options);
}
