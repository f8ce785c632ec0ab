/*
 * Prepares the record tab on top of TasksFixture: it loads the atlases, writes a three-row enemy
 * table and blanks the record fields of the shared profile. The same fields are blanked again at
 * the end, so one test's battles and kills do not reach the next. The row builders give table
 * text, and buildTab() hangs the page in the running menu.
 */
#include "RecordFixture.h"

#include <algorithm>

#include "data/EnemyInfo.h"
#include "data/WeaponInfo.h"
#include "login/MenuOptionPage.h"
#include "profile/UserInfo.h"
#include "tasks/MenuOptionPageMonster.h"
#include "tasks/MenuOptionPageWeapon.h"
#include "ui/ScrollHolder.h"
#include "ui/UiAtlas.h"

namespace tasks_test {

namespace {

void resetRecords() {
    UserInfo* profile = UserInfo::getInstance();
    profile->_games = 0;
    profile->_wins = 0;
    profile->_weapon_kills.clear();
    profile->_enemies.clear();
    profile->_rankings.clear();
    profile->_my_ranking = RankingData();
}

}  // namespace

void RecordFixture::SetUp() {
    TasksFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    for (const auto& atlas : MenuOptionPage::kAtlases) ASSERT_NE(loadUiAtlas(atlas[0], atlas[1]), nullptr) << atlas[0];
    loadRows<EnemyInfo>({enemyRow(11000, "zombie_0", 10), enemyRow(21020, "big_0", 25), enemyRow(31025, "quick_0", 7)});
    resetRecords();
    UserInfo::getInstance()->_game_data_time = now;
}

void RecordFixture::TearDown() {
    resetRecords();
    std::vector<std::string> none;
    // The file is emptied first and then preloaded again, so the rows from SetUp do not stay for
    // later tests.
    DataController::writeStaticTable(EnemyInfo::kFile, none);
    EnemyInfo::preloadInfo();
    TasksFixture::TearDown();
}

std::string RecordFixture::weaponRow(int id, const std::string& image, int type, int level) {
    // The type is the sixth field and the level follows the semicolon: id 7, image a, type 2,
    // level 5 starts with 7,101,a,0,0,2 and later has 3;5,0,500.
    return std::to_string(id) + ",101," + image + ",0,0," + std::to_string(type) +
           ",-1,sfx_fire_0,fire_m_0,bullet_m_0,2,3;" + std::to_string(level) +
           ",0,500,20,600,1,3,10,0,0,0,0,300,5000,20000,31000,0,250,1";
}

std::string RecordFixture::enemyRow(int id, const std::string& image, int point) {
    return std::to_string(id) + ",22000,22100," + image + ",0,100,5,0,40,10000,0," + std::to_string(point);
}

MenuOptionPageRecord* RecordFixture::buildTab() {
    MenuOptionPageRecord* built = MenuOptionPageRecord::createPage();
    EXPECT_NE(built, nullptr);
    // Without a menu there is no container to hold the page, so the result is null and tab keeps
    // its old value.
    if (!built || !menu) return nullptr;
    menu->_page_container->addChild(built);
    tab = built;
    return built;
}

std::string RecordFixture::text(const char* id) { return DataController::readStrFromId(id); }

}  // namespace tasks_test
