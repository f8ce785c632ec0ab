#pragma once
// The seven-day sign-in board as one node: a background whose children are
// the day cells, a headline above them and a confirm button at its foot.
// Its host (the menu's daily popup) places it, drives the button and
// changes the headline; the board sets no release action of its own.
//
// initDayEvent lays the seven day cells (AdvertCell) out on the background
// and serves as their refresh after a claim, on the next frame. When the
// board leaves the stage it drops its atlas. Main thread only.

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class ClickButton;

class MenuAdvertPage : public engine::Node {
public:
    static constexpr const char* kAtlas = "UI/Menu_Advert_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Advert_Page.pvr.ccz";
    static constexpr const char* kRebuildKey = "initDayEvent";

    // A new autoreleased board, null when init fails.
    static MenuAdvertPage* createPage();

    using engine::Node::init;
    // Loads the atlas and builds the background, the headline (text
    // "50010") and the confirm button; false when one cannot be made.
    bool init() override;
    // Replaces the background's children with the seven day cells as the
    // profile now has them.
    void initDayEvent();
    void onExit() override;

    engine::Sprite* _background = nullptr;
    engine::Label* _headline = nullptr;
    ClickButton* _confirm_button = nullptr;

protected:
    MenuAdvertPage() = default;
    ~MenuAdvertPage() override = default;
};
