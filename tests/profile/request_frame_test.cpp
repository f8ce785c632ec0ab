// The request frame: the login-required prompt, the connection-lost path
// and the way back through the re-login scene, told apart by where the
// player is (menu, login scene, battle, tutorial step); the common result
// codes as the upload's handlers meet them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RequestFixture.h"
#include "engine/Director.h"
#include "login/LoginScene.h"
#include "ui/GuideUI.h"

namespace profile_test {
namespace {

using Texts = std::vector<std::string>;
// Drives the profile's requests with prepared replies and checks what the player gets: a box, a
// toast, a sound, the overlay or the re-login scene. A request that fails or is refused sets
// _login_type to -1 and shows the connection-lost message; the scene changes later, when OK is
// pressed in the menu, or at once during a tutorial step. The fixture's lists sent, toasts and
// analytics, along with effects(), record what happened. As they keep growing, a test that runs
// several cases in one set-up empties them in between.
const Texts kErrorSound{"playEffect ost/sfx/sfx_system_error.mp3"};

class RequestFrame : public RequestFixture {
protected:
    // The places a connection-lost message can be confirmed in.
    enum class Place { Menu, LoginScene, Battle };
    // Battle has no branch, so it is simply the state without a menu. The login scene is a child
    // of the menu scene, so the two places differ in that child alone.
    void enter(Place place) {
        if (place == Place::Menu) enterMenu();
        if (place == Place::LoginScene) {
            enterMenu();
            scene->addChild(LoginScene::create());
        }
    }
    // Only from the menu does a confirmation leave for the re-login scene.
    struct Where {
        Place place;
        bool leaves;
    };
    static constexpr Where kPlaces[] = {{Place::Menu, true}, {Place::LoginScene, false}, {Place::Battle, false}};
};

TEST_F(RequestFrame, LoginPromptOffersTheLoginAndPlaysTheErrorSound) {
    logInAsServerUser();
    bool ran = false;
    // Set before the prompt and run after it, to show that pushLoginMode does not put its own
    // callback in this place.
    profile->_pending_callback = [&ran] { ran = true; };
    profile->pushLoginMode();
    EXPECT_EQ(profile->_login_type, -1);
    EXPECT_TRUE(boxShown());
    EXPECT_EQ(boxText(), "Login needed");
    EXPECT_EQ(boxTitle(), "Confirm");
    EXPECT_FALSE(overlayBlocking());
    EXPECT_EQ(effects(), kErrorSound);
    profile->runPendingCallback();
    EXPECT_TRUE(ran) << "the stored callback is the one from before";
}

TEST_F(RequestFrame, LoginPromptConfirmedLeadsToTheReLoginSceneOnlyFromTheMenu) {
    for (const Where c : kPlaces) {
        SCOPED_TRACE(static_cast<int>(c.place));
        restart();
        enter(c.place);
        profile->pushLoginMode();
        pressConfirm();
        EXPECT_EQ(inReLoginScene(), c.leaves);
        // The prompt and the lost connection share the way to the re-login scene, but only the
        // latter reports signOff.
        EXPECT_TRUE(analytics.empty()) << "the prompt reports no sign-off";
        EXPECT_EQ(profile->_login_type, -1);
    }
}

TEST_F(RequestFrame, LoginPromptCancelledOnlyClosesTheBox) {
    enterMenu();
    profile->pushLoginMode();
    pressCancel();
    EXPECT_FALSE(boxShown());
    EXPECT_FALSE(inReLoginScene());
    EXPECT_EQ(profile->_login_type, -1);
}

TEST_F(RequestFrame, AFailedRequestHidesTheOverlayAndShowsTheConnectionLostMessage) {
    logInAsServerUser();
    enterMenu();
    // No reply is prepared, so the upload ends as a failed request.
    profile->UpdateStart();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/updateCData.json");
    EXPECT_TRUE(sent[0].overlayUp);
    expectReconnectShown();
    EXPECT_EQ(effects(), kErrorSound);
    // The message is up before the overlay has faded out; these steps give the fade time to end.
    step(20);
    EXPECT_FALSE(overlayBlocking()) << "hidden once its fade is over";
    EXPECT_FALSE(inReLoginScene()) << "nothing happens before OK";
}

TEST_F(RequestFrame, ConnectionLostConfirmedLeadsToTheReLoginSceneOnlyFromTheMenu) {
    for (const Where c : kPlaces) {
        SCOPED_TRACE(static_cast<int>(c.place));
        restart();
        enter(c.place);
        logInAsServerUser();
        // Set so that the check below can see whether the way back clears it: it does when the
        // scene is left and not in the login scene or in battle.
        profile->_time_check_pending = true;
        profile->pushReconect();
        // Showing the message already reports an event of its own; clearing here leaves just what
        // OK adds.
        analytics.clear();
        pressOk();
        EXPECT_FALSE(boxShown());
        EXPECT_EQ(inReLoginScene(), c.leaves);
        EXPECT_EQ(analytics, c.leaves ? Texts{"signOff"} : Texts{});
        EXPECT_EQ(profile->_time_check_pending, !c.leaves);
        EXPECT_EQ(profile->_login_type, -1);
    }
}

TEST_F(RequestFrame, ReLoginSceneEndsInTheLoginSceneWithAutomaticLogin) {
    enterMenu();
    profile->pushReconect();
    pressOk();
    // At 60 steps a second the 1.2 s are 72 steps, 132 in all.
    step(30 + 72 + 30);  // fade out, 1.2 s of empty screen, fade in
    ASSERT_NE(LoginScene::last_login_scene, nullptr);
    EXPECT_TRUE(LoginScene::last_login_scene->isAutoLogin());
}

TEST_F(RequestFrame, DuringATutorialStepTheMessageIsAToastAndTheWayBackIsTakenAtOnce) {
    enterMenu();
    logInAsServerUser();
    GuideUI::_guide_is_running = true;
    profile->pushReconect();
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(toasts, Texts{"Connection lost"});
    EXPECT_TRUE(effects().empty());
    // The two entries show both halves running in one call: the report made with the message, then
    // the sign-off that otherwise waits for OK.
    EXPECT_EQ(analytics, (Texts{"event try_reconnect", "signOff"}));
    EXPECT_TRUE(inReLoginScene());
}

TEST_F(RequestFrame, WithoutABoxTheMessageIsAToastAndOKNeverRuns) {
    enterMenu();
    box->removeFromParent();  // the menu's own box
    box = nullptr;
    profile->pushReconect();
    EXPECT_EQ(toasts, Texts{"Connection lost"});
    // Unlike in a tutorial step, the toast does not take the way back by itself, and without a box
    // there is no OK to press, so the player stays in the menu.
    step(40);
    EXPECT_FALSE(inReLoginScene());
}

TEST_F(RequestFrame, ManualUploadRepliesByCode) {
    addText("10143", "Saved on the server");
    struct Case {
        const char* reply;
        bool reconnects;
        const char* message;  // shown in the box, or null
    };
    // Code 3 is the quiet case: no message, and the login is kept. A reply that is not an object,
    // is cut short or holds the code as the string "1" is treated like no reply at all, so the
    // code must be a number.
    const Case cases[] = {
        {R"({"resultCode":1})", false, "Saved on the server"},
        {R"({"resultCode":0})", true, nullptr},
        {R"({"resultCode":10})", true, nullptr},
        {R"({"resultCode":3})", false, nullptr},
        {"NONE", true, nullptr},
        {"[]", true, nullptr},
        {"{", true, nullptr},
        {R"({"resultCode":"1"})", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        restart();
        addText("10143", "Saved on the server");
        logInAsServerUser();
        answer(c.reply);
        profile->UpdateStart();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].overlayUp);
        step(20);
        EXPECT_FALSE(overlayBlocking());
        if (c.reconnects) {
            expectReconnectShown();
        } else {
            EXPECT_EQ(profile->_login_type, 1);
            EXPECT_EQ(boxShown(), c.message != nullptr);
            if (c.message) {
                EXPECT_EQ(boxText(), c.message);
                EXPECT_EQ(boxTitle(), "Attention");
            }
        }
    }
}

TEST_F(RequestFrame, AutomaticUploadRepliesByCodeReconnectOnceAtMost) {
    addText("10143", "Saved on the server");
    struct Case {
        const char* reply;
        int reconnects;
        Texts toasts;
    };
    // Differs from the manual upload in two ways: success is told by a toast instead of a box, and
    // code 3 reconnects too. Codes 0 and 10 must still reconnect just once, although the common
    // handling and the upload's own handler both see them.
    const Case cases[] = {
        {R"({"resultCode":1})", 0, {"Saved on the server"}},
        {R"({"resultCode":0})", 1, {}},
        {R"({"resultCode":3})", 1, {}},
        {R"({"resultCode":10})", 1, {}},
        {"NONE", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        analytics.clear();
        toasts.clear();
        sent.clear();
        // Has to be repeated for each case, as a reconnect leaves _login_type at -1 and an offline
        // upload sends nothing.
        logInAsServerUser();
        answer(c.reply);
        profile->AutoUpdata();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_FALSE(sent[0].overlayUp) << "the automatic upload shows no overlay";
        // One reconnect reports one event. OK is not pressed here, so no signOff is added and the
        // size equals the number of reconnects.
        EXPECT_EQ(static_cast<int>(analytics.size()), c.reconnects);
        EXPECT_EQ(toasts, c.toasts);
    }
}

TEST_F(RequestFrame, AutomaticUploadWhileOfflineBuildsNothing) {
    profile->_login_type = -1;
    // Building the upload sums the kills anew, so an untouched 42 shows that the work was not even
    // begun.
    profile->_total_kills = 42;
    profile->AutoUpdata();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(profile->_total_kills, 42);
}

TEST_F(RequestFrame, TimeCheckRepliesCountOnlyWhileACheckIsOut) {
    struct Case {
        bool pending;
        const char* reply;  // null: the failure handler
        bool reconnects;
    };
    // With no check out, even a refusal or a failure is ignored, so a late answer cannot log the
    // player off. With one out, codes 0 and 10 and the failure reconnect, while 1 and 7 leave the
    // login alone.
    const Case cases[] = {
        {false, R"({"resultCode":0})", false}, {false, nullptr, false},
        {true, R"({"resultCode":0})", true},   {true, R"({"resultCode":10})", true},
        {true, R"({"resultCode":1})", false},  {true, R"({"resultCode":7})", false},
        {true, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply ? c.reply : "failure");
        logInAsServerUser();
        analytics.clear();
        profile->_time_check_pending = c.pending;
        if (c.reply)
            profile->checkCTimeSuccess(c.reply);
        else
            profile->checkCTimeError("NONE");
        // Holds in all cases: any answer ends the check, whether it reconnects or not.
        EXPECT_FALSE(profile->_time_check_pending);
        EXPECT_EQ(profile->_login_type, c.reconnects ? -1 : 1);
        EXPECT_EQ(analytics.size(), c.reconnects ? 1u : 0u);
    }
}

TEST_F(RequestFrame, GameServerHandlersClearTheTimeCheck) {
    logInAsServerUser();
    profile->_time_check_pending = true;
    profile->getGameServerError();
    EXPECT_FALSE(profile->_time_check_pending);
    expectReconnectShown();

    // The failure above logged the player off, so the success half starts from a new login.
    logInAsServerUser();
    profile->_time_check_pending = true;
    profile->getGameServerSuccess();
    EXPECT_FALSE(profile->_time_check_pending);
    // A single request also means that the error handler sent none.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].path, "/login.json") << "the profile's own login starts";
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test.
    EXPECT_EQ(sent[0].body.rfind("account=", 0), 0u);
}

}  // namespace
}  // namespace profile_test
