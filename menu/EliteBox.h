#pragma once
// The panel of one elite level on the chapter page: the boss picture and,
// while the level is locked, the chapter's locked text; once unlocked, the
// clear count, the stamina cost on the button and the reward (first-clear
// diamonds until claimed, then gold and a chest). The button starts the
// level through the character selector (with an elite attempt left) or
// claims the first-clear diamonds.
//
// setData rebuilds the whole content every time. A chapter whose elite list
// lacks the level or the boss hides the box and leaves it unplayable.
// Main thread only.

#include "engine/Label.h"
#include "engine/Sprite.h"

class ClickButton;

class EliteBox : public engine::Sprite {
public:
    static constexpr const char* kDefaultPicture = "Textures/Boss/UI_unlock/BOSS_1.pvr.ccz";
    static constexpr const char* kUnlockedFolder = "Textures/Boss/UI_unlock/";
    static constexpr const char* kLockedFolder = "Textures/Boss/UI_lock/";

    static EliteBox* create();
    bool init() override;

    void setData(int chapterId, int which);
    void popView();
    void onReceive();
    void onReceiveOver();

    engine::Sprite* _background = nullptr;
    engine::Sprite* _boss_picture = nullptr;
    engine::Label* _clears_label = nullptr;
    engine::Sprite* _reward_caption = nullptr;
    engine::Sprite* _gold_panel = nullptr;
    engine::Label* _gold_label = nullptr;
    engine::Sprite* _diamond_panel = nullptr;
    engine::Sprite* _diamond_icon = nullptr;
    engine::Label* _diamond_label = nullptr;
    engine::Sprite* _chest_panel = nullptr;
    ClickButton* _action_button = nullptr;
    engine::Label* _cost_label = nullptr;
    // The locked text, on a locked box only.
    engine::Label* _locked_label = nullptr;
    int _chapter_id = 0;
    int _level_id = 0;
    bool _playable = false;

protected:
    EliteBox() = default;
    ~EliteBox() override = default;

private:
    // Drops the background with everything on it and builds the default
    // content again; false when a node cannot be made.
    bool buildContent();
    void forgetContent();
    // The button starts the level (through popView).
    void showStartButton();
    // The look of a cleared and claimed level: gold, chest and the start
    // button with its cost.
    void showRegularReward();
};
