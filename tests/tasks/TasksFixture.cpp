/*
 * Runs the menu with seven packaged tables and a logged-in profile, then empties those tables and
 * the profile's events and tasks again. Both outlive a single test, so whatever SetUp fills
 * TearDown has to undo. signIn() and noSignInRecord() replace the whole event list together with
 * its index, and the remaining helpers find day cells, compare frames and tap buttons on the
 * screen.
 */
#include "TasksFixture.h"

#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/ItemShopInfo.h"
#include "data/PayRewardInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/TaskEventInfo.h"
#include "data/WeaponInfo.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "tasks/AdvertCell.h"
#include "ui/ClickButton.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"

namespace tasks_test {

namespace {

// The two folds run in order: every file is copied before the first table is preloaded.
template <class... Tables>
void loadPackaged() {
    (copyFileToData(Tables::kFile), ...);
    (Tables::preloadInfo(), ...);
}

template <class Table>
void emptyTable() {
    std::vector<std::string> none;
    DataController::writeStaticTable(Table::kFile, none);
    Table::preloadInfo();
}

}  // namespace

void TasksFixture::SetUp() {
    MenuFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Set before the tables load and the menu starts, so local times worked out there are already
    // in UTC.
    zone.emplace("UTC0");
    loadPackaged<TaskEventInfo, CharacterInfo, WeaponInfo, ItemShopInfo, PayRewardInfo, TaskDailyInfo,
                 TaskMissionInfo>();
    UserInfo* profile = UserInfo::getInstance();
    profile->_user_id = "4711";
    profile->_token = "tok";
    profile->_recharge_last.clear();
    profile->_recharge_exchange.clear();
    profile->_guide_data.clear();
    // The record has to be in the profile before the menu runs, so the menu starts from no claimed
    // days and one login day.
    signIn(0, 1);
    menu = runMenu();
}

void TasksFixture::TearDown() {
    emptyTable<TaskEventInfo>();
    emptyTable<CharacterInfo>();
    emptyTable<WeaponInfo>();
    emptyTable<ItemShopInfo>();
    emptyTable<PayRewardInfo>();
    emptyTable<TaskDailyInfo>();
    emptyTable<TaskMissionInfo>();
    UserInfo* profile = UserInfo::getInstance();
    profile->_events.clear();
    profile->_event_index.clear();
    profile->_daily_tasks.clear();
    profile->_main_tasks.clear();
    profile->_pending_callback = nullptr;
    // Puts the old TZ back now; otherwise it would stay changed until the fixture object is
    // destroyed.
    zone.reset();
    MenuFixture::TearDown();
}

void TasksFixture::signIn(int claimedDays, int loginDays, std::optional<int> reached) {
    UserInfo* profile = UserInfo::getInstance();
    // Steps count from 0, so -1 means nothing claimed: signIn(0, 1) stores 1, 0, -1 and signIn(3,
    // 3) stores 4, 3, 2.
    const int claimed = claimedDays - 1;
    profile->_events = {EventData(AdvertCell::kSignInEvent, claimedDays + 1, reached.value_or(claimedDays), claimed)};
    profile->_event_index = {{AdvertCell::kSignInEvent, 0}};
    profile->_login_days = loginDays;
}

void TasksFixture::noSignInRecord() {
    UserInfo* profile = UserInfo::getInstance();
    // Another event stands alone here, so the list is not empty but holds no sign-in record.
    profile->_events = {EventData(1001, 0, 0, -1)};
    profile->_event_index = {{1001, 0}};
}

std::vector<AdvertCell*> TasksFixture::cellsOf(engine::Node* parent) {
    // One slot more than there are days, so a day is its own index and slot 0 stays null. If two
    // cells share a day, the later child wins.
    std::vector<AdvertCell*> cells(AdvertCell::kLastDay + 1, nullptr);
    for (engine::Node* child : parent->getChildren())
        if (auto* cell = dynamic_cast<AdvertCell*>(child))
            if (cell->_day >= 1 && cell->_day <= AdvertCell::kLastDay) cells[static_cast<size_t>(cell->_day)] = cell;
    return cells;
}

// A missing day gives null, but a day beyond kLastDay makes at() throw.
AdvertCell* TasksFixture::cellOf(engine::Node* parent, int day) { return cellsOf(parent).at(static_cast<size_t>(day)); }

bool TasksFixture::shows(const engine::Sprite* sprite, const char* frame) {
    return sprite && sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
}

bool TasksFixture::hasChildShowing(const engine::Node* node, const char* frame) {
    if (!node) return false;
    // Looks at direct children only; one that is not a sprite casts to null, which shows() answers
    // with false.
    for (engine::Node* child : node->getChildren())
        if (shows(dynamic_cast<engine::Sprite*>(child), frame)) return true;
    return false;
}

void TasksFixture::press(const ClickButton* button) {
    // A failed ASSERT leaves only this helper, so the calling test runs on unless it checks for
    // fatal failures.
    ASSERT_NE(button, nullptr);
    tapNode(button);
}

bool TasksFixture::rewardBoxShows(int count) {
    TheMessageBox* box = TheMessageBox::getInstance();
    if (!box || !box->isVisible() || !box->isListening()) return false;
    MessageItemSlot* slot = box->getSlot(0);
    return slot && slot->isVisible() && slot->getCountView() && slot->getCountView()->getNumber() == count;
}

void TasksFixture::pressBoxOk() {
    // The tap lands where the button stands on the screen, so the box's slide must end first.
    step(framesFor(TheMessageBox::kSlide) + 1);
    TheMessageBox* box = TheMessageBox::getInstance();
    ASSERT_NE(box, nullptr);
    press(box->getOkButton());
}

}  // namespace tasks_test
