#pragma once
// A whole campaign battle played the way a player does: the battle scene
// fixture's level 1000 (never won, level 1001 still locked) in frames of
// 1/60 s, and a finger held on the field sweeping the aim from side to side.
//
// The sweep moves the aiming finger every frame along a fixed path, so two
// runs with the same seed see the same touches.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BattleSceneFixture.h"
#include "battle/BattleScene.h"
#include "battle/GamePauseUI.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "support/AimSweep.h"
#include "enemies/NPC.h"
#include "ui/ClickButton.h"
#include "weapons/WeaponController.h"

namespace battle_test {

class FullBattleFixture : public BattleSceneFixture {
protected:
    void SetUp() override {
        BattleSceneFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        dt = 1.f / 60.f;
        NPC::clearEnemyCount();
        // Level 1000 not yet won and the next level locked, as on a first
        // play of the campaign.
        profile->updataChapterLevel(1000, false, false, false, true, 0, false);
        profile->updataChapterLevel(1001, false, false, false, false, 0, false);
    }

    void TearDown() override {
        lift();
        BattleSceneFixture::TearDown();
    }

    // One frame with the aiming finger on the field, moved along the sweep
    // (support/AimSweep.h). A finger the controller does not hear (put down
    // before the battle was in play) is lifted and put down again.
    void sweepFrame() {
        WeaponController* controller = WeaponController::_running_controller;
        if (fingerDown && controller && !controller->isFiring()) {
            lift();
            return;
        }
        const engine::Vec2 at = holdline_test::aimSweepPoint(sweepFrames);
        director()->queueDesignTouch(fingerDown ? engine::Director::TouchPhase::Moved
                                                : engine::Director::TouchPhase::Began,
                                     kAimFinger, at);
        fingerDown = true;
        lastAim = at;
        ++sweepFrames;
        step(1);
    }
    void lift() {
        if (!fingerDown) return;
        fingerDown = false;
        director()->queueDesignTouch(engine::Director::TouchPhase::Ended, kAimFinger, lastAim);
        step(1);
    }
    // Sweeps until `done` holds, at most `limit` frames; whether it held.
    bool sweepUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            sweepFrame();
        }
        return done();
    }
    // Plain frames until `done` holds, at most `limit`; whether it held.
    bool waitUntil(const std::function<bool()>& done, int limit) {
        runUntil(done, limit);
        return done();
    }

    GamePauseUI* battlePanel() const { return battle ? battle->pauseUI : nullptr; }
    // A board has slid fully in and listens.
    bool boardUp(engine::Sprite* (GamePauseUI::*board)() const) const {
        GamePauseUI* p = battlePanel();
        engine::Sprite* b = p ? (p->*board)() : nullptr;
        return b && b->isVisible() && p->getCurrentBoard() == b && b->getNumberOfRunningActions() == 0 &&
               p->getTouchListener() && p->getTouchListener()->isEnabled();
    }

    // Sweeps through level 1000 to its treasure box, lifts the finger,
    // presses the box and waits for the victory board; notes the gold
    // between the box's cards and the board.
    void winToBoard() {
        ASSERT_TRUE(sweepUntil([this] { return battlePanel() && battlePanel()->getBoxButton(); }, 60 * 60))
            << "no treasure box within a minute of battle";
        lift();
        step(framesFor(0.2f) + 1);  // the box rises
        ASSERT_NE(battlePanel()->getBoxButton(), nullptr);
        press(battlePanel()->getBoxButton());
        step(framesFor(0.3f));  // the cards have paid out
        goldBeforeBoard = profile->_gold;
        ASSERT_TRUE(waitUntil([this] { return boardUp(&GamePauseUI::getVictoryBoard); }, framesFor(5.f)));
    }

    // The victory or defeat board's quit, then frames until the menu runs.
    void quitToMenu(ClickButton* quit) {
        ASSERT_NE(quit, nullptr);
        press(quit);
        ASSERT_TRUE(waitUntil([] { return runningSceneName() == "MenuScene"; }, framesFor(20.f)))
            << "the battle did not give way to the menu";
        battle = nullptr;
    }

    static std::string runningSceneName() {
        engine::Scene* s = director()->getRunningScene();
        return s ? s->getSceneName() : "";
    }

    static constexpr int kAimFinger = 3;
    bool fingerDown = false;
    int sweepFrames = 0;
    int goldBeforeBoard = 0;  // after the treasure box's cards
    engine::Vec2 lastAim;
};

}  // namespace battle_test
