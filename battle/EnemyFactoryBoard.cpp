/*
 * Passes three belt speeds from the wave's JSON to the running battle.
 */
#include "battle/EnemyFactoryBoard.h"

#include "battle/BattleScene.h"

EnemyFactoryBoard::EnemyFactoryBoard(const rapidjson::Value& wave) : EnemyWave(wave) {
    boardSpeed = {readNumber(wave, "BoardSpeed0"), readNumber(wave, "BoardSpeed1"), readNumber(wave, "BoardSpeed2")};
    // Set after the base constructor, so it replaces any step chosen there from WaveType.
    stepFunc = static_cast<StepFunc>(&EnemyFactoryBoard::stepFactoryBoard);
}

void EnemyFactoryBoard::stepFactoryBoard(float) {
    if (BattleScene::runningBattle) BattleScene::runningBattle->createRunningFoot(boardSpeed[0], boardSpeed[1], boardSpeed[2]);
    finished = true;
}
