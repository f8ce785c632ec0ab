// The request frame: the login-required prompt, the connection-lost path
// and the way back through the re-login scene, told apart by where the
// player is (menu, login scene, battle, tutorial step).

#include <gtest/gtest.h>

#include "RequestFixture.h"
#include "login/LoginScene.h"
#include "ui/GuideUI.h"

namespace profile_test {
namespace {

class RequestFrame : public RequestFixture {};

TEST_F(RequestFrame, LoginPromptOffersTheLoginAndPlaysTheErrorSound) {
    logInAsServerUser();
    bool ran = false;
    profile->_pending_callback = [&ran] { ran = true; };
    profile->pushLoginMode();
    EXPECT_EQ(profile->_login_type, -1);
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(boxText(), "Login needed");
    EXPECT_EQ(boxTitle(), "Confirm");
    EXPECT_FALSE(overlayBlocking());
    EXPECT_EQ(effects(), (std::vector<std::string>{"playEffect ost/sfx/sfx_system_error.mp3"}));
    profile->runPendingCallback();
    EXPECT_TRUE(ran) << "the stored callback is the one from before";
}

}  // namespace
}  // namespace profile_test
