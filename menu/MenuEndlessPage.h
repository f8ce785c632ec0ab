#pragma once
// The endless lobby at a difficulty (1 easy, 2 normal, 3 hard): today's
// endless entry of that difficulty (the weekday picks the row), its
// blinking portrait, the player's endless score and coins, the attempts
// left over the daily allowance, the stamina cost on the start button, a
// ranking button and the list of the difficulty's endless exchange goods.
// Start opens the character selector in its endless form.
//
// The list lists the goods whose weapon family the player does not own
// first, then the rest, each group in table order, and fills one row per
// 0.05 s tick. A row missing from a table shows the placeholders of the
// layout; the entry's id is still taken and start then meets the
// profile's gates as for any entry.
//
// Replies (exchange, ranking) reach the page through a weak handle: one
// that comes after the page left does nothing. Main thread only.

#include <vector>

#include "data/EndlessInfo.h"
#include "engine/Geometry.h"
#include "menu/MenuPage.h"

namespace engine {
class Label;
class Sprite;
class SpriteFrame;
}  // namespace engine
class ClickButton;
class MenuEndlessPageButton;
class NumberView;
class ScrollHolder;

class MenuEndlessPage : public MenuPage {
public:
    static constexpr const char* kAtlas = "UI/Menu_Endless_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Endless_Page.pvr.ccz";
    static constexpr float kBuildInterval = 0.05f;
    static constexpr int kGuideType = 307;
    static constexpr int kRankingZ = 5;
    static constexpr int kGiftRow = 1000;

    static MenuEndlessPage* createPage(int difficulty);

    bool init() override;
    void PageIn() override;
    void PageOut() override;
    void onExit() override;

    void setDifficulty(int difficulty);
    void setDataForInfo(EndlessInfo info);
    void setTime();
    void initButton(float unused);
    void onButtonClik(int index);
    void onButtonBack(int index);
    void onRankingButton();
    void showRanking();
    void onButtonStart();
    void playEndless();

    // Day class of a weekday (0 Sunday to 6 Saturday): Sunday 2, Tuesday,
    // Thursday and Saturday 1, the other days 0.
    static int dayClass(int weekday);
    // The exchange ids in list order for these visible weapons.
    static std::vector<int> listOrder(const std::vector<int>& visibleWeapons);

    int _difficulty = 0;
    int _attempts_left = 0;
    int _row_cd = 0;
    bool _entry_found = false;  // today's row of the difficulty is in the table
    int _mascot_text_id = 0;
    std::vector<engine::SpriteFrame*> _blink_frames;
    std::vector<int> _exchange_ids;
    std::vector<MenuEndlessPageButton*> _rows;
    int _build_index = 0;
    int _build_count = 0;
    int _last_exchange_index = -1;

    engine::Sprite* _top_bar = nullptr;
    engine::Sprite* _role_panel = nullptr;
    engine::Sprite* _panel_frame = nullptr;
    engine::Sprite* _gear = nullptr;
    engine::Sprite* _portrait = nullptr;
    engine::Label* _attempts_label = nullptr;
    NumberView* _score_view = nullptr;
    ClickButton* _ranking_button = nullptr;
    engine::Label* _description_label = nullptr;
    NumberView* _coin_view = nullptr;
    ClickButton* _start_button = nullptr;
    engine::Label* _cost_label = nullptr;
    engine::Sprite* _weapon_panel = nullptr;
    ScrollHolder* _exchange_list = nullptr;
    engine::Size _visible_size;

protected:
    MenuEndlessPage() = default;
    ~MenuEndlessPage() override;

private:
    void releaseBlinkFrames();
    void forgetChildren();
};
