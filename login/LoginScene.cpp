/*
 * Builds the login screen and runs the start-up chain behind it: install tables if needed, read
 * data, get the server's address, send the version, then go on to the login or the error panel. A
 * slow step sets a done flag, and a poll on the main thread sees it, unschedules itself and starts
 * the next step. Workers hold only the shared flags and network replies hold a NodeHandle, so
 * neither needs the scene to live on. Both panels sit on one holder that slides sideways, with the
 * buttons out of view locked.
 */
#include "login/LoginScene.h"

#include <new>
#include <string>

#include "app/EventLogManage.h"
#include "app/MessageSender.h"
#include "app/SoundFunctions.h"
#include "data/DataController.h"
#include "data/UpdateInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NodeHandle.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

namespace {

const char* const kTag = "login";
const char* const kTextFont = "fonts/text.ttf";
const char* const kTitleFont = "fonts/title.ttf";

engine::Sprite* frameSprite(const char* frame) { return engine::Sprite::createWithSpriteFrameName(frame); }

// A button with its normal frame also as the locked one.
ClickButton* panelButton(const std::string& stem) {
    // The stem "login_btn_qq" gives "login_btn_qq_0.png" for the normal and locked looks and
    // "login_btn_qq_1.png" for the one between them.
    return ClickButton::create(stem + "_0.png", stem + "_1.png", stem + "_0.png");
}

}  // namespace

// The login scene initialised last, or null. It owns nothing; init sets it, and onExit or the
// destructor clears it if it still names that scene.
LoginScene* LoginScene::last_login_scene = nullptr;

engine::Scene* LoginScene::createScene(bool autoLogin) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (LoginScene* layer = create()) {
        // Set after create because init resets the flag to false.
        layer->_auto_login = autoLogin;
        scene->addChild(layer);
    }
    return scene;
}

bool LoginScene::enterWithFreshCaches(bool autoLogin) {
    // The caches are emptied from the top down, as animations use frames and frames use textures.
    // The new scene is made only afterwards: its init loads the login atlas, which
    // removeSpriteFrames would otherwise throw out again.
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
    return fadeInto(createScene(autoLogin), "login");
}

bool LoginScene::fadeInto(engine::Scene* next, const char* what) {
    // A missing scene and a failed transition take the same way out: an error is logged and the
    // running scene stays.
    engine::Scene* fade = next ? engine::TransitionFade::create(kFadeIn, next) : nullptr;
    if (!fade) {
        engine::logError("login", std::string("the ") + what + " scene could not be made");
        return false;
    }
    engine::Director::getInstance()->replaceScene(fade);
    return true;
}

void LoginScene::loadLoginArt() { loadUiAtlas(kAtlas, kAtlasTexture); }

void LoginScene::releaseLoginArt() {
    // While a login scene is recorded its sprites still need the atlas, so the call does nothing.
    if (!last_login_scene) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kAtlas);
}

LoginScene* LoginScene::create() {
    auto* layer = new (std::nothrow) LoginScene;
    return engine::finishCreate(layer, layer && layer->init());
}

LoginScene::~LoginScene() {
    // A layer that never entered the stage may still be the recorded one.
    if (last_login_scene == this) last_login_scene = nullptr;
}

bool LoginScene::init() {
    if (!engine::Layer::init()) return false;
    // Taking over the record also protects the atlas: an older login scene that exits later no
    // longer finds itself here and leaves the frames loaded.
    last_login_scene = this;
    loadUiAtlas(kAtlas, kAtlasTexture);
    _auto_login = false;

    TheMessageBox* box = TheMessageBox::create();
    LoadingMask* mask = LoadingMask::create();
    // Both are tested before either is added; a false result here makes create fail.
    if (!box || !mask) {
        engine::logError(kTag, "the login scene's message box or loading overlay could not be made");
        return false;
    }
    addChild(box, 10);
    addChild(mask, 11);
    buildScreen();
    // The builders return quietly when a part cannot be made, and this test catches it: three
    // login buttons and two error buttons must be there. The version label, title, bottom strip,
    // error title and icon may be missing.
    if (!_backdrop || !_loading_back || !_loading_blink || !_wifi_message || _login_buttons.size() != 3 ||
        _wifi_buttons.size() != 2) {
        engine::logError(kTag, "the login screen could not be built");
        return false;
    }

    // Must exist before startLoginWorker, which copies this pointer for the worker.
    _work = std::make_shared<LoginWorkFlags>();
    _connect_done = false;
    _connect_ok = false;
    if (DataController::needToCopy()) {
        engine::log(kTag, "installing the packaged tables");
        startLoginWorker(&LoginScene::doCopyStaticList);
    } else {
        // With nothing to install the flag is set at once, so the chain runs through the same poll
        // either way. Relaxed order is enough because no worker has written anything to be seen.
        _work->_copy_done.store(true, std::memory_order_relaxed);
    }
    poll(&LoginScene::checkCopyStaticList, "checkCopyStaticList");
    PLAY_MUSIC("bgm_home", true);
    return true;
}

void LoginScene::buildScreen() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width, h = visible.height;

    if (engine::Label* version = engine::Label::createWithTTF(DataController::readStrFromId("Version_Code"), kTextFont, 14)) {
        version->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        version->setPosition(engine::Vec2(320, 58));
        addChild(version, 3);
    }
    // The assignment inside the test is meant: the member keeps the sprite for init's check and
    // for later use. Heights given as h minus a number count from the top, so at h = 1136 this
    // centre lies at 568.
    if ((_backdrop = frameSprite("game_login_back.png"))) {
        _backdrop->setPosition(engine::Vec2(w / 2, h - 568));
        addChild(_backdrop, 0);
    }
    if (engine::Sprite* title = frameSprite("game_login_title.png")) {
        title->setPosition(engine::Vec2(w / 2, h - 218));
        addChild(title, 1);
    }
    if (engine::Sprite* strip = frameSprite("game_login_bottom.png")) {
        strip->setPosition(engine::Vec2(w / 2, 29));
        addChild(strip, 1);
    }
    if ((_loading_back = frameSprite("game_login_loading_back.png"))) {
        _loading_back->setPosition(engine::Vec2(w / 2, 215));
        addChild(_loading_back, 2);
        if ((_loading_blink = frameSprite("game_login_loading.png"))) {
            _loading_blink->setPosition(engine::Vec2(320, 154));
            // The blinking part moves with the bar behind it, but fadeLoadingBar fades each of the
            // two by its own action.
            _loading_back->addChild(_loading_blink);
            startBlink();
        }
    }
    // Without the holder no panel is built, both button lists stay empty and init fails.
    if (!(_panel_holder = engine::Node::create())) return;
    _panel_holder->setPosition(engine::Vec2(0, 0));
    addChild(_panel_holder, 3);
    // For h = 1136 this is (1136 - 368) / 2 + 64 = 448.
    const float panelY = (h - 368) / 2 + 64;
    buildLoginPanel(panelY);
    buildErrorPanel(panelY);
}

void LoginScene::buildLoginPanel(float panelY) {
    engine::Node* panel = engine::Node::create();
    if (!panel) return;
    // This panel waits to the right at 960 and the error panel to the left at -320, both 640 from
    // x = 320. Moving the holder left brings this one in, moving it right brings the other.
    panel->setPosition(engine::Vec2(960, panelY));
    _panel_holder->addChild(panel);
    struct Entry {
        const char* stem;
        engine::Vec2 at;
        float scale;
        ClickButton::Callback release;
    };
    const Entry entries[] = {
        {"login_btn_wx", engine::Vec2(-155, -128), 1.f, [this] { doLoginPlatform(1); }},
        {"login_btn_qq", engine::Vec2(155, -128), 1.f, [this] { doLoginPlatform(0); }},
        {"login_btn_guest", engine::Vec2(0, -240), 0.8f, [this] { tryQuickRegister(); }},
    };
    for (const Entry& e : entries) {
        ClickButton* button = panelButton(e.stem);
        // Stopping here leaves the list short of three, which init refuses.
        if (!button) return;
        button->setPosition(e.at);
        button->setScale(e.scale);
        button->setReleasedCallBack(e.release);
        panel->addChild(button);
        _login_buttons.push_back(button);
    }
}

void LoginScene::buildErrorPanel(float panelY) {
    engine::Sprite* panel = frameSprite("game_login_box_little.png");
    if (!panel) return;
    panel->setPosition(engine::Vec2(-320, panelY));
    _panel_holder->addChild(panel);
    if (engine::Label* title = engine::Label::createWithTTF(DataController::readStrFromId("10004"), kTitleFont, 30)) {
        title->setTextColor(engine::Color4B(255, 178, 56, 255));
        title->setPosition(engine::Vec2(259, 303));
        panel->addChild(title);
    }
    if ((_wifi_message = engine::Label::createWithTTF("", kTextFont, 30))) {
        // Anchored at the middle of its top edge, the text grows downwards when it wraps. It stays
        // empty until viewWifi fills it.
        _wifi_message->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        _wifi_message->setPosition(engine::Vec2(320, 260));
        _wifi_message->setMaxLineWidth(320);
        panel->addChild(_wifi_message);
    }
    if (engine::Sprite* icon = frameSprite("game_login_wifi.png")) {
        icon->setPosition(engine::Vec2(78, 200));
        panel->addChild(icon);
    }
    struct Entry {
        const char* stem;
        engine::Vec2 at;
        ClickButton::Callback release;
    };
    const Entry entries[] = {
        {"game_login_btn_retry", engine::Vec2(141, 80), [this] { goReconnect(); }},
        {"game_login_btn_offline", engine::Vec2(377, 80), [this] { goOffLine(); }},
    };
    for (const Entry& e : entries) {
        ClickButton* button = panelButton(e.stem);
        if (!button) return;
        button->setPosition(e.at);
        button->setReleasedCallBack(e.release);
        panel->addChild(button);
        _wifi_buttons.push_back(button);
    }
}

// Two slow blinks and two quick ones, 2.4 s a round.
void LoginScene::startBlink() {
    using engine::FadeTo;
    // A fade to 255 from 255 changes nothing and serves as a pause. Each slow blink takes 0.2 +
    // 0.2 + 0.4 = 0.8 s, and the quick pair 4 x 0.1 + 0.4 = 0.8 s.
    _loading_blink->runAction(engine::RepeatForever::create(engine::Sequence::create(
        FadeTo::create(0.2f, 0), FadeTo::create(0.2f, 255), FadeTo::create(0.4f, 255), FadeTo::create(0.2f, 0),
        FadeTo::create(0.2f, 255), FadeTo::create(0.4f, 255), FadeTo::create(0.1f, 0), FadeTo::create(0.1f, 255),
        FadeTo::create(0.1f, 0), FadeTo::create(0.1f, 255), FadeTo::create(0.4f, 255), nullptr)));
}

void LoginScene::onExit() {
    removeAllChildrenWithCleanup(true);
    // The lists and pointers below do not own the nodes just removed, so they are emptied before
    // anything can use them again.
    _login_buttons.clear();
    _wifi_buttons.clear();
    _wifi_message = nullptr;
    _backdrop = nullptr;
    _loading_back = nullptr;
    _loading_blink = nullptr;
    _panel_holder = nullptr;
    // Only the recorded scene drops the atlas; if a newer login scene has taken over, its sprites
    // still need the frames. Frames go before textures so that the atlas texture can count as
    // unused.
    if (last_login_scene == this) {
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kAtlas);
        engine::TextureCache::getInstance()->removeUnusedTextures();
        last_login_scene = nullptr;
    }
    engine::Layer::onExit();
}

// --- the start-up chain ---------------------------------------------------------

// Closure timers hold no reference to the scene, so a scene made and never
// shown still goes with the release pool (and its timers with it). A poll
// first looks on the frame after the one that started it, also when it was
// started before that frame's timers ran (by a button): so the retry's
// first step shows for a frame before the chain answers it.
void LoginScene::poll(void (LoginScene::*step)(float), const char* key) {
    const unsigned startedIn = engine::Director::getInstance()->getTotalFrames();
    schedule(
        [this, step, startedIn](float dt) {
            // A poll started in frame 100 ignores a call in frame 100 and runs its step from frame
            // 101 on.
            if (engine::Director::getInstance()->getTotalFrames() == startedIn) return;
            (this->*step)(dt);
        },
        key);
}

void LoginScene::startLoginWorker(void (*body)(const std::shared_ptr<LoginWorkFlags>&)) {
    // The worker gets a copy of the shared pointer and a plain function, never this, so it can
    // finish after the scene is gone.
    std::shared_ptr<LoginWorkFlags> flags = _work;
    if (!engine::startWorker([flags, body] { body(flags); })) {
        engine::logWarning(kTag, "no worker thread for the login step: it runs on the main thread");
        // Run here, the body holds up the frame but sets the same flag, so the poll that follows
        // needs no special case.
        body(flags);
    }
}

void LoginScene::doCopyStaticList(const std::shared_ptr<LoginWorkFlags>& flags) {
    if (!DataController::tableTranslation())
        engine::logWarning(kTag, "the packaged tables were not all installed; the next start tries again");
    // Set even when the installation failed, so the chain goes on instead of waiting forever. The
    // release pairs with the acquire in checkCopyStaticList, which makes the worker's earlier
    // writes visible to the main thread.
    flags->_copy_done.store(true, std::memory_order_release);
}

void LoginScene::doReadData(const std::shared_ptr<LoginWorkFlags>& flags) {
    UserInfo::preloaStatic();
    flags->_read_done.store(true, std::memory_order_release);
}

void LoginScene::checkCopyStaticList(float) {
    if (!_work->_copy_done.load(std::memory_order_acquire)) return;
    // A poll repeats until it is unscheduled, so this comes first once the flag is seen; otherwise
    // the next step would start again every frame.
    unschedule("checkCopyStaticList");
    _work->_copy_done.store(false, std::memory_order_relaxed);
    // Cleared before the worker starts: clearing it afterwards could wipe out the signal of a
    // worker that had already finished, and checkReadData would wait forever.
    _work->_read_done.store(false, std::memory_order_relaxed);
    startLoginWorker(&LoginScene::doReadData);
    poll(&LoginScene::checkReadData, "checkReadData");
}

void LoginScene::checkReadData(float) {
    if (!_work->_read_done.load(std::memory_order_acquire)) return;
    unschedule("checkReadData");
    doGetUrl();
}

void LoginScene::doGetUrl() {
    // Both flags are cleared before the request, so an answer that arrives during the call itself
    // is not lost.
    _url_done = false;
    _url_ok = false;
    // The handle gives null once the scene is gone, and a late answer then does nothing.
    const engine::NodeHandle<LoginScene> self(this);
    MessageSender::getServerUrl(
        [self] {
            if (LoginScene* scene = self.get()) scene->checkGetUrlSuccess();
        },
        [self] {
            if (LoginScene* scene = self.get()) scene->checkGetUrlError();
        });
    poll(&LoginScene::checkUrl, "checkUrl");
}

void LoginScene::checkGetUrlSuccess() {
    // The answer is only noted here; checkUrl acts on it later from a timer, so the next request
    // does not start inside this callback.
    _url_done = true;
    _url_ok = true;
}

void LoginScene::checkGetUrlError() {
    _url_done = true;
    _url_ok = false;
}

void LoginScene::checkUrl(float) {
    if (!_url_done) return;
    unschedule("checkUrl");
    if (_url_ok) {
        doConnect();
        return;
    }
    // Without an address there is no connection attempt: the bar fades out and the error panel
    // offers a retry or offline play.
    fadeLoadingBar(0);
    viewWifi();
}

std::string LoginScene::versionBody() { return UpdateInfo::getUpdateString() + kClientVersion; }

void LoginScene::doConnect() {
    _connect_done = false;
    _connect_ok = false;
    const engine::NodeHandle<LoginScene> self(this);
    // The error callback comes first here and the success callback second, the reverse of
    // getServerUrl above. Swapping them would still compile, as both take the same argument.
    MessageSender::sendMessage(
        kVersionPath, versionBody(),
        [self](const char* reply) {
            if (LoginScene* scene = self.get()) scene->connectError(reply);
        },
        [self](const char* reply) {
            if (LoginScene* scene = self.get()) scene->connectSuccess(reply);
        });
    poll(&LoginScene::checkConnect, "checkConnect");
}

void LoginScene::connectError(const char*) {
    _connect_done = true;
    _connect_ok = false;
}

void LoginScene::checkConnect(float) {
    if (!_connect_done) return;
    // Runs after a failed connection as well as a good one, before either panel or the login goes
    // on.
    UserInfo::getInstance()->preloadData();
    unschedule("checkConnect");
    fadeLoadingBar(0);
    if (_connect_ok)
        doLoginPlatformAuto(false);
    else
        viewWifi();
}

void LoginScene::fadeLoadingBar(uint8_t opacity) {
    for (engine::Sprite* part : {_loading_back, _loading_blink}) {
        if (!part) continue;
        // The endless blink has to stop first, or it would go on changing the opacity against this
        // fade.
        part->stopAllActions();
        part->runAction(engine::FadeTo::create(kBarFade, opacity));
    }
}

// --- panels ---------------------------------------------------------------------

void LoginScene::slidePanels(float x) {
    if (!_panel_holder) return;
    // A slide still under way is dropped, so the new one starts from where the holder is now. At x
    // = 0 both panels are out of view.
    _panel_holder->stopAllActions();
    _panel_holder->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kSlide, engine::Vec2(x, 0))));
}

void LoginScene::lockAll(const std::vector<ClickButton*>& buttons) {
    for (ClickButton* button : buttons) button->lockButton();
}

void LoginScene::unlockAll(const std::vector<ClickButton*>& buttons) {
    for (ClickButton* button : buttons) button->unlockButton();
}

void LoginScene::viewLogin() {
    LoadingMask::hideLoading();
    // A negative x moves the holder left and brings in the login panel from the right. The lock
    // calls then leave only that panel's buttons usable.
    slidePanels(-kPanelDistance / 2);
    unlockAll(_login_buttons);
    lockAll(_wifi_buttons);
}

// Registering has no panel of its own and shows the login panel.
void LoginScene::viewRegister() { viewLogin(); }

void LoginScene::viewWifi() {
    // getFiledId may be unset, so it is tested before the call; text 10170 is shown without it.
    const int textId = MessageSender::getFiledId ? MessageSender::getFiledId() : 10170;
    if (_wifi_message) _wifi_message->setString(DataController::readStrFromId(textId));
    slidePanels(kPanelDistance / 2);
    lockAll(_login_buttons);
    unlockAll(_wifi_buttons);
}

void LoginScene::goReconnect() {
    slidePanels(0);
    // Both sets are locked while the request runs, so a second press during the slide cannot start
    // another one.
    lockAll(_login_buttons);
    lockAll(_wifi_buttons);
    doGetUrl();
    if (_loading_blink) {
        _loading_blink->stopAllActions();
        // No opacity is set first: the blink's opening fade goes to 0, where fadeLoadingBar was
        // taking this sprite, and the next one brings it back to 255.
        startBlink();
    }
    if (_loading_back) {
        _loading_back->setOpacity(0);
        _loading_back->stopAllActions();
        _loading_back->runAction(engine::FadeTo::create(kBarFade, 255));
    }
}

void LoginScene::goOffLine() {
    EventLogManage::logEvent("play_offline");
    // The error panel can also be reached from checkUrl, where checkConnect and its preload never
    // ran, so the data is loaded here before the menu opens.
    UserInfo::getInstance()->preloadData();
    LoginAction();
}

// The menu is built while the login atlas is still loaded (its opening
// shows the login backdrop); this scene's onExit drops the atlas after the
// replacement.
void LoginScene::LoginAction() {
    engine::Scene* menu = MenuScene::createScene(true);
    // Nothing has been replaced yet, so on failure the login scene stays with its error panel.
    if (!menu) {
        engine::logError(kTag, "the menu scene could not be made");
        return;
    }
    engine::Director::getInstance()->replaceScene(menu);
    if (MenuScene* layer = MenuScene::getInstance()) {
        layer->backToMainPage();
        layer->popFirst();
    }
}
