// The options page on its account and record tabs, and the ranking popup
// over the record tab, as the renderer draws them from the sample package
// over the menu. The pictures are kept in the build folder's artefacts for
// a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AccountFixture.h"
#include "data/DataController.h"
#include "data/EnemyInfo.h"
#include "data/WeaponInfo.h"
#include "engine/GLRenderer.h"
#include "login/MenuOptionPage.h"
#include "profile/UserInfo.h"
#include "support/Screen.h"
#include "tasks/MenuOptionPageRecord.h"
#include "tasks/MenuRankingPage.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

// Fills the shared profile and the weapon and enemy tables with sample data, opens a renderer, and
// draws the page in three states. The profile and the tables are static and outlive the test, so
// TearDown() empties what was filled.
class OptionsPictures : public AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        // A skip or fatal failure in the base SetUp() returns only from that function, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // The table files must be in the data folder before preloadInfo() reads them.
        copyFileToData(WeaponInfo::kFile);
        copyFileToData(EnemyInfo::kFile);
        WeaponInfo::preloadInfo();
        EnemyInfo::preloadInfo();
        renderer = holdline_test::openScreen("options");
        // TearDown() still runs after this skip, while the test body does not, so the body never
        // meets a null renderer.
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";
    }
    void TearDown() override {
        UserInfo* profile = UserInfo::getInstance();
        profile->_weapon_kills.clear();
        profile->_enemies.clear();
        profile->_rankings.clear();
        // Writing a table with no rows and loading it again leaves the static row lists without
        // this test's data.
        std::vector<std::string> none;
        DataController::writeStaticTable(WeaponInfo::kFile, none);
        DataController::writeStaticTable(EnemyInfo::kFile, none);
        WeaponInfo::preloadInfo();
        EnemyInfo::preloadInfo();
        AccountFixture::TearDown();
    }

    // Steps one frame first, so that changes made since the last step are part of the picture.
    void expectDrawnAndKeep(const std::vector<const engine::Node*>& buttons, const std::string& file) {
        step(1);
        holdline_test::expectDrawnAndKeep(*renderer, buttons, tmp.path(), file);
    }

    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(OptionsPictures, TheAccountAndRecordTabsAndTheRankingPopup) {
    UserInfo* profile = UserInfo::getInstance();
    profile->_login_type = 1;
    profile->_games = 12;
    profile->_wins = 7;
    // 3 days, 5 hours and 42 seconds before now, 277242 seconds in all.
    profile->_game_data_time = now - (3 * 86400 + 5 * 3600 + 42);
    profile->_weapon_kills = {{10100, 120}, {10101, 48}, {20100, 9}};
    profile->_enemies.clear();
    // One entry for each enemy row, with both counts present: an id divisible by three gets 0, the
    // others 17. So 12000 gets 0 and 12001 would get 17.
    for (const EnemyInfo& row : EnemyInfo::infoList) profile->_enemies.emplace_back(row.id, row.id % 3 ? 17 : 0);
    profile->_rankings = {{1, "ace", 9800}, {2, "bolt", 8700}, {3, "crow", 7600}, {4, "dune", 6500},
                          {5, "echo", 5400}, {6, "fang", 4300}};
    // Rank 7 follows the six listed rows, and 345 is below the lowest of their scores, 4300.
    profile->_my_ranking = RankingData(7, "12", 345);

    tapNode(menu->_option_button);
    step(framesFor(0.8f));
    auto* page = dynamic_cast<MenuOptionPage*>(menu->_current_page);
    ASSERT_NE(page, nullptr);
    expectDrawnAndKeep({page->_account_tab_button, page->_record_tab_button, page->_about_tab_button},
                       "options_page_account.png");

    tapNode(page->_record_tab_button);
    step(framesFor(1.5f));
    // The record page is looked up by type among the layer's children; the same is done for the
    // popup below.
    MenuOptionPageRecord* record = nullptr;
    for (engine::Node* child : page->_record_layer->getChildren())
        if (auto* found = dynamic_cast<MenuOptionPageRecord*>(child)) record = found;
    ASSERT_NE(record, nullptr);
    expectDrawnAndKeep({record->_ranking_button, record->_tab_buttons[0], record->_tab_buttons[3]},
                       "options_page_record.png");

    // Called directly, without a tap on the ranking button; the popup becomes a child of the
    // record page.
    record->showRanking();
    step(framesFor(0.6f));
    MenuRankingPage* popup = nullptr;
    for (engine::Node* child : record->getChildren())
        if (auto* found = dynamic_cast<MenuRankingPage*>(child)) popup = found;
    ASSERT_NE(popup, nullptr);
    expectDrawnAndKeep({popup->_ok_button}, "options_page_ranking.png");
}

}  // namespace
}  // namespace login_test
