#pragma once
// What the endless and farm panels share (GameEndlessUI.h, GameFarmUI.h):
// no stars, victory shown as the result board of a defeat, an OK that runs
// the quit action and the view of the run's mode coins. Each panel builds
// its boards with initModePanel and shows its result with showModeResult.
// Main thread only.

#include <string>

#include "battle/GamePauseUI.h"

class GameModeUI : public GamePauseUI {
public:
    void setStarText(const std::string&, const std::string&, const std::string&) override {}
    void showVictory() override { showOver(); }

    void onEndlessQuit() { runCopy(_quit); }
    // The upload's replies are the profile's; these stay unused.
    void onEndLessLinkSuccess(const std::string&) {}
    void onEndLessLinkError(const std::string&) {}

    NumberView* getCoinView() const { return _coinView; }

protected:
    GameModeUI() = default;
    ~GameModeUI() override = default;

    NumberView* _coinView = nullptr;
};
