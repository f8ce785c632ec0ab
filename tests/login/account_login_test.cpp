// The account login of the login scene in stepped time, with the fake host
// account service and the scripted transport: the host's login polls from a
// button and automatically, the server's account check, the guest button's
// decisions and the bodies of the requests they send.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "data/DataController.h"
#include "host/Bridge.h"
#include "host/CredentialStore.h"
#include "login/MenuOptionPageAccount.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

using Texts = std::vector<std::string>;
using Via = holdline_test::ScriptedTransport::Via;
using When = holdline_test::ScriptedTransport::When;

const char* const kCheck = "/checkAccount.json";
const char* const kLoginPath = "/login.json";
const char* const kRegisterPath = "/register.json";
constexpr int kPollFrames = 15;  // 0.25 s at 60 frames a second

// The index is the button's place in the scene's list, not the host's platform number: pressing
// qq(), index 1, asks the host for platform 0, and weChat(), index 0, asks for platform 1.
ClickButton* weChat() { return LoginScene::last_login_scene->getLoginButtons()[0]; }
ClickButton* qq() { return LoginScene::last_login_scene->getLoginButtons()[1]; }
ClickButton* guest() { return LoginScene::last_login_scene->getLoginButtons()[2]; }

class AccountLogin : public LoginFixture {
protected:
    // Steps until the host has been asked for completion n times; the
    // frames it took, or -1 after limit frames.
    int framesUntilPolls(size_t n, int limit = 2000) {
        // The fake counts polls from the start of the test or from its last clearCalls(), so n is
        // a running total: asking for poll 21 after poll 20 waits one interval. A total already
        // reached still takes one step and gives 1.
        for (int i = 1; i <= limit; ++i) {
            step(1);
            if (hostAccount.count("getLoginComplete") >= n) return i;
        }
        return -1;
    }
    // Steps past the overlay's fade.
    static void fadeOut() { step(15); }

    // Writes the coded file under the test's own writable directory, where the scene finds it as
    // if left by an earlier run.
    static void storeAccount(const char* name, const std::string& text) {
        ASSERT_TRUE(DataController::writeCodedDataToFile(name, text));
    }
    static void storePassword(const std::string& password) {
        ASSERT_TRUE(host::CredentialStore::set("userdata_password", password));
    }
    // The form body of a login or registration: the account fields, then the
    // profile upload of the moment.
    static std::string registerBody(const std::string& account, const std::string& password,
                                    const std::string& nickname, int version) {
        // The account, password and nickname go in as given, so a caller passes them already
        // encoded. The upload is taken from the profile at the time of this call, so the profile
        // must not change between the request and the comparison. For "G300", two empty texts and
        // version 7 the body starts "account=G300&password=&nickname=&phoneVer=7&".
        return "account=" + account + "&password=" + password + "&nickname=" + nickname +
               "&phoneVer=" + std::to_string(version) + "&" + UserInfo::getInstance()->getUpDate(0);
    }
};

// --- the button login ------------------------------------------------------------

TEST_F(AccountLogin, AButtonLoginPollsTheHostEveryQuarterSecond) {
    toLoginPanel();
    // A count this high keeps the host unfinished for the whole test, so only the polling itself
    // is seen.
    hostAccount.completeAfter(1000, true);
    press(qq());
    EXPECT_EQ(hostAccount.callsOf("doLoginPlatform"), Texts{"doLoginPlatform 0"});
    EXPECT_TRUE(overlayBlocking());
    // The first poll only has to come; its exact frame is left open. From the second on, each must
    // follow the one before by exactly 15 frames.
    ASSERT_GT(framesUntilPolls(1), 0);
    for (int n = 2; n <= 4; ++n) EXPECT_EQ(framesUntilPolls(n), kPollFrames) << "poll " << n;

    press(weChat());  // refused: the overlay takes the touch
    EXPECT_EQ(hostAccount.count("doLoginPlatform"), 1u);
}

TEST_F(AccountLogin, AnUnfinishedButtonLoginGivesTheScreenBackFromItsTwentyFirstPollAndGoesOnPolling) {
    toLoginPanel();
    // completeAfter(25) leaves 25 polls unfinished, so the 26th is the first to find the login
    // done, five polls after the overlay has gone.
    hostAccount.completeAfter(25, true);
    press(qq());
    ASSERT_GT(framesUntilPolls(20), 0);
    // Gives a hide begun at poll 20 the time to finish, so an overlay that still blocks shows that
    // this poll began none.
    fadeOut();
    EXPECT_TRUE(overlayBlocking()) << "20 polls: still waiting";
    ASSERT_GT(framesUntilPolls(21), 0);
    fadeOut();
    EXPECT_FALSE(overlayBlocking()) << "the 21st poll hides the overlay";
    EXPECT_EQ(panelShown(), Panel::Login);
    EXPECT_TRUE(unlocked(scene()->getLoginButtons()));

    // The check is sent only at poll 26, so its reply can be scripted this late. Code 7 leads to
    // no login or registration, which keeps the test to the check alone.
    transport.answer(kCheck, R"({"resultCode":7})", Via::Success, When::NextFrame);
    ASSERT_GT(framesUntilPolls(26), 0) << "the poll goes on";
    EXPECT_EQ(hostAccount.tips(), Texts{"Tester"}) << "the late success still counts";
    EXPECT_EQ(transport.count(kCheck), 1u);
    // 60 frames hold four poll intervals, enough for another poll to show if the login were still
    // scheduled.
    EXPECT_EQ(framesUntilPolls(27, 60), -1) << "a finished login is not polled again";
}

TEST_F(AccountLogin, ASecondPressRestartsTheCount) {
    toLoginPanel();
    hostAccount.completeAfter(1000, true);
    press(qq());
    ASSERT_GT(framesUntilPolls(21), 0);
    fadeOut();
    ASSERT_FALSE(overlayBlocking());

    press(weChat());
    EXPECT_EQ(hostAccount.callsOf("doLoginPlatform"), (Texts{"doLoginPlatform 0", "doLoginPlatform 1"}));
    EXPECT_TRUE(overlayBlocking());
    // Sets the fake's count back to zero, so 20 and 21 below are polls of the second login. A
    // count carried over in the scene would already be past its limit and would hide the overlay
    // too early.
    hostAccount.clearCalls();
    ASSERT_GT(framesUntilPolls(20), 0);
    fadeOut();
    EXPECT_TRUE(overlayBlocking()) << "20 polls after the second press";
    ASSERT_GT(framesUntilPolls(21), 0);
    fadeOut();
    EXPECT_FALSE(overlayBlocking());
}

struct FinishCase {
    const char* name;
    bool succeeds;
};
// The test framework finds this by the argument's namespace and prints the case's name in a
// failure instead of its raw bytes.
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class FinishedLogin : public AccountLogin, public ::testing::WithParamInterface<FinishCase> {};

const auto kFinishes = ::testing::Values(FinishCase{"Success", true}, FinishCase{"Failure", false});
// The name becomes part of the test's name, so the cases of a suite need different names made of
// letters and digits.
const auto kFinishName = [](const auto& info) { return std::string(info.param.name); };

TEST_P(FinishedLogin, AFinishedButtonLoginChecksTheAccountOrGivesThePanelBack) {
    const bool succeeds = GetParam().succeeds;
    toLoginPanel();
    transport.answer(kCheck, R"({"resultCode":7})", Via::Success, When::NextFrame);
    // Polls 1 and 2 find the login unfinished and poll 3 finds the result, for a success and a
    // failure alike.
    hostAccount.completeAfter(2, succeeds);
    press(weChat());
    ASSERT_GT(framesUntilPolls(3), 0);
    EXPECT_EQ(hostAccount.tips(), succeeds ? Texts{"Tester"} : Texts{});
    EXPECT_EQ(transport.count(kCheck), succeeds ? 1u : 0u);
    // Only a failure gives the panel back here; after a success the account check is under way and
    // decides what the screen shows.
    if (!succeeds) {
        fadeOut();
        EXPECT_FALSE(overlayBlocking());
        EXPECT_EQ(panelShown(), Panel::Login);
        EXPECT_TRUE(unlocked(scene()->getLoginButtons()));
    }
    EXPECT_EQ(framesUntilPolls(4, 40), -1);
}

TEST_P(FinishedLogin, AFinishedAutomaticLoginChecksTheAccountOrShowsTheLoginPanel) {
    const bool succeeds = GetParam().succeeds;
    // Set before the scene starts, because with the automatic login the host is asked while
    // toLoginPanel() is still stepping.
    hostAccount.completeAfter(3, succeeds);
    transport.answer(kCheck, R"({"resultCode":7})", Via::Success, When::NextFrame);
    toLoginPanel(true);
    ASSERT_GT(framesUntilPolls(4), 0);
    EXPECT_EQ(transport.count(kCheck), succeeds ? 1u : 0u);
    EXPECT_EQ(hostAccount.tips(), succeeds ? Texts{"Tester"} : Texts{});
    settle();
    EXPECT_EQ(panelShown(), succeeds ? Panel::Error : Panel::Login) << "the check's code 7 ends at the error panel";
    EXPECT_FALSE(overlayBlocking());
    EXPECT_EQ(framesUntilPolls(5, 40), -1);
}

INSTANTIATE_TEST_SUITE_P(Results, FinishedLogin, kFinishes, kFinishName);

// --- the automatic login ----------------------------------------------------------

struct AutoCase {
    const char* name;
    // Given to the scene when it is created: whether it may log in by itself.
    bool flag;
    // The argument of doLoginPlatformAuto(), which overrides a scene flag that is off.
    bool force;
    // Whether the host is expected to be asked; true when either of the two flags is.
    bool tries;
};
void PrintTo(const AutoCase& c, std::ostream* os) { *os << c.name; }

class AutoLoginGate : public AccountLogin, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoLoginGate, TheHostIsAskedWhenForcedOrWhenTheSceneAllowsIt) {
    const AutoCase& c = GetParam();
    start(c.flag);  // no version reply: the error panel, no login started
    settle();
    // Makes sure the start itself asked for nothing, so the count after the direct call belongs to
    // that call.
    ASSERT_EQ(hostAccount.count("doLoginAutomatic"), 0u);
    scene()->doLoginPlatformAuto(c.force);
    EXPECT_EQ(hostAccount.count("doLoginAutomatic"), c.tries ? 1u : 0u);
    // The overlay goes with the attempt: it blocks while the host is asked and stays away when the
    // login panel is shown instead.
    EXPECT_EQ(overlayBlocking(), c.tries);
    settle();
    if (!c.tries) {
        EXPECT_EQ(panelShown(), Panel::Login);
        EXPECT_TRUE(unlocked(scene()->getLoginButtons()));
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, AutoLoginGate,
                         ::testing::Values(AutoCase{"NeitherShowsThePanel", false, false, false},
                                           AutoCase{"SceneFlag", true, false, true},
                                           AutoCase{"Forced", false, true, true},
                                           AutoCase{"Both", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountLogin, APassingVersionCheckStartsTheAutomaticLoginWhenTheSceneAllowsIt) {
    // The host stays unfinished, so the settled screen is the one shown during the login and not
    // its outcome.
    hostAccount.completeAfter(1000, true);
    toLoginPanel(true);
    EXPECT_EQ(hostAccount.count("doLoginAutomatic"), 1u);
    EXPECT_TRUE(overlayBlocking());
    EXPECT_EQ(panelShown(), Panel::None) << "no panel while the host logs in";
}

TEST_F(AccountLogin, AnAutomaticLoginGivesUpAtItsTwentyFirstUnfinishedPollAndIgnoresALateAnswer) {
    hostAccount.completeAfter(1000, true);
    toLoginPanel(true);
    ASSERT_EQ(hostAccount.count("doLoginAutomatic"), 1u);
    ASSERT_GT(framesUntilPolls(20), 0);
    fadeOut();
    EXPECT_TRUE(overlayBlocking()) << "5 s: still waiting";
    EXPECT_EQ(panelShown(), Panel::None);
    ASSERT_GT(framesUntilPolls(21), 0);
    settle();
    EXPECT_FALSE(overlayBlocking()) << "5.25 s: the login panel";
    EXPECT_EQ(panelShown(), Panel::Login);
    EXPECT_TRUE(unlocked(scene()->getLoginButtons()));

    // The host is finished now, but only another poll could notice it. 120 frames are eight
    // intervals; with no poll in them, neither the tip nor the account check can follow. The
    // button login differs here: it goes on polling after its 21st.
    hostAccount.finishNow(true);
    EXPECT_EQ(framesUntilPolls(22, 120), -1) << "no more polls";
    EXPECT_TRUE(hostAccount.tips().empty());
    EXPECT_EQ(transport.count(kCheck), 0u);
}

TEST_F(AccountLogin, AHostWithoutTheServiceEndsAtTheLoginPanel) {
    // Removes the fake that SetUp installed, before the scene can call it.
    host::Bridge::unregisterAll();
    toLoginPanel(true);
    // With the fake unregistered there are no calls to count, so the time of 21 polls is stepped
    // instead: 21 times 15 frames, 315 in all or 5.25 s.
    step(21 * kPollFrames);
    settle();
    EXPECT_EQ(panelShown(), Panel::Login);
    EXPECT_FALSE(overlayBlocking());
}

// --- the account check --------------------------------------------------------------

struct CheckCase {
    const char* name;
    const char* reply;       // null: the transport fails the check
    const char* stored;      // "userdata_account" (null: none)
    const char* boxTextId;   // a box shows this text first (null: none)
    const char* answer;      // the box is answered: "confirm", "cancel", "ok"
    const char* sentPath;    // what follows (null: nothing)
    Panel panel;             // where the screen ends when nothing follows
};
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class AccountCheck : public AccountLogin, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(AccountCheck, TheServersAnswerLeadsToALoginARegistrationABoxOrTheErrorPanel) {
    const CheckCase& c = GetParam();
    // The host's account is A100, as the check's body below shows, so a stored "A100" is the same
    // account and "B200" another one.
    if (c.stored) storeAccount("userdata_account", c.stored);
    toLoginPanel();
    if (c.reply) transport.answer(kCheck, c.reply, Via::Success, When::NextFrame);
    // Later requests fail inside the send.
    hostAccount.completeAfter(0, true);
    press(qq());
    ASSERT_GT(framesUntilSent(kCheck, 1, 40), 0);
    EXPECT_EQ(MenuOptionPageAccount::_ptag, "Platform_2");
    EXPECT_EQ(transport.lastBody(kCheck), "account=A100");
    // The reply comes a frame after the request; the second frame leaves room for what the scene
    // does with it.
    step(2);
    hostAccount.clearCalls();
    if (c.boxTextId) {
        step(15);
        EXPECT_TRUE(boxShown());
        EXPECT_EQ(boxText(), DataController::readStrFromId(c.boxTextId));
        EXPECT_FALSE(overlayBlocking()) << "the box can be answered";
        EXPECT_EQ(transport.count(kLoginPath) + transport.count(kRegisterPath), 0u) << "nothing before the answer";
        // A case that names a box text must also name an answer, since a null pointer cannot be
        // made into a string.
        const std::string answer = c.answer;
        if (answer == "confirm") pressBoxConfirm();
        if (answer == "cancel") pressBoxCancel();
        if (answer == "ok") pressBoxOk();
    }
    // The null test comes first because sentPath may not be turned into a string when it is null.
    // Both paths are counted, so a case that expects a login also proves that no registration went
    // out, and the other way round.
    EXPECT_EQ(transport.count(kLoginPath), c.sentPath && std::string(c.sentPath) == kLoginPath ? 1u : 0u);
    EXPECT_EQ(transport.count(kRegisterPath), c.sentPath && std::string(c.sentPath) == kRegisterPath ? 1u : 0u);
    // A request that was sent fails in its own way, which is not part of the case, so the panel is
    // checked only when nothing follows.
    if (c.sentPath) return;
    settle();
    EXPECT_EQ(panelShown(), c.panel);
    EXPECT_FALSE(overlayBlocking());
}

// With result code 1, the number 1 in data means a known account and leads to a login; 0, 2, the
// text "1" or no data at all lead to a registration. The box comes first when another account is
// stored: "B200" against A100 asks, while "B" is too short to count as an account and registers at
// once. The unreadable reply holds good codes but a stray character after them, and ends at the
// error panel like a failed transport.
INSTANTIATE_TEST_SUITE_P(
    Replies, AccountCheck,
    ::testing::Values(
        CheckCase{"KnownSameAccount", R"({"resultCode":1,"data":1})", "A100", nullptr, nullptr, kLoginPath,
                  Panel::None},
        CheckCase{"KnownNoStoredAccount", R"({"resultCode":1,"data":1})", nullptr, nullptr, nullptr, kLoginPath,
                  Panel::None},
        CheckCase{"KnownOtherAccountConfirmed", R"({"resultCode":1,"data":1})", "B200", "Login_Reconfirm",
                  "confirm", kLoginPath, Panel::None},
        CheckCase{"KnownOtherAccountCancelled", R"({"resultCode":1,"data":1})", "B200", "Login_Reconfirm", "cancel",
                  nullptr, Panel::Login},
        CheckCase{"NewNoStoredAccount", R"({"resultCode":1,"data":0})", nullptr, nullptr, nullptr, kRegisterPath,
                  Panel::None},
        CheckCase{"NewOneCharacterIsNoAccount", R"({"resultCode":1,"data":"1"})", "B", nullptr, nullptr,
                  kRegisterPath, Panel::None},
        CheckCase{"NewStoredAccountConfirmed", R"({"resultCode":1})", "B200", "Login_Reconfirm", "confirm",
                  kRegisterPath, Panel::None},
        CheckCase{"NewStoredAccountCancelled", R"({"resultCode":1,"data":2})", "B200", "Login_Reconfirm", "cancel",
                  nullptr, Panel::Login},
        CheckCase{"OtherCode", R"({"resultCode":3,"data":1})", nullptr, nullptr, nullptr, nullptr, Panel::Error},
        CheckCase{"Unreadable", R"({"resultCode":1,"data":1}x)", "A100", nullptr, nullptr, nullptr, Panel::Error},
        CheckCase{"TransportFails", nullptr, nullptr, nullptr, nullptr, nullptr, Panel::Error}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountLogin, AnExpiredPlatformLoginAsksAgainThroughTheAutomaticLogin) {
    toLoginPanel();  // the scene's own flag is off
    transport.answer(kCheck, R"({"resultCode":5})", Via::Success, When::NextFrame);
    press(qq());
    ASSERT_GT(framesUntilSent(kCheck, 1, 40), 0);
    // One frame for the reply and 15 for the box to slide in.
    step(16);
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(boxText(), DataController::readStrFromId("10168"));
    EXPECT_EQ(boxTitle(), DataController::readStrFromId("10009"));
    EXPECT_FALSE(overlayBlocking());
    // The box alone starts nothing; the host is asked again only once OK is pressed.
    EXPECT_EQ(hostAccount.count("doLoginAutomatic"), 0u);
    pressBoxOk();
    EXPECT_EQ(hostAccount.count("doLoginAutomatic"), 1u) << "forced, whatever the scene's flag says";
    EXPECT_TRUE(overlayBlocking());
}

TEST_F(AccountLogin, CancellingASwitchLogsTheHostOut) {
    // Differs from the host's A100, which is what brings up the box that is cancelled below.
    storeAccount("userdata_account", "B200");
    toLoginPanel();
    transport.answer(kCheck, R"({"resultCode":1,"data":1})", Via::Success, When::NextFrame);
    press(qq());
    ASSERT_GT(framesUntilSent(kCheck, 1, 40), 0);
    step(2);
    pressBoxCancel();
    EXPECT_EQ(hostAccount.count("doLogoutPlatform"), 1u);
}

// --- the guest button ------------------------------------------------------------------

struct GuestCase {
    const char* name;
    const char* account;   // "userdata_account" (null: none)
    const char* guest;     // "userdata_qaccount" (null: none)
    const char* password;  // the credential store's password (null: none)
    bool asks;             // the "Login_Reconfirm" box first
    // The last request expected, after the box has been confirmed where there is one.
    const char* sentPath;
    // The account the profile holds afterwards; empty for a registration, which has no id yet.
    const char* sentAccount;
};
void PrintTo(const GuestCase& c, std::ostream* os) { *os << c.name; }

class GuestButton : public AccountLogin, public ::testing::WithParamInterface<GuestCase> {};

TEST_P(GuestButton, TheStoredAccountsDecideBetweenALoginAndARegistrationAndWhetherToAsk) {
    const GuestCase& c = GetParam();
    if (c.account) storeAccount("userdata_account", c.account);
    if (c.guest) storeAccount("userdata_qaccount", c.guest);
    if (c.password) storePassword(c.password);
    toLoginPanel();
    // Drops the calls made while the scene started, so the first one left comes from the press.
    hostAccount.clearCalls();
    press(guest());
    // An empty list is caught before front(), which must not be called on one; the test then fails
    // on the comparison.
    EXPECT_EQ(hostAccount.calls().empty() ? "" : hostAccount.calls().front(), "doLogoutPlatform")
        << "the host account is logged out first";
    if (c.asks) {
        EXPECT_EQ(transport.count(kLoginPath) + transport.count(kRegisterPath), 0u);
        step(15);
        ASSERT_TRUE(boxShown());
        EXPECT_EQ(boxText(), DataController::readStrFromId("Login_Reconfirm"));
        pressBoxConfirm();
    } else {
        EXPECT_FALSE(boxShown());
    }
    EXPECT_EQ(transport.paths().back(), c.sentPath);
    const UserInfo* profile = UserInfo::getInstance();
    EXPECT_EQ(profile->_account, c.sentAccount);
    // The guest request carries no password, even in the cases where the credential store holds
    // one.
    EXPECT_EQ(profile->_password, "");
    EXPECT_EQ(profile->_nickname, "");
    EXPECT_TRUE(locked(scene()->getLoginButtons()));
    settle();
    // No answer is scripted for the login or the registration, so it fails and the error panel
    // follows in every case.
    EXPECT_EQ(panelShown(), Panel::Error) << "the request failed";
    EXPECT_FALSE(overlayBlocking());
}

// A stored guest id of more than one character is logged in with; without one, or with just "G", a
// new guest is registered. The two cases that ask have a platform account and a password stored.
// G300 as both account and guest, with no password, goes straight to the login.
INSTANTIATE_TEST_SUITE_P(
    Stored, GuestButton,
    ::testing::Values(GuestCase{"FirstStartRegisters", nullptr, nullptr, nullptr, false, kRegisterPath, ""},
                      GuestCase{"GuestWithoutPasswordLogsIn", "G300", "G300", nullptr, false, kLoginPath, "G300"},
                      GuestCase{"GuestAfterAPlatformLoginAsks", "A100", "G300", "2", true, kLoginPath, "G300"},
                      GuestCase{"OnlyAPlatformAccountAsksBeforeRegistering", "A100", nullptr, "2", true,
                                kRegisterPath, ""},
                      GuestCase{"AOneCharacterGuestIdIsNoAccount", nullptr, "G", nullptr, false, kRegisterPath,
                                ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AccountLogin, CancellingTheGuestBoxLogsTheHostOutAndShowsTheLoginPanel) {
    storeAccount("userdata_account", "A100");
    storePassword("2");
    toLoginPanel();
    press(guest());
    // The press itself has already logged the host out once. Clearing the calls leaves the logout
    // of the cancel as the only one to find.
    hostAccount.clearCalls();
    pressBoxCancel();
    EXPECT_EQ(hostAccount.callsOf("doLogoutPlatform"), Texts{"doLogoutPlatform"});
    settle();
    EXPECT_EQ(panelShown(), Panel::Login);
    EXPECT_TRUE(unlocked(scene()->getLoginButtons()));
    EXPECT_EQ(transport.count(kRegisterPath), 0u);
}

// --- the bodies of the requests -------------------------------------------------------------

TEST_F(AccountLogin, RequestBodiesCarryTheAccountFieldsThenTheProfileUpload) {
    // The host's id holds characters a form body must encode.
    hostAccount.setAccount("A 1&b=2", "2", "Tes ter");
    // Stored before the scene starts, because the start loads it into _save_version, as the
    // assertion below confirms.
    storeAccount("userdata_machinecode", "7");
    toLoginPanel();
    UserInfo* profile = UserInfo::getInstance();
    ASSERT_EQ(profile->_save_version, 7);

    scene()->doCheckAccount();
    // The space becomes %20, the ampersand %26 and the equals sign %3D; unencoded, the id would
    // break into a second form field.
    EXPECT_EQ(transport.lastBody(kCheck), "account=A%201%26b%3D2");

    scene()->doLoginWithPlatformID(true);
    EXPECT_EQ(transport.lastBody(kLoginPath), registerBody("A%201%26b%3D2", "2", "", 0))
        << "another account than the stored one: its client data are of no version";

    // Now the stored account is the host's own, and the version is put back to 7 after the login
    // that sent 0. The same call therefore has to carry 7 this time.
    storeAccount("userdata_account", "A 1&b=2");
    profile->_save_version = 7;
    scene()->doLoginWithPlatformID(false);
    EXPECT_EQ(transport.lastBody(kLoginPath), registerBody("A%201%26b%3D2", "2", "", 7));

    // Only the registration sends the host's nickname, encoded like the id; the logins above leave
    // that field empty.
    scene()->doRegisterWithPlatformID(false);
    EXPECT_EQ(transport.lastBody(kRegisterPath), registerBody("A%201%26b%3D2", "2", "Tes%20ter", 7));

    // The stored account and the guest id agree, so the version stays 7, while the password and
    // the nickname are empty.
    storeAccount("userdata_account", "G300");
    scene()->doQuickLogin("G300");
    EXPECT_EQ(transport.lastBody(kLoginPath), registerBody("G300", "", "", 7));

    // A new guest has nothing to name itself by: all three fields are empty and the version is 0,
    // although G300 is still stored.
    scene()->doQuickRegister();
    EXPECT_EQ(transport.lastBody(kRegisterPath), registerBody("", "", "", 0));
    // The complete list in order, which also shows that none of the calls sent a second request.
    EXPECT_EQ(transport.paths(), (Texts{kDiscovery, kVersion, kCheck, kLoginPath, kLoginPath, kRegisterPath,
                                        kLoginPath, kRegisterPath}));
}

TEST_F(AccountLogin, NoAccountTextOrBodyReachesTheLog) {
    // Each planted text is distinct enough to be searched for. The same word serves as stored
    // password and as the host's account type, so one search covers both.
    storeAccount("userdata_account", "B200");
    storeAccount("userdata_qaccount", "G300");
    storePassword("secret-type");
    hostAccount.setAccount("A100", "secret-type", "Tester");
    toLoginPanel();
    // The stored account and password make the guest button ask first; confirming sends the guest
    // login. The two direct calls after it add a registration and an account check, so bodies of
    // all three kinds have been built before the log is read.
    press(guest());
    pressBoxConfirm();
    settle();
    scene()->doRegisterWithPlatformID(false);
    scene()->doCheckAccount();
    for (const auto& line : logs.all())
        for (const char* secret : {"B200", "G300", "A100", "secret-type", "account="})
            EXPECT_EQ(line.message.find(secret), std::string::npos) << line.message;
}

}  // namespace
}  // namespace login_test
