#pragma once
// The trial battle: the campaign battle with the trial HUD view, a panel
// without boards (GameTrailUI.h), no pause when the app comes back to the
// foreground, and an end, lost or won, that lets go of the aiming finger,
// clears the field one enemy per frame behind the closing curtain and
// returns to the menu's home page without a result. Nothing in the game
// starts one. Main thread only.

#include "battle/BattleScene.h"

class TrailScene : public BattleScene {
public:
    // A new scene holding one new trial battle layer; the scene stays empty
    // when the layer's set-up fails; null when no scene can be made.
    static engine::Scene* createScene();
    static TrailScene* create();

    TrailScene() = default;
    ~TrailScene() override = default;

    bool init() override;
    void createPauseUI() override;
    void delayPause() override {}
    void gameOver() override;
};
