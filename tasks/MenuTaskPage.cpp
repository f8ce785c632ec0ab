/*
 * Runs a tabbed page whose lists fill while the tabs already work. init builds the bar, places
 * both lists, copies the tasks out of the profile and schedules initDaily and initMession to make
 * the cells. A tab press passes takePress, then its open method starts the slides and records the
 * new tab. _current_tab is the state they share: RunIn and RunOut read from it the tab being left,
 * so it may change only after both calls. _open_tab keeps the special tab asked of createPage and
 * decides where the missions are placed and how the event page opens.
 */
#include "tasks/MenuTaskPage.h"

#include <new>

#include "data/TaskDailyInfo.h"
#include "data/TaskMissionInfo.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/MenuEventPage.h"
#include "tasks/MenuTaskPageDaily.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/ScrollHolder.h"
#include "ui/UiAtlas.h"

using engine::Vec2;

namespace {

// Keys into the profile's _tip_data. The event tab has two of them, 9 and 10, and its badge stands
// for their sum.
constexpr int kDailyRedKey = 5;
constexpr int kMissionRedKey = 6;
constexpr int kSignInRedKey = 9;
constexpr int kTierRedKey = 10;
constexpr int kGuideDaily = 31;
constexpr int kGuideMissions = 32;
constexpr int kGuideEvents = 33;
// A mission of this type hands its claim button to the guide under "to_reward1".
constexpr int kClaimTutorialType = 2;
// Where a new cell starts, relative to its place in the list: 640 px to the right.
const Vec2 kListSlide(640.f, 0.f);

int redCount(int key) { return UserInfo::getInstance()->_tip_data[key]; }

bool hiddenDailyType(int type) { return type == 15 || type == 16 || type == 17; }

void runGuide(int type) {
    if (GuideUI* guide = GuideUI::getInstance()) guide->tryToRunGuideByType(type);
}

void badge(ClickButton* button, bool shown) {
    if (!button) return;
    if (shown)
        button->showRedPoint();
    else
        button->removeRedPoint();
}

}  // namespace

// init opens the daily tab first; another tab is then opened on top of that by the same method a
// press ends in, but without the press gate. A failed build still refreshes the profile's red
// counts and returns null.
MenuTaskPage* MenuTaskPage::createPage(int tab) {
    _requested_tab = tab;
    auto* page = new (std::nothrow) MenuTaskPage;
    const bool built = page && page->init();
    page = engine::finishCreate(page, built);
    if (page) {
        if (tab == kMissionTab) {
            // Set before any scheduled filling can run, so initMession finds it when it decides
            // where the list belongs.
            page->_open_tab = kMissionTab;
            page->onMessionButtonClik();
            // RunIn has just put the list one screen to the right and started its slide. The slide
            // is stopped because initMession sets the final position 0.05 s later, and a running
            // MoveTo would overwrite that.
            if (page->_mission_list) page->_mission_list->stopAllActions();
        } else if (tab == kTierTab || tab == kEventTab) {
            // Must come before the call: onEventButtonClik reads _open_tab to choose the event
            // page's view.
            page->_open_tab = tab;
            page->onEventButtonClik();
        }
    }
    // Refreshed only after init has read the counts for the badges. A count that drops to 0 here
    // loses its badge on the next frame; one that rises shows no new badge on this page, because
    // updataRedPoint only removes.
    UserInfo* profile = UserInfo::getInstance();
    profile->updataTaskRed();
    profile->updataDailyTaskRed();
    profile->updataMainTaskRed();
    return page;
}

// The one resting place of both lists, 40 px below the screen's centre. RunIn and RunOut use the
// same height, so tab changes move the lists sideways only.
Vec2 MenuTaskPage::listRest() const { return Vec2(_visible_size.width / 2, _visible_size.height / 2 - 40.f); }

bool MenuTaskPage::init() {
    if (!MenuPage::init()) return false;
    _press_ready = true;
    loadUiAtlas(kAtlas, kAtlasTexture);
    loadUiAtlas(kShopAtlas, kShopAtlasTexture);
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    const float w = _visible_size.width, h = _visible_size.height;
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();

    _panel = engine::Sprite::createWithSpriteFrameName("shop_page_common_bg.png");
    if (_panel) {
        // The panel's resting place, the same point PageIn slides it to; both have to change
        // together.
        _panel->setPosition(w / 2, h - 137.f);
        addChild(_panel, 4);
        _panel_size = _panel->getContentSize();
        const float pw = _panel_size.width, ph = _panel_size.height;
        auto tab = [this](const char* normal, const char* selected, float x, float y) {
            ClickButton* button = ClickButton::create(normal, selected, selected);
            if (!button) return button;
            button->setPosition(x, y);
            _panel->addChild(button);
            return button;
        };
        _daily_button = tab("Menu_Task_Page_common_bt_daily_0.png", "Menu_Task_Page_common_bt_daily_1.png", pw / 5,
                            ph / 2 + 3);
        _mission_button = tab("Menu_Task_Page_common_bt_mission_0.png", "Menu_Task_Page_common_bt_mission_1.png",
                              pw / 2, ph / 2 + 3);
        _event_button = tab("Menu_Task_Page_common_bt_event_0.png", "Menu_Task_Page_common_bt_event_1.png",
                            4 * pw / 5, ph / 2 + 3);
        if (_daily_button) _daily_button->setPressedCallBack([this] { onDailyButtonClikB(); });
        if (_mission_button) _mission_button->setPressedCallBack([this] { onMessionButtonClikB(); });
        if (_event_button) _event_button->setPressedCallBack([this] { onEventButtonClikB(); });
    }

    // Loops over the addresses of the two fields, so that each new list is stored in its member. A
    // list that cannot be made stays null, and the code using it tests for that.
    for (ScrollHolder** list : {&_daily_list, &_mission_list}) {
        *list = ScrollHolder::create(_panel_size.width / 2, (h - 268.f) / 2, false, kRowSpacing);
        if (!*list) continue;
        (*list)->setOrginLocation(0, static_cast<int>(h / 2 - 237.f));
        (*list)->setPosition(listRest());
        addChild(*list, 0);
    }

    UserInfo* profile = UserInfo::getInstance();
    // The page works on its own copies, so a change to the profile's lists during the fill cannot
    // shift the indexes.
    _daily_task_list = profile->getDailyTaskDatas();
    _daily_build_index = 0;
    _daily_build_count = static_cast<int>(_daily_task_list.size());
    schedule(schedule_selector(MenuTaskPage::initDaily), kBuildInterval);

    _main_task_list = profile->getMainTaskDatas();
    _mission_build_index = 0;
    _mission_build_count = static_cast<int>(_main_task_list.size());
    // Runs once, after createPage has returned and set _open_tab. Until then the mission list
    // stands at the resting place but holds no cells.
    scheduleOnce(schedule_selector(MenuTaskPage::initMession), kBuildInterval);

    // With _current_tab still 0, RunIn and RunOut return at once: the daily list stays where it
    // was put, and the call only marks the tab, locks its button and runs the guide.
    onDailyButtonClik();

    GuideUI::pushButtonByKey("to_MainMission", _mission_button);
    GuideUI::pushButtonByKey("to_attention1", _event_button);

    schedule(schedule_selector(MenuTaskPage::updataRedPoint));

    badge(_daily_button, redCount(kDailyRedKey) != 0);
    badge(_mission_button, redCount(kMissionRedKey) != 0);
    badge(_event_button, redCount(kSignInRedKey) + redCount(kTierRedKey) != 0);
    return true;
}

// --- filling ------------------------------------------------------------------

void MenuTaskPage::initDaily(float) {
    // The end of the fill. Setting both counters to 0 keeps this test true, and the tick takes
    // itself off the schedule.
    if (_daily_build_index >= _daily_build_count ||
        static_cast<size_t>(_daily_build_index) >= _daily_task_list.size()) {
        _daily_build_index = _daily_build_count = 0;
        unschedule(schedule_selector(MenuTaskPage::initDaily));
        return;
    }
    // The index moves on before anything can return early, so a hidden type or a failed cell uses
    // up its tick and is not tried again.
    const int index = _daily_build_index++;
    const TaskData& task = _daily_task_list[static_cast<size_t>(index)];
    if (hiddenDailyType(TaskDailyInfo::getInfoById(task.id).missionType)) return;
    MenuTaskPageDaily* cell = MenuTaskPageDaily::createPage();
    if (!cell || !_daily_list) {
        engine::logError("menu", "tasks: no cell for daily task " + std::to_string(task.id));
        return;
    }
    _daily_list->addObjectWithMotion(cell, kSlideIn, kListSlide);
    _daily_list->manageButton(cell->_claim_button);
    cell->setDataforDailyInfo(task);
    // The place in the full task list, not among the visible cells: for types 1, 15, 2 the two
    // cells get 0 and 2. The cell uses it to find its task in the profile after a claim.
    cell->_list_index = index;
}

void MenuTaskPage::initMession(float) {
    const float w = _visible_size.width, h = _visible_size.height;
    // Goes through the whole list in one call. A cell that cannot be built is logged and passed
    // over, and the index still moves on.
    for (; static_cast<size_t>(_mission_build_index) < _main_task_list.size(); ++_mission_build_index) {
        const int index = _mission_build_index;
        const TaskData& task = _main_task_list[static_cast<size_t>(index)];
        MenuTaskPageDaily* cell = MenuTaskPageDaily::createPage();
        if (!cell || !_mission_list) {
            engine::logError("menu", "tasks: no cell for main task " + std::to_string(task.id));
            continue;
        }
        _mission_list->addObjectWithMotion(cell, kSlideIn, kListSlide);
        _mission_list->manageButton(cell->_claim_button);
        cell->setDataforMissionInfo(task);
        cell->_list_index = index;
        if (TaskMissionInfo::getInfoById(task.id).missionType == kClaimTutorialType)
            GuideUI::pushButtonByKey("to_reward1", cell->_claim_button);
    }
    if (!_mission_list) return;
    // Opened on the missions, the list goes straight to its resting place. Otherwise it waits one
    // screen to the right: for w = 640 at x = 960 instead of 320. The different height there does
    // no harm to the slide, since RunIn sets the position anew.
    _mission_list->setPosition(_open_tab == kMissionTab ? listRest() : Vec2(1.5f * w, h / 2 - 102.f));
}

// --- tabs ---------------------------------------------------------------------

void MenuTaskPage::RunIn(int tab) {
    // 0 means no tab is open yet, so there is nothing to slide. Tab 3 finds no list below, because
    // the event page brings itself in.
    if (_current_tab <= 0) return;
    const float w = _visible_size.width, h = _visible_size.height;
    ScrollHolder* list = nullptr;
    Vec2 from;
    if (tab == 1) {
        list = _daily_list;
        from = Vec2(-w / 2, h / 2 - 40.f);
    } else if (tab == 2) {
        list = _mission_list;
        // The missions lie between the other tabs. Coming from daily (1) they enter from the
        // right, x = 1.5w; coming from events (3), from the left, x = -0.5w.
        const float d = _current_tab < 2 ? 1.f : -1.f;
        from = Vec2(w / 2 + d * w, h / 2 - 40.f);
    }
    if (!list) return;
    list->stopAllActions();
    list->setPosition(from);
    list->runAction(engine::MoveTo::create(kTabSlide, listRest()));
}

void MenuTaskPage::RunOut(int tab) {
    if (_current_tab <= 0) return;
    // The old list leaves on the side away from the new tab: from 1 to 2, e = -1 and the daily
    // list ends at -0.5w; from 2 to 1, e = 1 and the missions end at 1.5w. The tab must differ
    // from _current_tab, or this would send off the very list RunIn has just started to bring in.
    const float e = _current_tab < tab ? -1.f : 1.f;
    ScrollHolder* list = _current_tab == 1 ? _daily_list : _current_tab == 2 ? _mission_list : nullptr;
    if (!list) return;
    list->stopAllActions();
    list->runAction(engine::MoveTo::create(
        kTabSlide, Vec2(_visible_size.width / 2 + e * _visible_size.width, _visible_size.height / 2 - 40.f)));
}

void MenuTaskPage::selectTab(ClickButton* open) {
    // Locking the open tab's button is what keeps a press from asking for the tab that is already
    // open, which RunOut relies on.
    for (ClickButton* button : {_daily_button, _mission_button, _event_button}) {
        if (!button) continue;
        if (button == open)
            button->lockButton();
        else
            button->unlockButton();
    }
}

// Does nothing without an event page. Clearing the pointer matters beyond ownership: PageOut takes
// it as the sign that the event tab is showing.
void MenuTaskPage::removeEventPage() {
    if (!_event_page) return;
    _event_page->removeAllChildrenWithCleanup(true);
    _event_page->removeFromParentAndCleanup(true);
    _event_page = nullptr;
}

void MenuTaskPage::onDailyButtonClik() {
    if (MenuScene* menu = MenuScene::getInstance()) menu->hidePetter();
    // Both slides come before _current_tab is set, since they work out their direction from the
    // tab being left. RunIn stops and restarts the new list, RunOut the old one.
    RunIn(1);
    RunOut(1);
    _current_tab = 1;
    selectTab(_daily_button);
    removeEventPage();
    runGuide(kGuideDaily);
}

void MenuTaskPage::onMessionButtonClik() {
    if (MenuScene* menu = MenuScene::getInstance()) menu->hidePetter();
    RunIn(2);
    RunOut(2);
    _current_tab = 2;
    selectTab(_mission_button);
    removeEventPage();
    runGuide(kGuideMissions);
}

void MenuTaskPage::onEventButtonClik() {
    // There is no RunIn here: only the old list slides away, and the event page below makes its
    // own entrance.
    RunOut(3);
    _current_tab = 3;
    selectTab(_event_button);
    // A page from an earlier opening is dropped before the new one is built, so there is at most
    // one.
    removeEventPage();
    _event_page = MenuEventPage::createPage();
    if (_event_page) {
        const float w = _visible_size.width, h = _visible_size.height;
        addChild(_event_page, 0);
        // Starts one screen to the right and takes as long as the leaving list, so the two appear
        // to move as one.
        _event_page->setPosition(1.5f * w, h / 2);
        _event_page->runAction(engine::Sequence::create(engine::MoveTo::create(kTabSlide, Vec2(w / 2, h / 2)), nullptr));
        if (_open_tab == kTierTab) _event_page->onButtonRecharge();
    }
    runGuide(kGuideEvents);
}

// Shared by the three press handlers. The first press closes the gate and is taken; a press 0.3 s
// later is refused, one after 0.5 s is taken again.
bool MenuTaskPage::takePress(ClickButton* pressed) {
    if (!_press_ready) {
        if (pressed) pressed->effectRelease();
        return false;
    }
    _press_ready = false;
    // The timer runs as an action on the page itself, so it ends with the page and the bare this
    // in the callback stays valid.
    runAction(engine::Sequence::create(engine::DelayTime::create(kPressGate),
                                       engine::CallFunc::create([this] { unlockPress(); }), nullptr));
    return true;
}

void MenuTaskPage::onDailyButtonClikB() {
    if (takePress(_daily_button)) onDailyButtonClik();
}

void MenuTaskPage::onMessionButtonClikB() {
    if (takePress(_mission_button)) onMessionButtonClik();
}

void MenuTaskPage::onEventButtonClikB() {
    if (takePress(_event_button)) onEventButtonClik();
}

void MenuTaskPage::unlockPress() { _press_ready = true; }

// A badge only ever goes: once its count is 0 it stays away.
void MenuTaskPage::updataRedPoint(float) {
    // Runs on every frame, as it is scheduled without an interval.
    if (redCount(kDailyRedKey) == 0 && _daily_button) _daily_button->removeRedPoint();
    if (redCount(kMissionRedKey) == 0 && _mission_button) _mission_button->removeRedPoint();
    if (redCount(kSignInRedKey) + redCount(kTierRedKey) == 0 && _event_button) _event_button->removeRedPoint();
}

// --- entry and exit -------------------------------------------------------------

void MenuTaskPage::PageIn() {
    _press_ready = true;
    if (!_panel) return;
    const float w = _visible_size.width, h = _visible_size.height;
    // Starts above the top edge and drops to the resting place: for h = 1136 from y = 1326 to 999.
    // init has already put the panel at rest, so it has to be moved up first.
    _panel->setPosition(w / 2, h + 190.f);
    _panel->runAction(engine::MoveTo::create(kPanelIn, Vec2(w / 2, h - 137.f)));
}

void MenuTaskPage::PageOut() {
    const float w = _visible_size.width, h = _visible_size.height;
    if (_panel) _panel->runAction(engine::MoveTo::create(kPanelOut, Vec2(w / 2, h + 137.f)));
    if (_event_page) {
        // The event page stays in view until the page goes.
        _event_page->runAction(engine::MoveTo::create(kPanelOut, Vec2(w / 2, h / 2)));
        return;
    }
    // Only the open tab's list leaves, to the right whichever it is; the other one is already off
    // screen.
    ScrollHolder* list = _current_tab == 1 ? _daily_list : _current_tab == 2 ? _mission_list : nullptr;
    if (!list) return;
    if (_current_tab == 2) list->stopAllActions();
    list->runAction(engine::MoveTo::create(kPanelOut, Vec2(1.5f * w, h / 2 - 40.f)));
    // Locked so that the list cannot be worked while it slides away.
    list->lockControl();
}

void MenuTaskPage::onExit() {
    // The ticks stop before the lists and buttons they use are removed.
    unschedule(schedule_selector(MenuTaskPage::initDaily));
    unschedule(schedule_selector(MenuTaskPage::initMession));
    unschedule(schedule_selector(MenuTaskPage::updataRedPoint));
    removeAllChildrenWithCleanup(true);
    _panel = nullptr;
    _daily_button = _mission_button = _event_button = nullptr;
    _daily_list = _mission_list = nullptr;
    _event_page = nullptr;
    engine::AnimationCache::destroyInstance();
    // Dropped only after the children are gone, because the sprites removed above still used
    // frames from these atlases.
    dropUiAtlas(kAtlas, kAtlasTexture);
    dropUiAtlas(kShopAtlas, kShopAtlasTexture);
    MenuPage::onExit();
}
