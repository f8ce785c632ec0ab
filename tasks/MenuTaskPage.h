#pragma once
// The task page: a tab bar (daily tasks, main missions, events; acting on
// press, the open tab locked) over two vertical lists of task cells and the
// event page, which is built anew each time the event tab opens.
//
// createPage's tab: 2 opens the missions (the list does not slide; the
// mission filling places it), 3 and 4 the event tab (3 also opens the event
// page on its top-up tiers, at every opening), any other value the daily
// tasks. The daily list gains one cell per 0.05 s tick (daily task types
// 15, 16 and 17 get none and leave no gap); the missions are built in one
// pass 0.05 s after the page. Every cell slides in 0.15 s from 640 px to
// the right. A tab press within 0.4 s of an accepted one is ignored.
//
// Tab badges start from the profile's red-point counts (keys 5, 6, and 9
// plus 10) as they stand before the factory refreshes keys 5 to 7; each
// frame a badge whose count is 0 is removed for good.
//
// Loads the task and shop atlases and drops them when it leaves. Main
// thread only.

#include <vector>

#include "engine/Geometry.h"
#include "menu/MenuPage.h"
#include "profile/ProfileRecords.h"

namespace engine {
class Sprite;
}
class ClickButton;
class MenuEventPage;
class ScrollHolder;

class MenuTaskPage : public MenuPage {
public:
    static constexpr const char* kAtlas = "UI/Menu_Task_Page.plist";
    static constexpr const char* kAtlasTexture = "UI/Menu_Task_Page.pvr.ccz";
    static constexpr const char* kShopAtlas = "UI/Menu_Shop_Page.plist";
    static constexpr const char* kShopAtlasTexture = "UI/Menu_Shop_Page.pvr.ccz";
    static constexpr float kBuildInterval = 0.05f;
    static constexpr float kSlideIn = 0.15f;
    static constexpr float kTabSlide = 0.25f;
    static constexpr float kPressGate = 0.4f;
    static constexpr float kPanelIn = 0.2f;
    static constexpr float kPanelOut = 0.25f;
    static constexpr int kRowSpacing = 185;
    static constexpr int kMissionTab = 2;
    static constexpr int kTierTab = 3;
    static constexpr int kEventTab = 4;

    // A new autoreleased page, null when init fails.
    static MenuTaskPage* createPage(int tab);

    // The tab of the last createPage; -1 before the first.
    static inline int _requested_tab = -1;

    bool init() override;
    void PageIn() override;
    void PageOut() override;
    void onExit() override;

    void onDailyButtonClikB();
    void onMessionButtonClikB();
    void onEventButtonClikB();
    void onDailyButtonClik();
    void onMessionButtonClik();
    void onEventButtonClik();
    void unlockPress();
    void RunIn(int tab);
    void RunOut(int tab);
    void initDaily(float dt);
    void initMession(float dt);
    void updataRedPoint(float dt);

    bool _press_ready = true;
    int _open_tab = 0;
    engine::Size _visible_size;
    engine::Size _panel_size;
    int _daily_build_index = 0;
    int _daily_build_count = 0;
    int _mission_build_index = 0;
    int _mission_build_count = 0;
    engine::Sprite* _panel = nullptr;
    ClickButton* _daily_button = nullptr;
    ClickButton* _mission_button = nullptr;
    ClickButton* _event_button = nullptr;
    ScrollHolder* _daily_list = nullptr;
    ScrollHolder* _mission_list = nullptr;
    int _current_tab = 0;  // 0 none yet, 1 daily, 2 missions, 3 events
    MenuEventPage* _event_page = nullptr;
    std::vector<TaskData> _main_task_list;
    std::vector<TaskData> _daily_task_list;

protected:
    MenuTaskPage() = default;
    ~MenuTaskPage() override = default;

private:
    // The press gate: true when the press is taken.
    bool takePress(ClickButton* pressed);
    void removeEventPage();
    // Locks the open tab's button and unlocks the others.
    void selectTab(ClickButton* open);
    engine::Vec2 listRest() const;
};
