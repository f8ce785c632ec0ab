// The campaign walk of the desktop host (assets/scripts/campaign.touch) on
// the built package: first start offline, the home page's campaign cell,
// a drag to chapter 2, its elite boxes, normal mode again, a tap on the
// first slot, the character selector's quit, and back home.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/AppDelegate.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"
#include "host/DesktopHost.h"
#include "profile/UserInfo.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class CampaignWalk : public ::testing::Test {
protected:
    void TearDown() override {
        host::setHostApplication({});
        engine::UserDefault::destroyInstance();
        engine::Director::getInstance()->reset();
        engine::Clock::setMode(engine::Clock::Mode::RealTime);
    }
    holdline_test::TempDir tmp{"campaign-walk"};
};

TEST_F(CampaignWalk, TheScriptOpensTheChaptersTurnsToTheSecondAndStoresItsFirstLevel) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    if (!build) GTEST_SKIP() << "run through ctest to use the built package";
    const fs::path assets = fs::path(build) / "assets";
    const fs::path script = assets / "scripts" / "campaign.touch";
    ASSERT_TRUE(fs::exists(script)) << "build the assets target";

    host::setHostApplication(desktopHostApplication());
    engine::Director::getInstance()->reset();
    std::ostringstream out, err;
    const int code = host::runDesktopHost({"--assets", assets.string(), "--data", (tmp / "data").string(), "--frames",
                                           "460", "--seed", "1", "--script", script.string()},
                                          out, err);
    ASSERT_EQ(code, 0) << err.str();
    const std::string log = out.str();
    if (log.find("menu: MenuMainPage is not built yet") != std::string::npos)
        GTEST_SKIP() << "the walk starts on the home page, which is not built yet";

    const size_t chapters = log.find("menu: page MenuChapterPage");
    ASSERT_NE(chapters, std::string::npos) << log;
    EXPECT_EQ(log.find("menu: MenuCharacterSelecter is not built yet"), std::string::npos) << log;
    EXPECT_NE(log.find("menu: page MenuMainPage", chapters), std::string::npos) << "back returns home\n" << log;
    EXPECT_EQ(UserInfo::getInstance()->_selected_level, 1009);
}

}  // namespace
