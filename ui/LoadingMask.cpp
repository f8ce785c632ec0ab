/*
 * Runs each operation as one action sequence on the layer, while the curtain halves slide through
 * actions of their own. The static calls forward to the mask in _single, which init sets and
 * onExit or the destructor clears. Touches are held by a listener that setBlocking switches:
 * popUp, closeDown and openUp turn it on at once, and hideDown and openUp turn it off in a
 * callback after their fade. Stopping the layer's actions therefore also cancels an unblocking
 * that is still pending.
 */
#include "ui/LoadingMask.h"

#include <new>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "ui/UiAtlas.h"
#include "ui/TouchListener.h"

using namespace engine;

namespace {

const char* const kTag = "ui";
constexpr float kHalfScale = 1.3334f;

// A missing frame is logged and gives null; callers keep the null, and later code tests for it.
Sprite* makePiece(const char* frameName) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (!sprite) logError(kTag, std::string("loading mask: no frame '") + frameName + "'; shown without it");
    return sprite;
}

}  // namespace

LoadingMask* LoadingMask::_single = nullptr;

LoadingMask* LoadingMask::create() {
    auto* mask = new (std::nothrow) LoadingMask;
    return engine::finishCreate(mask, mask && mask->init());
}

LoadingMask::~LoadingMask() {
    if (_single == this) _single = nullptr;
}

void LoadingMask::popLoading() {
    if (_single) _single->popUp();
}
void LoadingMask::hideLoading() {
    if (_single) _single->hideDown();
}
// With no current mask the follow-up is dropped, not run, so a caller must not count on it being
// called.
void LoadingMask::closeMask(const std::function<void()>& followUp) {
    if (_single) _single->closeDown(followUp);
}
void LoadingMask::openMask() {
    if (_single) _single->openUp();
}

bool LoadingMask::init() {
    if (!initWithColor(Color4B(0, 0, 0, 0))) return false;
    _listener = listenTouches(this, true, [this](Touch* t, Event* e) { return onTouchBegan(t, e); });

    loadUiAtlas(kAtlas, kAtlasTexture);
    // The latest mask to be initialised takes over, even while an older one is still on stage.
    _single = this;

    if ((_roller = makePiece("game_loading_roller.png"))) {
        _roller->setPosition(320.f, 320.f);
        _roller->setVisible(false);
        addChild(_roller, 3);
        // Half a turn per second, so a full turn takes 2 s. The spin is started once here and
        // needs no restart; the operations only show or hide the roller.
        _roller->runAction(RepeatForever::create(RotateBy::create(1.0f, 180.f)));
    }
    if ((_top = makePiece("game_loading_top.png"))) {
        _top->setScale(kHalfScale);
        _top->setPosition(topPosition(false));
        addChild(_top, 2);
    }
    if ((_bottom = makePiece("game_loading_bottom.png"))) {
        _bottom->setPosition(bottomPosition(false));
        _bottom->setScale(kHalfScale);
        addChild(_bottom, 1);
    }
    setBlocking(false);
    setVisible(false);
    return true;
}

// With a visible height of 960, the top half's centre moves between 1312 when open and 608 when
// closed.
Vec2 LoadingMask::topPosition(bool closed) const {
    float h = Director::getInstance()->getVisibleSize().height;
    return Vec2(320.f, closed ? h - 352.f : h + 352.f);
}

Vec2 LoadingMask::bottomPosition(bool closed) const { return Vec2(320.f, closed ? 332.f : -332.f); }

void LoadingMask::setBlocking(bool on) {
    if (_listener) _listener->setEnabled(on);
}

// Each half is first put at the opposite end, wherever it was, so a slide covers the full distance
// in the same time even if it interrupts another.
void LoadingMask::slideHalves(bool toClosed) {
    if (_top) {
        _top->stopAllActions();
        _top->setPosition(topPosition(!toClosed));
        _top->runAction(EaseSineOut::create(MoveTo::create(kCurtainSlide, topPosition(toClosed))));
    }
    if (_bottom) {
        _bottom->stopAllActions();
        _bottom->setPosition(bottomPosition(!toClosed));
        _bottom->runAction(EaseSineOut::create(MoveTo::create(kCurtainSlide, bottomPosition(toClosed))));
    }
}

void LoadingMask::popUp() {
    setBlocking(true);
    // Cancels the end of an unfinished hideDown, which would otherwise unblock touches and hide
    // the layer in the middle of loading.
    stopAllActions();
    setVisible(true);
    // The delay keeps short waits from flickering. If hideDown comes 0.2 s after popUp on a clear
    // mask, the darkening never starts, and touches are freed 0.2 s later, at 0.4 s.
    runAction(Sequence::create(DelayTime::create(kLoadingDelay), FadeTo::create(kLoadingFade, kLoadingOpacity),
                               CallFunc::create([this] {
                                   if (_roller) _roller->setVisible(true);
                               }),
                               nullptr));
}

void LoadingMask::hideDown() {
    stopAllActions();
    if (_roller) _roller->setVisible(false);
    // Touches are released only once the fade is over, and Hide comes last so that the fade can be
    // seen.
    runAction(Sequence::create(FadeTo::create(kLoadingFade, 0), CallFunc::create([this] { setBlocking(false); }),
                               Hide::create(), nullptr));
}

void LoadingMask::closeDown(const std::function<void()>& followUp) {
    setBlocking(true);
    stopAllActions();
    setVisible(true);
    // The caller's function is held by reference and may be gone when the callback fires 0.4 s
    // later, so a copy is kept. Another operation started before then cancels the sequence, and
    // the follow-up with it.
    std::function<void()> then = followUp;
    runAction(Sequence::create(FadeTo::create(kCurtainFade, 255), CallFunc::create([then] {
                                   if (then) then();
                               }),
                               nullptr));
    // The slide takes 0.2 s and the fade 0.4 s, so the halves have met before the follow-up runs.
    slideHalves(true);
}

void LoadingMask::openUp() {
    setBlocking(true);
    slideHalves(false);
    // Stops the layer's own actions only; the slides just started run on the half sprites and go
    // on.
    stopAllActions();
    // Forces full black, so the opening looks the same on a mask that was never closed, such as
    // one just made for a new scene.
    setOpacity(255);
    setVisible(true);
    if (_roller) _roller->setVisible(false);
    runAction(Sequence::create(FadeTo::create(kCurtainFade, 0), CallFunc::create([this] { setBlocking(false); }),
                               Hide::create(), nullptr));
}

// Claims each touch that arrives while the listener is enabled; whether touches are blocked is
// decided by setBlocking alone.
bool LoadingMask::onTouchBegan(Touch*, Event*) { return true; }

void LoadingMask::onExit() {
    if (_single == this) _single = nullptr;
    if (_listener) {
        getEventDispatcher()->removeEventListener(_listener.get());
        // From here on setBlocking does nothing and isBlockingTouches answers false.
        _listener.reset();
    }
    LayerColor::onExit();
}
