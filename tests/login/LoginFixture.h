#pragma once
// The login scene in stepped time on the built sample package (strict
// frames: the package must hold every frame the scene asks for), a fresh
// writable directory, a scripted transport, the fake host account service
// (which also catches the host's tips and analytics).
//
// start() runs a login scene; the chain then moves one poll a frame.
// Helpers read what the screen shows from the scene graph and press buttons
// at their places on screen.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "login/LoginScene.h"
#include "support/EngineFixture.h"
#include "support/FakeHostAccount.h"
#include "support/LogCapture.h"
#include "support/ScriptedTransport.h"
#include "support/StageRoot.h"
#include "support/TempDir.h"

class ClickButton;

namespace login_test {

inline const char* const kDiscovery = "/getGameServer.json";
inline const char* const kVersion = "/getVersion.json";
inline const char* const kDiscoveryOk = R"({"resultCode":1,"data":"game.holdline.test:8080"})";
inline const char* const kMarker = "user_static_copy_check";

// Where the panel holder stands for each panel.
enum class Panel { None, Login, Error };

class LoginFixture : public holdline_test::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs the packaged tables as a first start would and sets the
    // install marker to `marker`.
    static void preinstall(const std::string& marker);
    static std::string marker();

    // Runs a new login scene and steps one frame. Without the automatic
    // login a passing version check shows the login panel at once.
    LoginScene* start(bool autoLogin = false);
    static LoginScene* scene() { return LoginScene::last_login_scene; }
    // Steps until the transport has seen `n` requests to path; the frames it
    // took, or -1 after `limit` frames.
    int framesUntilSent(const std::string& path, size_t n = 1, int limit = 30);
    // Steps until the chain has come to rest (a panel in, the bar faded).
    void settle() { step(30); }

    // Discovery and a passing version check answered, a scene started and
    // settled: the login panel, or the automatic login under way.
    LoginScene* toLoginPanel(bool autoLogin = false);
    // Whether the loading overlay blocks touches.
    static bool overlayBlocking();
    // The message box's buttons pressed once the box has slid in.
    void pressBoxOk();
    void pressBoxConfirm();
    void pressBoxCancel();
    static std::string boxTitle();

    // The panel the holder stands at or moves to (None: both out).
    static Panel panelShown();
    static float holderX();
    static std::string wifiMessage();
    static uint8_t barOpacity();
    static bool unlocked(const std::vector<ClickButton*>& buttons);
    static bool locked(const std::vector<ClickButton*>& buttons);
    // The message box of the current scene, and its text.
    static bool boxShown();
    static std::string boxText();
    // Where a button stands on screen.
    static engine::Vec2 onScreen(const engine::Node* node) { return holdline_test::onScreen(node); }
    // A touch down and up at the button's place, one frame each.
    static void press(const ClickButton* button);
    static std::string runningSceneName();

    holdline_test::LogCapture logs;
    holdline_test::TempDir tmp{"login"};
    holdline_test::ScriptedTransport transport;
    holdline_test::FakeHostAccount hostAccount;
};

}  // namespace login_test
