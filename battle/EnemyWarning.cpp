/*
 * Points the step at stepWarning, which calls the bound callback and then finishes.
 */
#include "battle/EnemyWarning.h"

EnemyWarning::EnemyWarning(const rapidjson::Value& wave) : EnemyWave(wave) {
    stepFunc = static_cast<StepFunc>(&EnemyWarning::stepWarning);
}

void EnemyWarning::stepWarning(float) {
    if (_warning_step) _warning_step();
    finished = true;
}
