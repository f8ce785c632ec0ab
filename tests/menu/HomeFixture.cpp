/*
 * Gives the home page tests the package's tables, a fixed time zone and a reset profile, and takes
 * the tables and the zone away afterwards. SetUp runs the base set-up, fixes the zone, loads the
 * tables and then resets the profile; TearDown empties those same tables before it releases the
 * zone and calls the base. The row builders produce single table lines, and home() opens the page
 * on the tables and profile the test has left.
 */
#include "HomeFixture.h"

#include <cstdlib>
#include <ctime>

#include "data/DataController.h"
#include "data/EndlessInfo.h"
#include "data/FarmInfo.h"
#include "data/LevelInfo.h"
#include "data/PayRewardInfo.h"
#include "data/TaskDailyInfo.h"
#include "data/TaskEventInfo.h"
#include "data/TaskMissionInfo.h"
#include "data/WeaponInfo.h"
#include "menu/MenuEndlessPage.h"
#include "menu/MenuFarmPage.h"
#include "profile/UserInfo.h"

namespace menu_test {

namespace {

// Writes the table with no lines and reloads it, so that rows loaded by one test don't stay in
// memory for the next.
template <class Table>
void emptyTable() {
    std::vector<std::string> none;
    DataController::writeStaticTable(Table::kFile, none);
    Table::preloadInfo();
}

// The two folds run one after the other: every file is copied before the first table is preloaded.
template <class... Tables>
void loadPackaged() {
    (copyFileToData(Tables::kFile), ...);
    (Tables::preloadInfo(), ...);
}

}  // namespace

void HomeFixture::SetUp() {
    MenuFixture::SetUp();
    if (IsSkipped()) return;
    _zone.emplace("JST-9");
    loadPackaged<EndlessInfo, FarmInfo, TaskDailyInfo, TaskMissionInfo, TaskEventInfo, LevelInfo, WeaponInfo,
                 PayRewardInfo>();
    freshProfile();
}

// Each list is cleared together with its index and by-type maps, which would otherwise refer to
// entries that are gone.
void HomeFixture::freshProfile() {
    UserInfo* p = UserInfo::getInstance();
    p->_daily_tasks.clear();
    p->_daily_task_index.clear();
    p->_daily_tasks_by_type.clear();
    p->_main_tasks.clear();
    p->_main_task_index.clear();
    p->_main_tasks_by_type.clear();
    p->_events.clear();
    p->_event_index.clear();
    p->_events_by_type.clear();
    p->_roles.clear();
    p->_role_index.clear();
    p->_weapons.clear();
    p->_checked_weapons.clear();
    p->_levels.clear();
    p->_level_index.clear();
    p->pushNewLevel(LevelData(1000, false, false, false, true, 0, false));
    p->pushNewLevel(LevelData(MenuMainPageCell::kEndlessLevel, false, false, false, true, 0, false));
    p->_guide_data.clear();
    p->_guide_data[7] = 0;
    p->_login_days = 0;
    p->_recharge_last.clear();
    p->_recharge_exchange.clear();
    p->_endless_time = 5;
    p->_endless_cooldown_end = 0;
    p->_farm_time = 5;
    p->_farm_data_time = 0;
    p->_farm_last_time = now;
    p->_selected_farm = 0;
    p->_login_type = 1;
    p->_mails.clear();
    p->_tip_data.clear();
}

void HomeFixture::TearDown() {
    emptyTable<EndlessInfo>();
    emptyTable<FarmInfo>();
    emptyTable<TaskDailyInfo>();
    emptyTable<TaskMissionInfo>();
    emptyTable<TaskEventInfo>();
    emptyTable<LevelInfo>();
    emptyTable<WeaponInfo>();
    emptyTable<PayRewardInfo>();
    _zone.reset();
    MenuFixture::TearDown();
}

std::string HomeFixture::endlessRow(int id, int type, int dayClass, int unlockStar) {
    return std::to_string(id) + ",26002,26010,26020,1," + std::to_string(type) + "," + std::to_string(dayClass) + "," +
           std::to_string(unlockStar) + ",endless_2,10,5,1,20,3,600,10000,10000,0,100,5,10,0,0,100,endless_1,200";
}

std::string HomeFixture::farmRow(int id, int type, int unlockStar, int recoverTime, int maxMonster) {
    return std::to_string(id) + ",26102,26110,26120,-1," + std::to_string(type) + ",0," + std::to_string(unlockStar) +
           ",farm_2,8,5,1,30,3," + std::to_string(recoverTime) + "," + std::to_string(maxMonster) +
           ",6,100,0,500,0,0,100,farm_1,300";
}

MenuMainPage* HomeFixture::home(int totalStars) {
    menu = runMenu();
    // Set between the menu's start and the page's creation: earlier the recount would replace it,
    // later the page would already be built on the old total.
    UserInfo::getInstance()->_total_stars = totalStars;
    menu->replacePage(&MenuMainPage::create);
    step(framesFor(0.2f) + 1);
    return dynamic_cast<MenuMainPage*>(menu->_current_page);
}

int64_t HomeFixture::localNoon(int year, int dayOfYear) {
    std::tm t{};
    t.tm_year = year - 1900;
    // The month stays January and mktime carries the extra days on: dayOfYear 59 in 2024 gives 60
    // January, which becomes 29 February.
    t.tm_mday = 1 + dayOfYear;
    t.tm_hour = 12;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

std::string HomeFixture::storedEliteDay() {
    std::string text;
    return DataController::readDataFromCodedFile(MenuMainPage::kEliteDayFile, text) ? text : std::string();
}

}  // namespace menu_test
