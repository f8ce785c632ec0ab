#pragma once
// The endless battle: the campaign battle with the endless HUD view (no
// enemies-left counter, the endless mark), the endless result panel, and
// the way back to the endless lobby at the difficulty just played, or
// through the re-login scene for a player who is not logged in. The set-up
// comes from the profile's endless set-up. Main thread only.

#include "battle/BattleScene.h"

class EndlessScene : public BattleScene {
public:
    // A new scene holding one new endless battle layer; the scene stays empty
    // when the layer's set-up fails; null when no scene can be made.
    static engine::Scene* createScene();
    static EndlessScene* create();

    EndlessScene() = default;
    ~EndlessScene() override = default;

    bool init() override;
    void exitScene() override { exitModeScene(); }
    void createPauseUI() override;
    void afterQuit() override;
};
