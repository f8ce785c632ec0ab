#pragma once
// The profile fixture with a running engine for the game-server requests: a
// scene holding a message box and a loading overlay, an optional menu, the
// host's toasts and analytics caught, and a transport of the test's own.
//
// The transport records every request (path, body, whether the overlay
// was up when it went out). Without an answer queued it fails the request
// with "NONE", as the offline transport does; answer(reply) makes the next
// request succeed with that reply text instead.
//
// Texts: "10000" Attention, "10003" Confirm, "10127" Login needed,
// "10136" Connection lost; more with addText.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "engine/NodeHandle.h"
#include "engine/Scene.h"
#include "menu/MenuScene.h"
#include "support/LogCapture.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"

namespace profile_test {

class RequestFixture : public ProfileFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    struct Sent {
        std::string path;
        std::string body;
        bool overlayUp;  // the loading overlay blocked touches as it went out
    };

    // A fresh start for the next case of a table: the test's own TearDown,
    // then its SetUp on an empty writable directory with a fresh profile.
    void restart();

    void addText(const char* id, const std::string& text) const;
    // The next request is answered by its success handler with this reply.
    void answer(const std::string& reply) { answers.push_back(reply); }
    // Logged in: login type 1, user id "1001", token "tok".
    void logInAsServerUser() const;
    // A menu layer in the scene, so MenuScene::getInstance() is set. Its
    // message box and loading overlay take over from the fixture's own
    // (box and mask point at them from then on).
    MenuScene* enterMenu();

    // Frames of 1/60 s.
    static void step(int frames);
    // Runs the sound workers; what reached the audio engine, "playEffect
    // <file>" for each effect.
    static std::vector<std::string> effects();

    // The message box.
    bool boxShown() const;
    std::string boxTitle() const;
    std::string boxText() const;
    // Releases OK (confirm, cancel), as a touch on the button would.
    void pressOk() const;
    void pressConfirm() const;
    void pressCancel() const;
    bool overlayBlocking() const;
    // The connection-lost message came up, the login type is -1 and
    // "try_reconnect" was reported.
    void expectReconnectShown() const;
    // The one request made went out behind the overlay and failed: once the
    // overlay's fade is over it is gone and the connection-lost message is
    // up.
    void expectFailedBehindTheOverlay() const;
    // A page's callback that counts its runs and notes what stood when it
    // last ran.
    std::function<void()> countingCallback();
    // The running scene is, or is fading into, the re-login scene.
    static bool inReLoginScene();

    engine::Scene* scene = nullptr;
    TheMessageBox* box = nullptr;
    LoadingMask* mask = nullptr;
    engine::NodeHandle<LoadingMask> maskHandle;  // null once the fixture's scene has gone
    std::vector<Sent> sent;
    std::deque<std::string> answers;
    std::vector<std::string> toasts;
    std::vector<std::string> analytics;  // "event <name>", "signIn <id>", "signOff"
    int callbackRuns = 0;
    size_t sentWhenCallbackRan = 0;
    bool boxUpWhenCallbackRan = false;
    // Everything logged during the test (and kept off the test's output).
    holdline_test::LogCapture logs;
};

}  // namespace profile_test
