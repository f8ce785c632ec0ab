#include "battle/BattleWave.h"

void BattleWave::setPointsMultiple(float attack, float hitPoints) {
    _attack_m = attack / 10000;
    _hp_m = hitPoints / 10000;
}
