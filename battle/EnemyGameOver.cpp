/*
 * Swaps the base class's step for one that calls _over_step and then finishes.
 */
#include "battle/EnemyGameOver.h"

EnemyGameOver::EnemyGameOver(const rapidjson::Value& wave) : EnemyWave(wave) {
    stepFunc = static_cast<StepFunc>(&EnemyGameOver::stepGameOver);
}

void EnemyGameOver::stepGameOver(float) {
    if (_over_step) _over_step();
    finished = true;
}
