#pragma once
// The panel of a farm battle: a pause board with quit (confirmed) and
// continue only, and one result board for defeat and victory alike, showing
// the score, the gold and the farm coins of the run. Showing the result
// adds the gold to the profile and then reports the coins and the score to
// the game server; its OK runs the battle's quit without a question. No
// restart, no next level, no shortcuts.
//
// The battle scene drives it as the campaign panel (GamePauseUI.h); what
// it shares with the other mode panel is in GameModeUI.h. The frames come
// from the battle's UI atlas and the message box's atlas. Main thread only.

#include "battle/GameModeUI.h"

class GameFarmUI : public GameModeUI {
public:
    static constexpr const char* kModePicture = "gamepause_ui_pic_farm.png";

    static GameFarmUI* create();

    bool init() override;
    void showOver() override;

protected:
    GameFarmUI() = default;
    ~GameFarmUI() override = default;
};
