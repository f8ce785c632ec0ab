#pragma once
// The farm lobby at a difficulty (1 easy, 2 normal, 3 hard), on the endless
// lobby's atlas: the farm row of the difficulty with its enemy count, coin
// and item rewards and stamina cost, the player's farm score, the attempts
// left (always out of 1), a ranking button and start, which opens the
// character selector in its farm form. With no attempt left and resets
// left, start offers to buy a reset with diamonds; a bought reset gives one
// attempt. Building the page brings the profile's farm stock up to date.
//
// The reset text is a format with two integers (the price, the resets
// left) filled by DataController::formatIntegers. Replies (ranking, the
// reset purchase) reach the page through a weak handle: one that comes
// after the page left does nothing. Main thread only.

#include <vector>

#include "data/FarmInfo.h"
#include "engine/Geometry.h"
#include "menu/MenuPage.h"

namespace engine {
class Label;
class Sprite;
class SpriteFrame;
}  // namespace engine
class ClickButton;

class MenuFarmPage : public MenuPage {
public:
    static constexpr const char* kAtlas = "UI/Menu_Endless_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Endless_Page.pvr.ccz";
    static constexpr int kRankingZ = 5;
    static constexpr int kResetKind = 7;
    static constexpr int kRewardItem = 1004;

    static MenuFarmPage* createPage(int difficulty);

    bool init() override;
    void PageIn() override;
    void PageOut() override;
    void onExit() override;

    void setDifficulty(int difficulty);
    void setDataForInfo(FarmInfo info);
    void setTime();
    void onButtonStart();
    void restNumber();
    void playFarm();
    void onRankingButton();
    void showRanking();

    // The reset price of a row's rePrice: 0.7 of it, cut toward zero, while
    // the timed bonus runs.
    static int resetPrice(int rePrice, bool bonus);

    int _difficulty = 0;
    int _attempts_left = 0;
    int _row_id = -1;
    int _reset_price = 0;
    int _pending_kind = 0;
    int _mascot_text_id = 0;
    std::vector<engine::SpriteFrame*> _blink_frames;

    engine::Sprite* _top_bar = nullptr;
    engine::Sprite* _background = nullptr;
    engine::Sprite* _gear = nullptr;
    engine::Sprite* _portrait = nullptr;
    engine::Label* _enemy_label = nullptr;
    engine::Label* _score_label = nullptr;
    ClickButton* _ranking_button = nullptr;
    engine::Label* _attempts_label = nullptr;
    engine::Label* _coin_label = nullptr;
    engine::Label* _item_label = nullptr;
    ClickButton* _start_button = nullptr;
    engine::Label* _cost_label = nullptr;
    engine::Size _visible_size;

protected:
    MenuFarmPage() = default;
    ~MenuFarmPage() override;

private:
    void forgetChildren();
};
