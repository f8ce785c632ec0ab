// The options page walked on the desktop host online
// (assets/scripts/options_page.touch): the seeded guest logs in, the daily
// popup closes, the option button opens the page, the account tab's
// binding and redeem popups open and close, the record tab fills, a weapon
// tab is chosen, the ranking popup opens after the reply and closes, the
// about tab, and back home. The screenshots are kept for a person to look
// at.

#include <string>
#include <vector>

#include "menu/OnlineHostWalk.h"

namespace {

using holdline_test::ScriptedTransport;

class OptionsWalk : public menu_test::OnlineHostWalk {};

TEST_F(OptionsWalk, ThePageItsTabsAndTheRankingPopupAndBackHome) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    goOnline();
    transport.answer("/getRanking.json",
                     R"({"resultCode":1,"data":{"myRanking":{"userId":4711,"myRank":9,"enemyScore":120},)"
                     R"("allList":[{"userId":1,"nickname":"ace","enemyScore":900},)"
                     R"({"userId":2,"nickname":"bolt","enemyScore":800},)"
                     R"({"userId":3,"nickname":"crow","enemyScore":700},)"
                     R"({"userId":4,"nickname":"dune","enemyScore":600}]}})",
                     ScriptedTransport::Via::Success, ScriptedTransport::When::NextFrame);
    const std::vector<std::pair<int, std::string>> pictures = {
        {645, "options_walk_account.png"}, {690, "options_walk_binding.png"}, {770, "options_walk_redeem.png"},
        {860, "options_walk_record.png"},  {915, "options_walk_weapons.png"}, {975, "options_walk_ranking.png"},
        {1050, "options_walk_about.png"},  {1110, "options_walk_home.png"}};
    int code = -1;
    const std::string log = walk("options_page.touch", 1120, screenshotArgs(pictures), code);
    ASSERT_EQ(code, 0) << err.str() << log;
    const size_t options = log.find("menu: page MenuOptionPage");
    ASSERT_NE(options, std::string::npos) << log;
    EXPECT_NE(log.find("menu: page MenuMainPage", options), std::string::npos) << "home again\n" << log;
    EXPECT_EQ(transport.count("/getRanking.json"), 1u) << log;
    EXPECT_NE(transport.lastBody("/getRanking.json").find("type=3"), std::string::npos);
    for (const auto& [frame, name] : pictures) EXPECT_TRUE(pictureKept(name)) << name;
}

}  // namespace
