/*
 * Forwards a guide number to GuideUI.
 */
#include "battle/EnemyGuide.h"

#include "ui/GuideUI.h"
#include "weapons/WeaponController.h"

EnemyGuide::EnemyGuide(const rapidjson::Value& wave) : EnemyWave(wave) {
    id = readInt(wave, "Id");
    stepFunc = static_cast<StepFunc>(&EnemyGuide::stepGuide);
}

void EnemyGuide::stepGuide(float) {
    GuideUI* guide = GuideUI::getInstance();
    // The order matters: touch is blocked only after tryToRunGuide returns true, and a refused
    // guide is not retried.
    if (guide && guide->tryToRunGuide(id) && WeaponController::_running_controller)
        WeaponController::_running_controller->blockTouch();
    finished = true;
}
