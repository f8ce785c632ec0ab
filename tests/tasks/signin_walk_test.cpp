// The sign-in board walked on the desktop host online
// (assets/scripts/signin_board.touch): the scripted server lets the seeded
// guest log in, and the daily popup shows the board.

#include <string>
#include <vector>

#include "menu/OnlineHostWalk.h"
#include "profile/UserInfo.h"

namespace {

using SignInWalk = menu_test::OnlineHostWalk;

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

}  // namespace
