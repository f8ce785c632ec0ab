// The campaign walk of the desktop host (assets/scripts/campaign.touch) on
// the built package: first start offline, the home page's campaign cell,
// a drag to chapter 2, its elite boxes, normal mode again, a tap on the
// first slot, the character selector's quit, and back home.

#include <filesystem>
#include <string>

#include "HostWalk.h"
#include "profile/UserInfo.h"

namespace {

using CampaignWalk = menu_test::HostWalk;

TEST_F(CampaignWalk, TheScriptOpensTheChaptersTurnsToTheSecondAndStoresItsFirstLevel) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    ASSERT_TRUE(std::filesystem::exists(builtAssets() / "scripts" / "campaign.touch")) << "build the assets target";

    int code = -1;
    const std::string log = walk("campaign.touch", 460, {}, code);
    ASSERT_EQ(code, 0) << err.str();

    const size_t chapters = log.find("menu: page MenuChapterPage");
    ASSERT_NE(chapters, std::string::npos) << log;
    EXPECT_EQ(log.find("menu: MenuCharacterSelecter is not built yet"), std::string::npos) << log;
    EXPECT_NE(log.find("menu: page MenuMainPage", chapters), std::string::npos) << "back returns home\n" << log;
    EXPECT_EQ(UserInfo::getInstance()->_selected_level, 1009);
}

}  // namespace
