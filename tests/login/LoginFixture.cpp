/*
 * Runs the login scene on the built package with a scripted network and a fake host, frame by
 * frame. SetUp replaces the engine's global state with a fresh one and TearDown drops it again. In
 * between, a test scripts its replies, starts a scene and steps until the request, panel or box it
 * waits for is there. Replies are scripted before the frames that send their requests. The readers
 * give an empty or zero value when there is no scene or box to read.
 */
#include "LoginFixture.h"

#include <cstdlib>
#include <filesystem>

#include "data/DataController.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "host/Bridge.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"

namespace login_test {

namespace fs = std::filesystem;

namespace {

// These singletons outlive a test, so they are dropped before it, against leftovers, and again
// after it.
void clearCaches() {
    engine::UserDefault::destroyInstance();
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

}  // namespace

void LoginFixture::SetUp() {
    EngineFixture::SetUp();
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    // The skip returns from SetUp and keeps the test body from running, but TearDown still runs
    // and has to cope with the half-done set-up.
    if (!build) GTEST_SKIP() << "run through ctest: the login scene is checked on the built sample package";
    const fs::path package = fs::path(build) / "assets";
    ASSERT_TRUE(fs::exists(package / "UI" / "Game_Login_UI.plist")) << "build the assets target";
    clearCaches();
    engine::AudioEngine::getInstance()->reset();
    engine::FileUtils::getInstance()->setSearchPaths({package.string()});
    ASSERT_TRUE(engine::FileUtils::getInstance()->setWritablePath((tmp / "data").string()));
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    // Comes before install(), since the other order would remove the fake's own handlers.
    host::Bridge::unregisterAll();
    hostAccount.install();
}

void LoginFixture::TearDown() {
    EngineFixture::TearDown();
    clearCaches();
    host::Bridge::unregisterAll();
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void LoginFixture::preinstall(const std::string& value) {
    ASSERT_TRUE(DataController::tableTranslation());
    // Reached only when the tables were installed, so the marker is not written for a failed
    // installation.
    ASSERT_TRUE(DataController::writeCodedDataToFile(kMarker, value));
}

std::string LoginFixture::marker() {
    std::string text;
    DataController::readDataFromCodedFile(kMarker, text);
    return text;
}

LoginScene* LoginFixture::start(bool autoLogin) {
    director()->runWithScene(LoginScene::createScene(autoLogin));
    step(1);
    return scene();
}

LoginScene* LoginFixture::toLoginPanel(bool autoLogin) {
    // Both answers are in place before the scene starts, because its first requests go out while
    // start() and settle() step.
    transport.answer(kDiscovery, kDiscoveryOk);
    transport.answer(kVersion, R"({"resultCode":1})");
    start(autoLogin);
    settle();
    return scene();
}

bool LoginFixture::overlayBlocking() {
    const LoadingMask* mask = LoadingMask::getInstance();
    return mask && mask->isBlockingTouches();
}

void LoginFixture::pressBoxOk() {
    step(15);
    ASSERT_TRUE(boxShown());
    press(TheMessageBox::getInstance()->getOkButton());
}

void LoginFixture::pressBoxConfirm() {
    step(15);
    ASSERT_TRUE(boxShown());
    press(TheMessageBox::getInstance()->getConfirmButton());
}

void LoginFixture::pressBoxCancel() {
    step(15);
    ASSERT_TRUE(boxShown());
    press(TheMessageBox::getInstance()->getCancelButton());
}

std::string LoginFixture::boxTitle() {
    const TheMessageBox* box = TheMessageBox::getInstance();
    return box && box->getTitleLabel() ? box->getTitleLabel()->getString() : "";
}

int LoginFixture::framesUntilSent(const std::string& path, size_t n, int limit) {
    // Steps before it looks, so a count already reached still costs one frame and gives 1; success
    // is therefore any result above 0.
    for (int i = 1; i <= limit; ++i) {
        step(1);
        if (transport.count(path) >= n) return i;
    }
    return -1;
}

float LoginFixture::holderX() {
    engine::Node* holder = scene() ? scene()->getPanelHolder() : nullptr;
    return holder ? holder->getPositionX() : 0.f;
}

// Compares exact positions: -640 is the login panel, 640 the error panel. A holder still between
// its places reads as None, so callers settle first.
Panel LoginFixture::panelShown() {
    const float x = holderX();
    if (x == -640.f) return Panel::Login;
    if (x == 640.f) return Panel::Error;
    return Panel::None;
}

std::string LoginFixture::wifiMessage() {
    return scene() && scene()->getWifiMessage() ? scene()->getWifiMessage()->getString() : "";
}

uint8_t LoginFixture::barOpacity() { return scene() ? scene()->getLoadingBack()->getOpacity() : 0; }

bool LoginFixture::unlocked(const std::vector<ClickButton*>& buttons) {
    for (const ClickButton* b : buttons)
        if (b->isLocked()) return false;
    // An empty list fails here and in locked(), so missing buttons cannot pass either check. A
    // mixed list fails both too.
    return !buttons.empty();
}

bool LoginFixture::locked(const std::vector<ClickButton*>& buttons) {
    for (const ClickButton* b : buttons)
        if (!b->isLocked()) return false;
    return !buttons.empty();
}

bool LoginFixture::boxShown() {
    const TheMessageBox* box = TheMessageBox::getInstance();
    return box && box->isRunning() && box->isListening();
}

// Unlike boxShown() this does not ask whether the box is listening, so the text alone does not
// prove that a box is up.
std::string LoginFixture::boxText() {
    const TheMessageBox* box = TheMessageBox::getInstance();
    return box && box->getMessageLabel() ? box->getMessageLabel()->getString() : "";
}

void LoginFixture::press(const ClickButton* button) {
    // The place is read once for two frames, so the button must be standing still.
    const engine::Vec2 at = onScreen(button);
    director()->queueDesignTouch(engine::Director::TouchPhase::Began, 0, at);
    step(1);
    director()->queueDesignTouch(engine::Director::TouchPhase::Ended, 0, at);
    step(1);
}

std::string LoginFixture::runningSceneName() {
    engine::Scene* running = director()->getRunningScene();
    return running ? running->getSceneName() : "";
}

}  // namespace login_test
