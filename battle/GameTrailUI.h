#pragma once
// The panel of a trial battle: a clear layer with no board, no button and
// no listener. It keeps only the quit action: a trial that ends, lost or
// won, quits at once without a result; pause shows nothing. Main thread
// only.

#include "battle/GamePauseUI.h"

class GameTrailUI : public GamePauseUI {
public:
    static GameTrailUI* create();

    bool init() override;
    void setResumeCallBack(const Action&) override {}
    void setRestartCallBack(const Action&) override {}
    void setNextCallBack(const Action&) override {}
    void showPause() override {}
    void showOver() override { showVictory(); }
    void showVictory() override { runCopy(_quit); }

protected:
    GameTrailUI() = default;
    ~GameTrailUI() override = default;
};
