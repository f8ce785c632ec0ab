#pragma once
// The home page: the page the menu opens with and the one every back
// button leads to. A top panel with four buttons (barracks, market, task,
// event) over a vertical list of three mode cells (campaign, endless,
// farm). Pressing the endless or farm cell expands it into its difficulty
// buttons and collapses the other one; the task, event, endless and farm
// targets need a login (the login prompt otherwise), the barracks, market
// and campaign targets open offline too. The endless cell opens offline
// while the endless tutorial step (guide key 7 in 2600..2604) is pending.
//
// Every build of the page (every visit) also does the menu's daily
// bookkeeping:
//   - the elite attempts go back to 3 once per local calendar day; the day
//     of the year of the last reset is kept in "userdata_elite_day" (a file
//     that is missing or does not hold a decimal number counts as day 0);
//   - the daily tasks of mission type -1 gain 1 while they are the only
//     open daily task, and are reset when others are open;
//   - every red point is recounted and shown on the top buttons.
//
// The page's atlas is loaded by init and dropped, with every texture no
// longer in use, when the page leaves the stage. Main thread only.

#include "engine/Sprite.h"
#include "menu/MenuPage.h"

class ClickButton;
class MenuMainPageCell;
class ScrollHolder;

class MenuMainPage : public MenuPage {
public:
    static constexpr const char* kAtlas = "UI/Menu_Main_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Main_Page.pvr.ccz";
    static constexpr const char* kEliteDayFile = "userdata_elite_day";
    static constexpr float kSlideTime = 0.2f;

    // Null when init fails.
    static MenuMainPage* create();

    bool init() override;
    void PageIn() override;
    void PageOut() override;
    void onExit() override;

    void onBarracksButtonClik();
    void onMarketButtonClik();
    void onTaskButtonClik();
    void onTaskEventClik();
    void onChapterClicked();
    void onCellButtonClik(engine::Node* button);
    void onEndlessClik(engine::Node* cell);
    void onFarmClik(engine::Node* cell);

    // Today's day class of the endless table: 2 on Sunday, 1 on Tuesday,
    // Thursday and Saturday, 0 on the other days (K: 0 Sunday .. 6 Saturday).
    static int dayClassOf(int weekday);

    engine::Sprite* _top_panel = nullptr;
    ClickButton* _barracks_button = nullptr;
    ClickButton* _market_button = nullptr;
    ClickButton* _task_button = nullptr;
    ClickButton* _event_button = nullptr;
    ScrollHolder* _cell_list = nullptr;
    engine::Size _visible_size;
    engine::Size _panel_size;
    MenuMainPageCell* _campaign_cell = nullptr;
    MenuMainPageCell* _endless_cell = nullptr;
    MenuMainPageCell* _farm_cell = nullptr;

protected:
    MenuMainPage() = default;
    ~MenuMainPage() override = default;

private:
    void buildTopPanel();
    void buildCells(int dayClass);
    // The elite reset; today's day class.
    static int dateBookkeeping();
    static void dailyTaskBookkeeping();
    void showRedPoints();
    engine::Vec2 panelRest() const;
    engine::Vec2 panelOut() const;
    engine::Vec2 listRest() const;
};
