// The login scene's start-up in stepped time on the sample package: the
// install and the load, server discovery and the network-error panel,
// retry and offline play, the version check's verdicts, and what the scene
// leaves behind.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "LoginFixture.h"
#include "data/DataController.h"
#include "data/WeaponInfo.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"

namespace login_test {
namespace {

namespace fs = std::filesystem;
using Texts = std::vector<std::string>;

UserInfo& profile() { return *UserInfo::getInstance(); }

// --- install and load ------------------------------------------------------------

struct MarkerCase {
    const char* name;
    const char* marker;  // null: no marker file (a first start)
    bool installs;
    // An install costs one extra frame: 2 where the tables are installed and then loaded, 1 where
    // they are only loaded.
    int framesToDiscovery;  // frames after the first one
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failures, not the struct's raw bytes.
void PrintTo(const MarkerCase& c, std::ostream* os) { *os << c.name; }

// LoginFixture already brings the GoogleTest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class InstallByMarker : public LoginFixture, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(InstallByMarker, TheMarkerDecidesWhetherTheTablesAreInstalledBeforeTheyAreLoaded) {
    const MarkerCase& c = GetParam();
    if (c.marker) {
        preinstall(c.marker);
        // The weapon table is written with no rows, so any rows found after the load must come
        // from a fresh install over it.
        std::vector<std::string> none;
        ASSERT_TRUE(DataController::writeStaticTable(WeaponInfo::kFile, none));  // an installed table emptied
    }
    // The list is static and outlives a single test, so rows loaded by an earlier one would
    // otherwise pass for this start's result.
    WeaponInfo::infoList.clear();
    start();
    EXPECT_EQ(framesUntilSent(kDiscovery), c.framesToDiscovery) << "the load worker first, then discovery";
    // With marker "00" the install replaces the emptied table and the list fills; with "12" the
    // emptied table is loaded as it stands and the list stays empty.
    EXPECT_EQ(!WeaponInfo::infoList.empty(), c.installs) << "the packaged weapon table, freshly installed, loaded";
    EXPECT_EQ(marker(), "12");
    // The log is a second witness to the install, independent of the table contents; the message
    // has to match exactly.
    bool saidInstall = false;
    for (const auto& line : logs.all()) saidInstall = saidInstall || line.message == "installing the packaged tables";
    EXPECT_EQ(saidInstall, c.installs);
    EXPECT_EQ(transport.paths(), Texts{kDiscovery}) << "one discovery and nothing else yet";
}

INSTANTIATE_TEST_SUITE_P(Markers, InstallByMarker,
                         ::testing::Values(MarkerCase{"FirstStart", nullptr, true, 2},
                                           MarkerCase{"InterruptedUpdate", "00", true, 2},
                                           MarkerCase{"LaterStart", "12", false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the screen -----------------------------------------------------------------

class Login : public LoginFixture {};

TEST_F(Login, BuildsFromThePackagesArtWithBothPanelsOffScreenAndTheBarBlinking) {
    LoginScene* login = start();
    // A fatal assertion, because the lines below dereference the scene.
    ASSERT_NE(login, nullptr) << "strict frames: the login atlas holds every frame the scene asks for";
    EXPECT_EQ(logs.problems(), 0u) << (logs.lines.empty() ? "" : logs.lines.front());
    EXPECT_EQ(holderX(), 0.f);
    // The panel centre starts at -320 and its half width is 259, so a button 377 from the panel's
    // left edge stands at -320 - 259 + 377 = -202.
    EXPECT_EQ(onScreen(login->getWifiButtons()[1]).x, 377.f - 259.f - 320.f) << "error panel left of the screen";
    EXPECT_GT(onScreen(login->getLoginButtons()[0]).x, 640.f) << "login panel right of it";
    EXPECT_NE(login->getLoadingBlink()->getNumberOfRunningActions(), 0u) << "the light blinks while the tables load";
}

TEST_F(Login, PlaysTheHomeMusicLooping) {
    start();
    step(1);
    Texts music;
    // The record holds other audio calls too, so only the music starts are kept; comparing the
    // whole list also fails if the music is started twice.
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
        if (call.call == "playBackgroundMusic") music.push_back(call.arguments);
    EXPECT_EQ(music, Texts{"ost/bgm/bgm_home.m4a loop=1"});
}

// --- discovery failing -------------------------------------------------------------

struct DiscoveryCase {
    const char* name;
    const char* reply;  // null: the transport fails the request
    int textId;
};
void PrintTo(const DiscoveryCase& c, std::ostream* os) { *os << c.name; }

class DiscoveryFails : public LoginFixture, public ::testing::WithParamInterface<DiscoveryCase> {};

TEST_P(DiscoveryFails, TheErrorPanelSlidesInOnTheNextFrameWithTheDiscoveryMessage) {
    const DiscoveryCase& c = GetParam();
    // The reply must be scripted before the scene starts. Without one the transport fails the
    // request, which is how the null case is made.
    if (c.reply) transport.answer(kDiscovery, c.reply);
    start();
    ASSERT_GT(framesUntilSent(kDiscovery), 0);
    // In the frame that sends the request nothing has moved yet; the single step below is what
    // sets the panel and the bar going.
    EXPECT_EQ(holderX(), 0.f);
    EXPECT_EQ(barOpacity(), 255);
    step(1);
    EXPECT_GT(holderX(), 0.f) << "sliding in from the left";
    EXPECT_LT(barOpacity(), 255) << "the bar fades out";
    const std::string text = DataController::readStrFromId(c.textId);
    // Without this check a missing text would come back empty and could match an empty label.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(wifiMessage(), text);
    settle();
    EXPECT_EQ(panelShown(), Panel::Error);
    EXPECT_EQ(barOpacity(), 0);
    EXPECT_EQ(scene()->getLoadingBlink()->getOpacity(), 0);
    EXPECT_TRUE(unlocked(scene()->getWifiButtons()));
    EXPECT_TRUE(locked(scene()->getLoginButtons()));
    // A failed discovery ends the sequence, so the version request is never sent.
    EXPECT_EQ(transport.count(kVersion), 0u);
}

// Result code 11 has a message of its own, 10169. A success code whose data is a number instead of
// server details counts as a failure and shows the same 10170 as a dead connection.
INSTANTIATE_TEST_SUITE_P(Replies, DiscoveryFails,
                         ::testing::Values(DiscoveryCase{"Unreachable", nullptr, 10170},
                                           DiscoveryCase{"Maintenance", R"({"resultCode":11})", 10169},
                                           DiscoveryCase{"NoServerNamed", R"({"resultCode":1,"data":7})", 10170}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Login, TheOfflineButtonStandsWhereThePanelPutsIt) {
    start();
    settle();
    ASSERT_EQ(panelShown(), Panel::Error);
    const engine::Vec2 offline = onScreen(scene()->getWifiButtons()[1]);
    // With the panel's half size of 259 by 184, x is 320 - 259 + 377 = 438 and y is 448 - 184 + 80
    // = 344.
    EXPECT_EQ(offline, engine::Vec2(438, 344)) << "panel centre (320, 448), button (377, 80) from its corner";
}

// No reply is scripted, so the second discovery fails like the first. The panel is already on its
// way out by then and has to reverse.
TEST_F(Login, RetryTurnsBackOnTheNextFrameWithoutLoadingTheTablesAgain) {
    start();
    settle();
    ASSERT_EQ(panelShown(), Panel::Error);
    WeaponInfo::infoList.clear();  // a load would fill it again

    press(scene()->getWifiButtons()[0]);
    EXPECT_EQ(transport.count(kDiscovery), 2u) << "discovery again";
    // The holder rests at 640 while the error panel is shown and at 0 while both panels are
    // hidden, so a smaller value means it is leaving.
    EXPECT_LT(holderX(), 640.f) << "the panel starts to slide out";
    EXPECT_GT(barOpacity(), 0) << "the bar starts to fade in";
    EXPECT_TRUE(locked(scene()->getWifiButtons()));
    // Both values are kept so that the next frame can be judged by direction alone, without tying
    // the test to the easing or the speed.
    const float outward = holderX();
    const uint8_t lit = barOpacity();
    step(1);
    EXPECT_GT(holderX(), outward) << "and turns back";
    EXPECT_LT(barOpacity(), lit);
    settle();
    EXPECT_EQ(panelShown(), Panel::Error);
    EXPECT_EQ(barOpacity(), 0);
    EXPECT_TRUE(unlocked(scene()->getWifiButtons()));
    EXPECT_TRUE(WeaponInfo::infoList.empty()) << "the tables were not reloaded";
    EXPECT_EQ(transport.paths(), (Texts{kDiscovery, kDiscovery}));
}

TEST_F(Login, OfflineReportsItLoadsTheProfileOfflineAndEntersTheMenu) {
    start();
    settle();
    // Values other than -1 are planted first, so finding -1 after the press proves that the
    // profile was loaded anew.
    profile()._login_type = 2;
    profile()._diamond = 40;
    press(scene()->getWifiButtons()[1]);
    EXPECT_EQ(hostAccount.analytics(), Texts{"event play_offline"});
    EXPECT_EQ(profile()._login_type, -1);
    EXPECT_EQ(profile()._diamond, -1);
    // The profile and the analytics event are settled by the press itself; the change of scene
    // shows only after a frame.
    step(1);
    EXPECT_EQ(runningSceneName(), "MenuScene");
    EXPECT_NE(MenuScene::getInstance(), nullptr);
    EXPECT_EQ(LoginScene::last_login_scene, nullptr);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("game_login_back.png"), nullptr)
        << "the login scene's onExit let its atlas go";
    // This frame belongs to another atlas and must survive; clearing the whole cache on exit would
    // pass the check above but fail here.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->findSpriteFrame("messagebox_ui_ok_0.png"), nullptr)
        << "only its own atlas";
}

// --- the version check ---------------------------------------------------------------

struct VerdictCase {
    const char* name;
    const char* reply;  // null: the transport fails the request
    Panel panel;
    // Takes precedence over boxMessage when both are set.
    const char* boxTextId;   // the box shows this text id ...
    const char* boxMessage;  // ... or this text; neither: no box
};
void PrintTo(const VerdictCase& c, std::ostream* os) { *os << c.name; }

class Verdict : public LoginFixture, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(Verdict, TheProfileIsReadThenTheLoginOrTheErrorPanelComes) {
    const VerdictCase& c = GetParam();
    transport.answer(kDiscovery, kDiscoveryOk);
    if (c.reply) transport.answer(kVersion, c.reply);
    start();
    ASSERT_GT(framesUntilSent(kVersion), 0) << "discovery passed: the version is asked";
    // Planted after the version request has gone out and before the frame that acts on the reply,
    // so the -1 below can only come from a read in that frame.
    profile()._login_type = 3;
    profile()._diamond = 9;
    EXPECT_EQ(holderX(), 0.f);
    step(1);
    EXPECT_EQ(profile()._login_type, -1) << "the profile was read before either panel";
    EXPECT_EQ(profile()._diamond, -1);
    settle();
    EXPECT_EQ(panelShown(), c.panel);
    EXPECT_EQ(barOpacity(), 0);
    if (c.panel == Panel::Login) {
        EXPECT_TRUE(unlocked(scene()->getLoginButtons()));
        EXPECT_TRUE(locked(scene()->getWifiButtons()));
    } else {
        EXPECT_TRUE(unlocked(scene()->getWifiButtons()));
        // Each failing verdict shows this same panel text, even the one that also opens a box with
        // its own message.
        EXPECT_EQ(wifiMessage(), DataController::readStrFromId(10170));
    }
    // An empty string stands for no box, which lets one comparison cover the cases with a box and
    // those without.
    const std::string box = c.boxTextId ? DataController::readStrFromId(c.boxTextId) : c.boxMessage ? c.boxMessage : "";
    EXPECT_EQ(boxShown(), !box.empty());
    if (!box.empty()) {
        EXPECT_EQ(boxText(), box);
    }
    EXPECT_EQ(transport.paths(), (Texts{kDiscovery, kVersion}));
}

// Codes 1 and 2 let the player in, and 2 also shows the server's message. Code 4 shows local text
// 10189 and ignores the message sent with it. The trailing word makes the last reply invalid JSON,
// so its code 1 does not count.
INSTANTIATE_TEST_SUITE_P(
    Replies, Verdict,
    ::testing::Values(VerdictCase{"TransportFails", nullptr, Panel::Error, nullptr, nullptr},
                      VerdictCase{"Refused", R"({"resultCode":0})", Panel::Error, nullptr, nullptr},
                      VerdictCase{"Passes", R"({"resultCode":1})", Panel::Login, nullptr, nullptr},
                      VerdictCase{"PassesWithAMessage", R"({"resultCode":2,"resultMessage":"Busy today"})",
                                  Panel::Login, nullptr, "Busy today"},
                      VerdictCase{"TooOld", R"({"resultCode":4,"resultMessage":"ignored"})", Panel::Error, "10189",
                                  nullptr},
                      VerdictCase{"Unreadable", R"({"resultCode":1} trailing)", Panel::Error, nullptr, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Login, TheVersionBodyIsTheTableVersionsThenTheClientVersion) {
    transport.answer(kDiscovery, kDiscoveryOk);
    start();
    ASSERT_GT(framesUntilSent(kVersion), 0);
    // The whole string is compared, so the order of the pairs and the exact spelling of each key
    // are fixed here.
    EXPECT_EQ(transport.lastBody(kVersion),
              "weapon=1&roleSkill=1&role=1&itemShop=1&endless=1&farm=1&endlessExchange=1&farmExchange=1&"
              "taskMission=1&taskDaily=1&taskEvent=1&chapter=1&level=1&levelStar=1&enemy=1&treasureBox=1&"
              "topupreward=1&version=1&cVertion=305");
}

// --- replies for a scene that has gone -----------------------------------------------------

TEST_F(Login, AReplyArrivingAfterTheSceneLeftDoesNothing) {
    transport.answer(kDiscovery, kDiscoveryOk);
    // The reply is held back until the next frame and carries a text table update, so applying it
    // would leave a file on disk that the test can look for.
    transport.answer(kVersion,
                     R"({"resultCode":1,"data":{"tableNames":["text"],"updateMap":{"text":[{"id":10001,"sc":"late"}]}}})",
                     holdline_test::ScriptedTransport::Via::Success, holdline_test::ScriptedTransport::When::NextFrame);
    start();
    ASSERT_GT(framesUntilSent(kVersion), 0);
    auto* other = engine::Scene::create();
    other->addChild(engine::Layer::create());
    // The replacement is requested before any further frame runs, while the version reply is still
    // pending.
    director()->replaceScene(other);
    step(2);  // the scene leaves before the scheduler runs the reply
    EXPECT_EQ(LoginScene::last_login_scene, nullptr);
    EXPECT_FALSE(fs::exists(tmp / "data" / "Text_10001.txt")) << "the late reply was not applied";
    EXPECT_EQ(marker(), "12");
}

TEST_F(Login, ASceneDroppedBeforeItsInstallRunsLeavesTheWorkerItsOwnFlags) {
    // The returned scene is not retained, so the autorelease pool holds the only reference and the
    // drain below destroys it while the install is still waiting to run.
    LoginScene::createScene(true);  // made, never shown: the pool lets it go
    ASSERT_NE(LoginScene::last_login_scene, nullptr);
    engine::PoolManager::getInstance()->drain();
    EXPECT_EQ(LoginScene::last_login_scene, nullptr);
    step(1);  // the install worker takes its turn now
    // The worker has to finish without the scene that started it: none may be left alive, and the
    // marker shows that the install was completed, not abandoned.
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
    EXPECT_EQ(marker(), "12") << "the install ran to its end";
}

}  // namespace
}  // namespace login_test
