#pragma once
// The farm battle: the campaign battle whose enemy total is the farm target,
// which ends its waves in the frame in which that many enemies have been
// spawned and then waits for a clear field; the farm result panel, and the
// way back to the farm lobby at the difficulty just played, or through the
// re-login scene for a player who is not logged in. The set-up comes from
// the profile's farm set-up. Main thread only.

#include "battle/BattleScene.h"

class FarmScene : public BattleScene {
public:
    // A new scene holding one new farm battle layer; the scene stays empty
    // when the layer's set-up fails; null when no scene can be made.
    static engine::Scene* createScene();
    static FarmScene* create();

    FarmScene() = default;
    ~FarmScene() override = default;

    bool init() override;
    void exitScene() override { exitModeScene(); }
    void createPauseUI() override;
    void afterQuit() override;
    // Once the farm target is spawned: no wave spawns or starts again, and
    // the field is checked every second. Once only.
    void modeStep() override;
};
