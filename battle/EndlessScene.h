#pragma once
// The endless battle layer: a campaign battle layer that takes its set-up
// from the profile's endless set-up. So far only the scene factory; the endless
// rules grow here. Main thread only.

#include "battle/BattleScene.h"

class EndlessScene : public BattleScene {
public:
    // A new scene holding one new endless battle layer; the scene stays empty
    // when the layer's set-up fails; null when no scene can be made.
    static engine::Scene* createScene();
    static EndlessScene* create();

    EndlessScene() = default;
    ~EndlessScene() override = default;
};
