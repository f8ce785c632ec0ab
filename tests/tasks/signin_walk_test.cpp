// The sign-in board walked on the desktop host online
// (assets/scripts/signin_board.touch): the scripted server lets the seeded
// guest log in, the daily popup shows the board, day 1 is claimed (the
// reply a frame later), the reward box's OK, the rebuilt board with day 1
// stamped, and the popup closed. The screenshots are kept for a person to
// look at.

#include <string>
#include <vector>

#include "data/DataController.h"
#include "engine/FileUtils.h"
#include "menu/OnlineHostWalk.h"
#include "profile/UserInfo.h"

namespace {

using holdline_test::ScriptedTransport;

class SignInWalk : public menu_test::OnlineHostWalk {};

TEST_F(SignInWalk, TheSeededGuestLogsInOnlineAndReachesTheMenu) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    goOnline();
    int code = -1;
    const std::string log = walk("signin_board.touch", 500, {}, code);
    ASSERT_EQ(code, 0) << err.str() << log;
    EXPECT_NE(log.find(": scene MenuScene"), std::string::npos) << log;
    EXPECT_EQ(transport.paths(), (std::vector<std::string>{kDiscovery, kVersion, kLogin}));
    EXPECT_NE(transport.lastBody(kLogin).find(std::string("account=") + kGuestId), std::string::npos);
    const UserInfo* profile = UserInfo::getInstance();
    EXPECT_EQ(profile->_login_type, 1);
    EXPECT_EQ(profile->_login_days, 1);
    EXPECT_EQ(profile->_recharge_last, "5:1");
    EXPECT_EQ(profile->_notices.size(), 1u);
}

TEST_F(SignInWalk, DayOneIsClaimedOnTheDailyPopupsBoardAndThePopupCloses) {
    if (builtAssets().empty()) GTEST_SKIP() << "run through ctest to use the built package";
    goOnline();
    transport.answer("/getEvent.json", R"({"resultCode":1,"data":{"rmb":40,"endCoin":12,"farmCoin":15}})",
                     ScriptedTransport::Via::Success, ScriptedTransport::When::NextFrame);
    const std::vector<std::pair<int, std::string>> pictures = {{540, "signin_walk_board.png"},
                                                               {600, "signin_walk_box.png"},
                                                               {640, "signin_walk_stamped.png"},
                                                               {700, "signin_walk_closed.png"}};
    int code = -1;
    const std::string log = walk("signin_board.touch", 720, screenshotArgs(pictures), code);
    ASSERT_EQ(code, 0) << err.str() << log;
    EXPECT_EQ(transport.count("/getEvent.json"), 1u) << log;
    EXPECT_NE(transport.lastBody("/getEvent.json").find("eventId=1000&condition1=1&condition2=-1&condition3=1"),
              std::string::npos);
    for (const auto& [frame, name] : pictures) EXPECT_TRUE(pictureKept(name)) << name;

    // Day 1 is claimed, and saved.
    const std::string saved = savedAfterWalk("userdata_eventtask");
    EXPECT_NE(saved.find("1000:1:0:0"), std::string::npos) << saved;
}

}  // namespace
