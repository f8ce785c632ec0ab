#pragma once
// The event page that the task page's event tab embeds: three views behind
// three tabs (acting on press; the selected tab is the locked one):
//   day view    the seven-day sign-in cells (AdvertCell), rebuilt on the
//               frame after a claim;
//   tier view   the top-up reward tiers listed for today's login day
//               (PayRewardInfo rows of a type other than 0 whose days hold
//               it) as a grid of RechargeCell rows, reached unclaimed ones
//               first, with a countdown to the end of the last listed
//               tier's days while the login day is 3 or less;
//   first gift  claims of tiers 1000 (after any top-up) and 1001 (once the
//               top-ups add up to its diamond value).
// The view not shown lies at y -1000. Buttons of tiers not reached open
// the shop page on its weapons tab.
//
// It loads the board atlas, its own and the endless lobby's (reward
// icons), and drops the three when it leaves; the rank badges come from
// the character selector's atlas, which the menu keeps loaded. Claim
// completions reach the page only while it is on stage. Top-up sums,
// totals and the countdown are worked in 64 bits. Main thread only.

#include <cstdint>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

class ClickButton;
class UiScrollMatrix;

class MenuEventPage : public engine::Node {
public:
    static constexpr const char* kAtlas = "UI/Menu_Event_Pag.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Event_Pag.pvr.ccz";
    static constexpr const char* kBoardAtlas = "UI/Menu_Advert_Page.plist";
    static constexpr const char* kBoardAtlasTexture = "UI/Menu_Advert_Page.pvr.ccz";
    static constexpr const char* kIconAtlas = "UI/Menu_Endless_Page.plist";
    static constexpr const char* kIconAtlasTexture = "UI/Menu_Endless_Page.pvr.ccz";
    static constexpr const char* kRebuildKey = "initDayEvent";
    static constexpr const char* kCountDownKey = "onUpTime";
    static constexpr float kHidden = -1000.f;
    // The shop tab the go-top-up buttons open: its weapons.
    static constexpr int kShopTab = 1;

    // A new autoreleased page, null when init fails.
    static MenuEventPage* createPage();

    using engine::Node::init;
    bool init() override;
    void onExit() override;

    void onButtonDay();
    void onButtonRecharge();
    void onButtonFirstcharge();

    void initDayEvent();
    void initRechargeEvent();
    void initFirstchargeEvent();
    void onUpTime(float dt);

    void doRechargeFirst();
    void doRechargeFirst_six();
    void doRechargeFirstOver();
    void goShopBank();

    engine::Sprite* _background = nullptr;
    engine::Node* _day_view = nullptr;
    engine::Node* _recharge_view = nullptr;
    engine::Node* _first_view = nullptr;
    ClickButton* _day_tab = nullptr;
    ClickButton* _recharge_tab = nullptr;
    ClickButton* _first_tab = nullptr;
    UiScrollMatrix* _recharge_grid = nullptr;
    ClickButton* _first_button = nullptr;
    ClickButton* _six_button = nullptr;
    engine::Label* _count_down = nullptr;
    int64_t _count_down_end = 0;
    int32_t _claiming_id = 0;

protected:
    MenuEventPage() = default;
    ~MenuEventPage() override = default;

private:
    // Locks the tab, unlocks the others, shows the view, hides the others.
    void select(ClickButton* tab, engine::Node* view);
    // The claimed look for the first-gift buttons of claimed tiers.
    void showFirstClaims();
    void claimFirst(int payRewardId);
    static void dropAtlases();
};
