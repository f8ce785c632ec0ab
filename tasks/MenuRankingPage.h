#pragma once
// The ranking popup: the last ranking list the server sent, one row per
// ranked player (MenuRankingCell), and under it the player's own rank and
// score. The record tab (kill score) and the endless and farm lobbies open
// it over themselves once their own ranking request has filled the
// profile's list; the popup does not know which kind it shows.
//
// A black layer at 128 whose blocker takes every touch below it; the panel
// waits off screen at (940, h/2).
//   popUp     shows the popup, turns the blocker on, slides the panel to
//             the centre (0.2 s, sine-in) and, once it has arrived, starts
//             the list, one row per 0.05 s, each sliding in from 640 px to
//             the right in 0.15 s;
//   popDown   the OK button: locks it, slides the panel out downwards,
//             fades the layer out (0.2 s each, sine-in), hides it, turns the
//             blocker off and removes the popup.
//
// It loads no atlas: the panel and row frames come from "UI/Menu_Endless_Page"
// (loaded by every opener), the OK frames from the message box's atlas.
// Main thread only.

#include <cstdint>

#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class ClickButton;
class ScrollHolder;

class MenuRankingPage : public engine::LayerColor {
public:
    static constexpr uint8_t kOpacity = 128;
    static constexpr float kMove = 0.2f;
    static constexpr float kRowTick = 0.05f;
    static constexpr float kRowSlide = 0.15f;
    static constexpr int kRowSpacing = 95;
    static constexpr const char* kFillKey = "initRankingCell";

    // A new autoreleased popup, or null when it cannot be built.
    static MenuRankingPage* createPage();

    using engine::LayerColor::init;
    bool init() override;
    void onExit() override;

    void popUp();
    void popDown();
    void setScrollHolder();
    void initRankingCell(float unused);
    bool onTouchBeganBlock(engine::Touch* touch, engine::Event* event);

    // --- the popup's nodes (owned by the scene graph; null until built) ----
    engine::Size _visible_size;
    engine::Sprite* _panel = nullptr;
    engine::Label* _my_rank_label = nullptr;
    engine::Label* _my_score_label = nullptr;
    ClickButton* _ok_button = nullptr;
    ScrollHolder* _list = nullptr;
    int _row_cursor = 0;
    int _row_count = 0;

protected:
    MenuRankingPage() = default;
    ~MenuRankingPage() override = default;

private:
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touch_blocker;
};
