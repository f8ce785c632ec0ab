/*
 * Builds the lobby's main page, a top panel with four buttons over a scrolling list of campaign,
 * endless and farm cells, and sends presses on to other pages through MenuScene. init has a fixed
 * order: the panel gives the list its size, the date bookkeeping gives the day class for the
 * endless thresholds, and the buttons exist before the guides are told of them. The campaign
 * button changes page at once, while the other two cells first unfold their difficulties and
 * report the chosen one through _on_difficulty. The profile is the shared state behind login
 * checks, elite attempts, daily tasks and badges.
 */
#include "menu/MenuMainPage.h"

#include <ctime>
#include <initializer_list>
#include <map>
#include <new>
#include <string>
#include <utility>

#include "barracks/MenuRolePage.h"
#include "barracks/MenuShopPage.h"
#include "data/DataController.h"
#include "data/EndlessInfo.h"
#include "data/FarmInfo.h"
#include "data/TaskDailyInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "menu/MenuChapterPage.h"
#include "menu/MenuEndlessPage.h"
#include "menu/MenuFarmPage.h"
#include "menu/MenuMainPageCell.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/MenuTaskPage.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/ScrollHolder.h"
#include "ui/UiAtlas.h"

using engine::Vec2;

namespace {

constexpr int kShopWeaponsTab = 0;
constexpr int kTaskDailyTab = 1;
constexpr int kTaskEventTab = 4;
// Written to the profile whenever dateBookkeeping finds a new day.
constexpr int kEliteAttempts = 3;
constexpr int kEndlessGuideKey = 7;
// Both ends belong to the range; a guide step inside it lets the player into endless without the
// login check.
constexpr int kEndlessGuideFirst = 2600;
constexpr int kEndlessGuideLast = 2604;
constexpr int kHomeTaskType = -1;
// Used below the top edge for the resting place and above it for the hidden one, so the panel
// slides 380 in all.
constexpr float kPanelDrop = 190.f;
constexpr float kListDrop = 94.f;
constexpr int kCellSpacing = 240;
// The endless cell gets it negated, so neighbouring cells turn in opposite directions.
constexpr float kSwayAngle = 3.f;
constexpr float kSwayStep = 2.4f;

// The lobby row of each farm difficulty 1, 2, 3.
constexpr int kFarmRows[] = {1000, 1001, 1002};

// Takes a factory and not a finished page, so the scene makes the new page itself. Without a scene
// nothing happens.
void replacePage(const PageFactory& factory) {
    if (MenuScene* menu = MenuScene::getInstance()) menu->replacePage(factory);
}

// Offline the login prompt comes up instead; true then.
bool loginGateCloses() {
    // Every negative login type counts as offline here. The endless and farm cells do not use this
    // gate and make their own tests in onCellButtonClik.
    UserInfo* profile = UserInfo::getInstance();
    if (profile->_login_type >= 0) return false;
    profile->pushLoginMode();
    return true;
}

// A row that the table lacks comes back with id -1: out of reach.
int thresholdOf(int id, int unlockStar) { return id == -1 ? MenuMainPageCell::kOutOfReach : unlockStar; }

// The endless table is keyed by type and day class, so the stars needed can change with the
// weekday; the farm table below goes by type alone.
int endlessThreshold(int type, int dayClass) {
    const EndlessInfo row = EndlessInfo::getInfoByTypeAndDay(type, dayClass);
    return thresholdOf(row.id, row.unlockStar);
}

int farmThreshold(int type) {
    const FarmInfo row = FarmInfo::getInfoByType(type);
    return thresholdOf(row.id, row.unlockStar);
}

// The idle sway: a turn about the vertical axis to a, back, to -a, back,
// 2.4 s each, for ever.
void sway(engine::Node* cell, float a) {
    using engine::EaseSineIn;
    using engine::EaseSineOut;
    using engine::RotateTo3D;
    using engine::Vec3;
    // Easing out toward each end and in on the way back slows the cell at the ends and lets it
    // pass the middle at full speed. A whole round takes 9.6 s.
    cell->runAction(engine::RepeatForever::create(engine::Sequence::create(
        EaseSineOut::create(RotateTo3D::create(kSwayStep, Vec3(0.f, a, 0.f))),
        EaseSineIn::create(RotateTo3D::create(kSwayStep, Vec3(0.f, 0.f, 0.f))),
        EaseSineOut::create(RotateTo3D::create(kSwayStep, Vec3(0.f, -a, 0.f))),
        EaseSineIn::create(RotateTo3D::create(kSwayStep, Vec3(0.f, 0.f, 0.f))))));
}

// A stored day: a decimal number that fits an int, or nothing.
bool readStoredDay(int* day) {
    std::string text;
    if (!DataController::readDataFromCodedFile(MenuMainPage::kEliteDayFile, text)) return false;
    size_t digits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A leading minus is allowed but not counted as a digit, so a lone minus is still refused
        // below.
        if (i == 0 && text[i] == '-') continue;
        if (text[i] < '0' || text[i] > '9') return false;
        ++digits;
    }
    // Nine digits reach 999999999 at most, which fits a 32-bit int, while ten could overflow it.
    // The caller's value is written only after this test.
    if (digits == 0 || digits > 9) return false;
    *day = DataController::str2int(text);
    return true;
}

}  // namespace

MenuMainPage* MenuMainPage::create() {
    auto* page = new (std::nothrow) MenuMainPage;
    return engine::finishCreate(page, page && page->init());
}

bool MenuMainPage::init() {
    if (!MenuPage::init()) return false;
    loadUiAtlas(kAtlas, kAtlasTexture);
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    // Has to run before buildCells, which takes the list's width from the panel size stored here.
    buildTopPanel();
    // Runs before the cells are made because their endless thresholds depend on the day class.
    const int dayClass = dateBookkeeping();
    buildCells(dayClass);

    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCallToMail();

    if (_endless_cell) {
        GuideUI::pushButtonByKey("to_wujin1", _endless_cell->_mode_button);
        GuideUI::pushButtonByKey("to_mode1", _endless_cell->_easy_button);
    }
    // One button stands under two keys, so two guide steps can point at it.
    GuideUI::pushButtonByKey("to_weapon", _market_button);
    GuideUI::pushButtonByKey("to_weapon1", _market_button);
    GuideUI::pushButtonByKey("to_active", _task_button);
    GuideUI::pushButtonByKey("to_event", _event_button);
    if (_campaign_cell) GuideUI::pushButtonByKey("to_battle1", _campaign_cell->_mode_button);
    // Comes after the registrations, so a guide that starts here can find its buttons.
    if (GuideUI* guide = GuideUI::getInstance()) {
        guide->tryToRunGuideByType(1);
        guide->tryToRunGuideByType(200);
    }

    // Done before the badges, so that they are worked out after the home task has been updated.
    dailyTaskBookkeeping();
    showRedPoints();
    return true;
}

// If the panel's picture is missing, all four buttons stay null and the panel size keeps its
// initial value; the users of the buttons check for that.
void MenuMainPage::buildTopPanel() {
    _top_panel = engine::Sprite::createWithSpriteFrameName("Main_Page_top_bg.png");
    if (!_top_panel) return;
    _top_panel->setPosition(panelRest());
    addChild(_top_panel, 4);
    _panel_size = _top_panel->getContentSize();

    // Each row names the member that receives the button and the method it calls; k is its place
    // across the panel in sixths of the width.
    struct Slot {
        ClickButton** button;
        const char* normal;
        const char* pressed;
        float k;
        void (MenuMainPage::*action)();
    };
    const Slot slots[] = {
        {&_barracks_button, "Main_Page_top_bt_barracks_0.png", "Main_Page_top_bt_barracks_1.png", 1.f,
         &MenuMainPage::onBarracksButtonClik},
        {&_market_button, "Main_Page_top_bt_market_0.png", "Main_Page_top_bt_market_1.png", 2.5f,
         &MenuMainPage::onMarketButtonClik},
        {&_task_button, "Main_Page_top_bt_task_0.png", "Main_Page_top_bt_task_1.png", 4.f,
         &MenuMainPage::onTaskButtonClik},
        {&_event_button, "Main_Page_top_bt_bt_event1.png", "Main_Page_top_bt_bt_event2.png", 5.5f,
         &MenuMainPage::onTaskEventClik},
    };
    for (const Slot& slot : slots) {
        ClickButton* button = ClickButton::create(slot.normal, slot.pressed, slot.pressed);
        *slot.button = button;
        // One missing picture costs only its own button, and the loop goes on.
        if (!button) continue;
        // Steps of 1.5 sixths put the buttons a quarter of the width apart: a panel 600 wide gives
        // x 75, 225, 375 and 525.
        button->setPosition(_panel_size.width / 6.f * slot.k - 25.f, _panel_size.height / 2.f + 10.f);
        // Copied out because the slot table is gone by the time the button is released.
        auto action = slot.action;
        button->setReleasedCallBack([this, action] { (this->*action)(); });
        _top_panel->addChild(button);
    }
}

void MenuMainPage::buildCells(int dayClass) {
    const float h = _visible_size.height;
    _cell_list = ScrollHolder::create(_panel_size.width / 2.f, (h - 343.f) / 2.f, false, kCellSpacing);
    if (_cell_list) {
        addChild(_cell_list, 0);
        // The start offset is cut to a whole number: a height of 1136 gives 241.
        _cell_list->setOrginLocation(0, static_cast<int>(h / 2.f - 327.f));
        _cell_list->setPosition(listRest());
    }
    // Shared by the three cells. One that could not be made is skipped, so the others still
    // appear.
    auto addCell = [this](MenuMainPageCell* cell, int kind, float swayAngle) {
        if (!cell) return;
        if (_cell_list) _cell_list->addObject(cell);
        cell->setData(kind);
        sway(cell, swayAngle);
    };

    // The campaign has no difficulties to unlock, so its thresholds are all 0 and its button leads
    // straight to the chapter page.
    _campaign_cell = MenuMainPageCell::createPage(MenuMainPageCell::kCampaign, 0, 0, 0);
    if (_campaign_cell && _campaign_cell->_mode_button)
        _campaign_cell->_mode_button->setReleasedCallBack([this] { onChapterClicked(); });
    addCell(_campaign_cell, MenuMainPageCell::kCampaign, kSwayAngle);

    // The first threshold is fixed at 0; only the other two come from the table, as types 3 and 4
    // of today's class.
    _endless_cell = MenuMainPageCell::createPage(MenuMainPageCell::kEndless, 0, endlessThreshold(3, dayClass),
                                                 endlessThreshold(4, dayClass));
    addCell(_endless_cell, MenuMainPageCell::kEndless, -kSwayAngle);
    if (MenuMainPageCell* cell = _endless_cell) {
        // The cell is passed along so that the handler can read the difficulty chosen at the time
        // of the call, not the one at building time.
        cell->_on_difficulty = [this, cell] { onEndlessClik(cell); };
        if (ClickButton* button = cell->_mode_button)
            button->setReleasedCallBack([this, button] { onCellButtonClik(button); });
    }

    // Unlike endless, all three farm thresholds come from the table, so a missing row puts even
    // the first out of reach.
    _farm_cell = MenuMainPageCell::createPage(MenuMainPageCell::kFarm, farmThreshold(2), farmThreshold(3),
                                              farmThreshold(4));
    addCell(_farm_cell, MenuMainPageCell::kFarm, kSwayAngle);
    if (MenuMainPageCell* cell = _farm_cell) {
        cell->_on_difficulty = [this, cell] { onFarmClik(cell); };
        if (ClickButton* button = cell->_mode_button)
            button->setReleasedCallBack([this, button] { onCellButtonClik(button); });
    }

    // Runs once all three cells have been handled, and skips any that is null.
    for (MenuMainPageCell* cell : {_campaign_cell, _endless_cell, _farm_cell})
        if (cell) cell->setScroll(_cell_list);
}

// --- daily bookkeeping ----------------------------------------------------------

int MenuMainPage::dayClassOf(int weekday) {
    // Sunday is 0 and would pass as even, so it is taken out first. Monday, Wednesday and Friday
    // give 0; Tuesday, Thursday and Saturday give 1.
    if (weekday == 0) return 2;
    return weekday % 2 == 0 ? 1 : 0;
}

// Does two jobs: it refills the elite attempts on a new day and returns the day class for
// buildCells.
int MenuMainPage::dateBookkeeping() {
    const std::time_t now = static_cast<std::time_t>(DataController::GetCurrentS());
    std::tm local{};
    // If the conversion fails, the zeroed date stands for day 0 of the year and a Sunday, so the
    // class is then 2.
    if (!localtime_r(&now, &local)) local = std::tm{};
    const int today = local.tm_yday;
    int stored = 0;
    // A missing or malformed file counts as day 0.
    if (!readStoredDay(&stored)) stored = 0;
    // A new day, or the first day of a new year.
    if (stored < today || (stored != 0 && today == 0)) {
        // Storing the day makes the refill happen once: 41 stored on day 42 refills and stores 42,
        // and building the page again that day compares 42 with 42 and does nothing. At new year
        // 364 stored on day 0 refills as well.
        UserInfo::getInstance()->setEliteNumber(kEliteAttempts);
        DataController::writeCodedDataToFile(kEliteDayFile, DataController::int2str(today));
    }
    return dayClassOf(local.tm_wday);
}

void MenuMainPage::dailyTaskBookkeeping() {
    UserInfo* profile = UserInfo::getInstance();
    // With three tasks open, one of them of type 16, the count is 2 and the home task is updated
    // with -1; once only the home task is left it is 1. A count of 0 updates nothing.
    int open = 0;
    for (const TaskData& task : profile->_daily_tasks) {
        if (task.done) continue;
        const int type = TaskDailyInfo::getInfoById(task.id).missionType;
        // Mission types 15 to 17 are left out, so an open one does not hold the home task back.
        if (type < 15 || type > 17) ++open;
    }
    // The home task counts itself while it is open: 1 means it is the last.
    if (open == 1)
        profile->updateDailyTaskByType(kHomeTaskType, 1);
    else if (open >= 2)
        profile->updateDailyTaskByType(kHomeTaskType, -1);
}

void MenuMainPage::showRedPoints() {
    UserInfo* profile = UserInfo::getInstance();
    // These calls come before the sums, so that the badges do not reflect an earlier state.
    profile->updataWeaponRed();
    profile->updataTaskRed();
    profile->updataRoleRed();
    profile->updataMailRed();
    profile->updataDailyTaskRed();
    profile->updataMainTaskRed();
    profile->updataDayRed();
    profile->updataEventRed();
    // A reference to the profile's own map, so the keys entered by the lookups below stay in the
    // profile.
    std::map<int, int>& tips = profile->_tip_data;
    auto sum = [&tips](std::initializer_list<int> keys) {
        // Wider than the counts, so adding several cannot overflow an int.
        long long total = 0;
        for (int key : keys) total += tips[key];  // an absent key is entered with 0
        return total;
    };
    // Roles are never announced here; a stale badge only goes.
    if (tips[0] == 0 && _barracks_button) _barracks_button->removeRedPoint();
    const bool weapons = sum({1, 2, 3, 4}) != 0;
    // Key 8 is skipped on purpose of this sum: it alone does not light the task button.
    const bool tasks = sum({5, 6, 7, 9, 10}) != 0;
    // Each button is set either way, so a badge from an earlier call goes when its sum is back to
    // 0.
    for (auto [button, shown] : {std::pair{_market_button, weapons}, std::pair{_task_button, tasks}}) {
        if (!button) continue;
        if (shown)
            button->showRedPoint();
        else
            button->removeRedPoint();
    }
}

// --- entry and exit ---------------------------------------------------------------

Vec2 MenuMainPage::panelRest() const {
    return Vec2(_visible_size.width / 2.f, _visible_size.height - kPanelDrop);
}

Vec2 MenuMainPage::panelOut() const {
    return Vec2(_visible_size.width / 2.f, _visible_size.height + kPanelDrop);
}

// Used by both buildCells and PageIn, so the list slides to exactly where it was built.
Vec2 MenuMainPage::listRest() const {
    return Vec2(_visible_size.width / 2.f, _visible_size.height / 2.f - kListDrop);
}

void MenuMainPage::PageIn() {
    if (_top_panel) {
        // The move starts from the present position, so the panel is put above the screen first.
        _top_panel->setPosition(panelOut());
        _top_panel->runAction(engine::MoveTo::create(kSlideTime, panelRest()));
    }
    if (_cell_list) {
        _cell_list->setPosition(_visible_size.width / 2.f, -_visible_size.height);
        _cell_list->runAction(engine::MoveTo::create(kSlideTime, listRest()));
    }
}

void MenuMainPage::PageOut() {
    if (_top_panel) _top_panel->runAction(engine::MoveTo::create(kSlideTime, panelOut()));
    if (_cell_list)
        _cell_list->runAction(
            engine::MoveTo::create(kSlideTime, Vec2(_visible_size.width / 2.f, -_visible_size.height)));
    // Locked for the slide, so that a tap on one of these cannot ask for another page while this
    // one is leaving.
    for (ClickButton* button : {_barracks_button, _market_button, _task_button})
        if (button) button->lockButton();
    if (_cell_list) _cell_list->lockControl();
}

void MenuMainPage::onExit() {
    // Children go before the atlas whose frames they show. The pointers are cleared in between
    // because the removed nodes were owned by their parents.
    removeAllChildrenWithCleanup(true);
    _top_panel = nullptr;
    _barracks_button = _market_button = _task_button = _event_button = nullptr;
    _cell_list = nullptr;
    _campaign_cell = _endless_cell = _farm_cell = nullptr;
    dropUiAtlas(kAtlas, kAtlasTexture);
    MenuPage::onExit();
}

// --- buttons -------------------------------------------------------------------------

void MenuMainPage::onBarracksButtonClik() {
    replacePage([] { return MenuRolePage::createPage(); });
}

void MenuMainPage::onMarketButtonClik() {
    replacePage([] { return MenuShopPage::createPage(kShopWeaponsTab); });
}

void MenuMainPage::onTaskButtonClik() {
    // The gate has already brought up the login prompt when it returns true, so there is nothing
    // more to do.
    if (loginGateCloses()) return;
    replacePage([] { return MenuTaskPage::createPage(kTaskDailyTab); });
}

void MenuMainPage::onTaskEventClik() {
    if (loginGateCloses()) return;
    replacePage([] { return MenuTaskPage::createPage(kTaskEventTab); });
}

void MenuMainPage::onChapterClicked() {
    replacePage([] { return MenuChapterPage::create(); });
}

void MenuMainPage::onCellButtonClik(engine::Node* button) {
    // Both cells are needed whichever was pressed, since opening one also changes the other.
    if (!button || !_endless_cell || !_farm_cell) return;
    UserInfo* profile = UserInfo::getInstance();
    if (button == _endless_cell->_mode_button) {
        const int guide = profile->_guide_data[kEndlessGuideKey];  // entered with 0 when absent
        const bool tutorial = guide >= kEndlessGuideFirst && guide <= kEndlessGuideLast;
        // Endless asks for a login type of at least 1, so type 0 is sent to the prompt too, unless
        // the guide step lies between 2600 and 2604.
        if (profile->_login_type < 1 && !tutorial) {
            profile->pushLoginMode();
            return;
        }
        // The pressed cell opens and the other gets the opposite calls; the farm branch below
        // mirrors this, so both must be changed together.
        _endless_cell->setButtonVisible(true);
        _endless_cell->onButtonClik();
        _endless_cell->removeEndless();
        _farm_cell->ButtonOut();
        _farm_cell->addFarm();
    } else if (button == _farm_cell->_mode_button) {
        // Only -1 is turned away here, so a player of type 0 can open the farm but not endless.
        if (profile->_login_type == -1) {
            profile->pushLoginMode();
            return;
        }
        _farm_cell->setButtonVisible(true);
        _farm_cell->onButtonClik();
        _farm_cell->removeFarm();
        _endless_cell->ButtonOut();
        _endless_cell->addEndless();
    }
}

void MenuMainPage::onEndlessClik(engine::Node* cell) {
    // Read out now and captured as a number, so the factory does not depend on a cell that leaves
    // with this page.
    const int difficulty = static_cast<MenuMainPageCell*>(cell)->_chosen_difficulty;
    replacePage([difficulty] { return MenuEndlessPage::createPage(difficulty); });
}

void MenuMainPage::onFarmClik(engine::Node* cell) {
    const int difficulty = static_cast<MenuMainPageCell*>(cell)->_chosen_difficulty;
    // Difficulty 2 selects row 1001. The range test guards the array index; a value outside it
    // leaves the earlier selection as it was, and the page is still requested.
    if (difficulty >= 1 && difficulty <= 3) UserInfo::getInstance()->_selected_farm = kFarmRows[difficulty - 1];
    replacePage([difficulty] { return MenuFarmPage::createPage(difficulty); });
}
