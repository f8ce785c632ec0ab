#pragma once
// The seven-day sign-in board as one node: a background whose children are
// the day cells, a headline above them and a confirm button at its foot.
// Its host (the menu's daily popup) places it, drives the button and
// changes the headline; the board sets no release action of its own.
//
// For now the board has its three parts only: initDayEvent builds no day
// cells yet. When it leaves the stage it drops its atlas. Main thread only.

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class ClickButton;

class MenuAdvertPage : public engine::Node {
public:
    static constexpr const char* kAtlas = "UI/Menu_Advert_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Advert_Page.pvr.ccz";

    // A new autoreleased board, null when init fails.
    static MenuAdvertPage* createPage();

    using engine::Node::init;
    // Loads the atlas and builds the background, the headline (text
    // "50010") and the confirm button; false when one cannot be made.
    bool init() override;
    // Fills the background with the day cells of the current login days.
    void initDayEvent();
    void onExit() override;

    engine::Sprite* _background = nullptr;
    engine::Label* _headline = nullptr;
    ClickButton* _confirm_button = nullptr;

protected:
    MenuAdvertPage() = default;
    ~MenuAdvertPage() override = default;
};
