#pragma once
// The farm battle layer: a campaign battle layer that takes its set-up
// from the profile's farm set-up. So far only the scene factory; the farm
// rules grow here. Main thread only.

#include "battle/BattleScene.h"

class FarmScene : public BattleScene {
public:
    // A new scene holding one new farm battle layer; the scene stays empty
    // when the layer's set-up fails; null when no scene can be made.
    static engine::Scene* createScene();
    static FarmScene* create();

    FarmScene() = default;
    ~FarmScene() override = default;
};
