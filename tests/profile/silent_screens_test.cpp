// The profile without screens: until the app installs them, what the
// profile asks of the screens does nothing, even with a menu, a message box
// and a loading overlay on stage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestFixture.h"
#include "app/AppProfileScreens.h"
#include "profile/ProfileScreens.h"
#include "ui/GuideUI.h"

namespace profile_test {
namespace {

using Texts = std::vector<std::string>;

class SilentScreens : public RequestFixture {
protected:
    void SetUp() override {
        RequestFixture::SetUp();
        // Installing null takes the screens away, after which get() still returns an object to
        // call, one that does nothing.
        ProfileScreens::install(nullptr);
    }
    void TearDown() override {
        // The installed screens are shared by the whole program, so they are put back before the
        // base teardown and for the tests that follow.
        AppProfileScreens::install();
        RequestFixture::TearDown();
    }

    // The menu's counters as the menu hears of them.
    void watchCounters() {
        std::vector<int>* told = &counters;
        MenuScene::upDateGold = [told](int v) { told->push_back(v); };
        MenuScene::upDateDiamond = [told](int v) { told->push_back(v); };
        MenuScene::upDateAction = [told](int v) { told->push_back(v); };
    }

    // One list for gold, diamonds and stamina: an empty list means that none of the three was
    // told.
    std::vector<int> counters;
};

TEST_F(SilentScreens, EveryCallDoesNothingAndLogsNothing) {
    // A running menu and watched counters make sure the silence comes from the missing screens and
    // not from having nothing to update.
    enterMenu();
    watchCounters();
    // Counted after the menu is entered, so only lines logged by the calls below can change it.
    const size_t logged = logs.all().size();
    bool ran = false;
    const ProfileScreens::Callback mark = [&ran] { ran = true; };

    ProfileScreens& screens = ProfileScreens::get();
    screens.showLoading();
    screens.pushMessage("text", "title", mark);
    screens.pushAttention("text");
    screens.pushConfirm("text", mark, mark);
    screens.goldChanged(1);
    screens.diamondsChanged(2);
    screens.staminaChanged(3);
    screens.offerGold();
    screens.offerDiamonds();
    EXPECT_FALSE(screens.mayLeaveForReLogin()) << "there is a menu, but no screens to ask";
    screens.leaveForReLogin();
    // The guide flag is raised by hand, so the false answer shows that it is not passed on without
    // screens.
    GuideUI::_guide_is_running = true;
    EXPECT_FALSE(screens.guideRunning());
    screens.hideLoading();
    // Gives anything put off to a later step the time to appear before the checks.
    step(30);

    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(overlayBlocking());
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(counters.empty());
    EXPECT_FALSE(inReLoginScene());
    EXPECT_FALSE(ran);
    EXPECT_EQ(logs.all().size(), logged);
}

TEST_F(SilentScreens, AFailedRequestKeepsItsOwnStepsAndShowsNothing) {
    logInAsServerUser();
    enterMenu();
    // No reply is queued, so the request fails. The login type, the analytics event and the error
    // sound belong to the profile and stay; the box, the toast and the change of scene belong to
    // the screens and do not happen.
    profile->UpdateStart();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].overlayUp);
    EXPECT_EQ(profile->_login_type, -1);
    EXPECT_EQ(analytics, Texts{"event try_reconnect"});
    EXPECT_EQ(effects(), Texts{"playEffect ost/sfx/sfx_system_error.mp3"}) << "a sound is no screen";
    step(30);
    EXPECT_FALSE(boxShown());
    EXPECT_TRUE(toasts.empty());
    EXPECT_FALSE(inReLoginScene());
}

TEST_F(SilentScreens, SpendingTellsTheMenuOnlyThroughInstalledScreens) {
    enterMenu();
    profile->_gold = 100;
    watchCounters();
    // The gold drops from 100 to 70 without the menu hearing of it. Once the screens are
    // installed, the next 30 leaves 40, and that is the only count told.
    EXPECT_TRUE(profile->useGold(30));
    EXPECT_FALSE(profile->useGold(1000)) << "too little gold is still refused";
    EXPECT_FALSE(boxShown());
    EXPECT_TRUE(counters.empty());

    AppProfileScreens::install();
    EXPECT_TRUE(profile->useGold(30));
    EXPECT_EQ(counters, std::vector<int>{40});
    // The same refusal as before, 1000 against the 40 left, but with screens installed it now also
    // raises a box.
    EXPECT_FALSE(profile->useGold(1000));
    EXPECT_TRUE(boxShown()) << "the top-up question";
}

}  // namespace
}  // namespace profile_test
