#pragma once
// The daily popup: what a logged-in player sees over the home page on
// arriving from the login scene. Two steps, each over a dark backdrop:
//   1 the seven-day sign-in board, when a sign-in reward is waiting and
//     the last login was today (by day of the year, local time);
//   2 a banner that leads to the top-up rewards of the event page, shown
//     in the emptied board (title "50011") on login days 2 to 3, or 4 to 7,
//     to a player without a top-up record from those same days, while no
//     top-up tier is claimable yet and the clock is past the last login.
// init chooses the first step (0: nothing to show). The board's button or
// a backdrop touch in step 1 goes on to step 2, or closes when no banner is
// due; the banner opens the task page on its event tab and closes; the
// board's button or a backdrop touch in step 2 closes. Closing takes 0.2 s
// and ends with the popup's removal: it is used once. A top-up record
// without a day is not counted.
//
// The menu layer builds it in popFirst, which shows it; while on stage it
// claims every touch. It holds the board's atlases and the endless lobby's
// (the board's reward icons) and drops them when it leaves, and the menu
// layer's pointer to it goes null then. Main thread only.

#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Touch.h"

class ClickButton;
class MenuAdvertPage;

class FirstBox : public engine::LayerColor {
public:
    static constexpr const char* kAtlas = "UI/Menu_First_Pay_UI.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_First_Pay_UI.pvr.ccz";
    static constexpr const char* kBoardAtlas = "UI/Menu_Advert_Page.plist";
    static constexpr const char* kBoardAtlasTexture = "UI/Menu_Advert_Page.pvr.ccz";
    static constexpr const char* kIconAtlas = "UI/Menu_Endless_Page.plist";
    static constexpr const char* kIconAtlasTexture = "UI/Menu_Endless_Page.pvr.ccz";
    static constexpr float kMoveTime = 0.2f;
    static constexpr uint8_t kShownOpacity = 192;
    // The event page's tab that opens on the top-up rewards.
    static constexpr int kTopUpTab = 3;
    enum Step { kNothing = 0, kSignIn = 1, kBanner = 2 };

    static FirstBox* create();
    using engine::LayerColor::init;
    // Builds the hidden popup and chooses the first step; false when the
    // board or the banner cannot be made.
    bool init() override;
    void onExit() override;

    void showPage();
    void hideBack();
    void onConfirm();
    // In the sign-in step the next step, otherwise the close; claims every
    // touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Where the banner hangs in the banner step: from the top edge of the
    // board's background at the screen's centre.
    engine::Vec2 bannerPosition() const;

    engine::RefPtr<engine::EventListenerTouchOneByOne> _touch_listener;
    ClickButton* _banner_button = nullptr;
    MenuAdvertPage* _advert_page = nullptr;
    int _step = kNothing;

protected:
    FirstBox() = default;
    ~FirstBox() override = default;

private:
    void enterSignIn();
    void showBanner(const char* picture);
    static void dropAtlases();
};
