// Placeholder until the map builders land: the smoke and belt hooks only.
#include "battle/BattleScene.h"

void BattleScene::preloadMap() {
    for (SpeedSetter& setter : beltSpeed) setter = emptySpeedChange;
}
void BattleScene::buildMap_00() {}
void BattleScene::buildMap_01() {}
void BattleScene::buildMap_02() {}
void BattleScene::buildMap_03() {}
void BattleScene::buildMap_04() {}
void BattleScene::buildMap_05() {}
void BattleScene::buildMap_06() {}
void BattleScene::buildMap_07() {}
void BattleScene::buildMap_08() {}
void BattleScene::buildMap_09() {}
void BattleScene::buildMap_10() {}
void BattleScene::buildMap_11() {}
void BattleScene::buildMap_12() {}

void BattleScene::setSceneSmoke(int frame, int chance, int lifeMin, int lifeMax, int yMin, int yMax, int drift) {
    smokeYMin = yMin;
    smokeYMax = yMax;
    setScemeSmoke(frame, chance, lifeMin, lifeMax, drift);
}

void BattleScene::setScemeSmoke(int frame, int chance, int lifeMin, int lifeMax, int drift) {
    smokeFrameIndex = frame;
    smokeChance = chance;
    smokeLifeMin = lifeMin;
    smokeLifeMax = lifeMax;
    smokeDrift = drift;
}

void BattleScene::createRunningFoot(float belt0, float belt1, float belt2) {
    beltSpeed[0](belt0);
    beltSpeed[1](belt1);
    beltSpeed[2](belt2);
}

void BattleScene::smokeStep(float) {}
void BattleScene::updataYun_06(float) {}
