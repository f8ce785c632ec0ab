/*
 * Reads the smoke settings as whole numbers and passes them, with the base field skin, to the
 * running battle.
 */
#include "battle/EnemySmoke.h"

#include "battle/BattleScene.h"

EnemySmoke::EnemySmoke(const rapidjson::Value& wave) : EnemyWave(wave) {
    level = readInt(wave, "Level");
    timeMin = readInt(wave, "TimeMin");
    timeMax = readInt(wave, "TimeMax");
    posMin = readInt(wave, "PosMin");
    posMax = readInt(wave, "PosMax");
    moveDis = readInt(wave, "MoveDis");
    stepFunc = static_cast<StepFunc>(&EnemySmoke::stepSmoke);
}

void EnemySmoke::stepSmoke(float) {
    if (BattleScene::runningBattle)
        BattleScene::runningBattle->setSceneSmoke(skin, level, timeMin, timeMax, posMin, posMax, moveDis);
    // Finishes even when no battle is running, so the settings are not offered again later.
    finished = true;
}
