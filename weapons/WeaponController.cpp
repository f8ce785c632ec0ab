/*
 * Follows the fingers on the play field and turns them into the aim shared by the guns and a
 * per-frame step of the current gun. A touch that begins becomes the aiming one, sets the aim in
 * GUN, turns the aiming node and schedules motionStep; its moves refresh the aim and its end
 * unschedules the step. The touch list, the aiming touch and the firing flag belong together, so
 * stopFiring resets all three. setPerson has to come before create, which reads the name once, and
 * active has to run before touches are heard.
 */
#include "weapons/WeaponController.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/SpriteFrameCache.h"
#include "ui/TouchListener.h"
#include "weapons/CrazyLaser.h"
#include "weapons/GUN.h"

namespace {
constexpr float kPi = 3.14159265358979f;
}

WeaponController* WeaponController::_running_controller = nullptr;
std::string WeaponController::_person;

WeaponController* WeaponController::create() {
    auto* controller = new (std::nothrow) WeaponController;
    return engine::finishCreate(controller, controller && controller->init());
}

WeaponController::~WeaponController() {
    if (_running_controller == this) _running_controller = nullptr;
}

bool WeaponController::init() {
    if (!engine::Node::init()) return false;
    GUN::aimPoint = engine::Vec2(-100, -100);
    _aimNode = engine::Node::create();
    addChild(_aimNode);
    _bodyFrame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(_person);
    // A missing frame still gives an empty sprite, because later code uses _body without a null
    // check.
    _body = _bodyFrame ? engine::Sprite::createWithSpriteFrame(_bodyFrame.get()) : engine::Sprite::create();
    _aimNode->addChild(_body, kBodyZ);
    _body->setPositionY(kBodyY);
    _running_controller = this;
    CrazyLaser::preloadLaser();
    return true;
}

void WeaponController::onExit() {
    dropListener();
    if (_running_controller == this) _running_controller = nullptr;
    engine::Node::onExit();
}

// --- guns ------------------------------------------------------------------------

void WeaponController::pushWeapon(GUN* gun) {
    if (!gun) return;
    _aimNode->addChild(gun, kGunZ);
    gun->bodyNode = _body;
    if (!_currentGun)
        switchWeapon(gun);
    else
        gun->setVisible(false);
}

void WeaponController::switchWeapon(GUN* gun) {
    if (!gun) return;
    if (_currentGun) _currentGun->setVisible(false);
    _currentGun = gun;
    gun->setVisible(true);
    gun->openFire();
}

void WeaponController::motionStep(float dt) {
    if (_currentGun) _currentGun->motionStep(dt);
}

// --- touch handling on and off ------------------------------------------------------

void WeaponController::dropListener() {
    if (_listener) getEventDispatcher()->removeEventListener(_listener.get());
    _listener.reset();
}

void WeaponController::installListener() {
    dropListener();
    _listener = listenTouches(this, true, this);
}

void WeaponController::stopFiring() {
    _touches.clear();
    _currentTouch.reset();
    _firing = false;
    unschedule(schedule_selector(WeaponController::motionStep));
}

void WeaponController::active() {
    installListener();
    _aimNode->setRotation(0);
    _body->setRotation(0);
    stopFiring();
}

void WeaponController::deactive() {
    if (_listener) getEventDispatcher()->removeEventListener(_listener.get());
    stopFiring();
}

void WeaponController::removeTouch() {
    deactive();
    _listener.reset();
}

void WeaponController::blockTouch() {
    removeTouch();
    installListener();
}

// --- aiming ----------------------------------------------------------------------------

void WeaponController::aimAt(engine::Touch* touch) {
    GUN::aimPoint = touch->getLocation();
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    // A finger on the pivot has no bearing: the aim stays.
    if (p.x == 0 && p.y == 0) return;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    // The bearing is 0 straight up and grows clockwise. atan covers only -90 to 90, so the
    // quadrant is restored below: (-100, 100) gives -45, then 315, then -45 again after the wrap;
    // (100, -100) gives -45, then 135, which is clamped to 60. With y at 0 the division gives an
    // infinity, which atan turns into 90 or -90.
    float a = std::atan(p.x / p.y) * 180.f / kPi;
    if (p.y < 0)
        a += 180;
    else if (p.x < 0)
        a += 360;
    if (a > 180) a -= 360;
    GUN::_targetRotation = std::max(-kMaxAim, std::min(kMaxAim, a));
}

void WeaponController::turnToAim() {
    _aimNode->setRotation(GUN::_targetRotation);
    // The body is a child of the aiming node, so the opposite turn cancels the node's and keeps it
    // upright.
    _body->setRotation(-GUN::_targetRotation);
}

void WeaponController::removeFirst(engine::Touch* touch) {
    auto it = std::find_if(_touches.begin(), _touches.end(), [touch](const auto& t) { return t.get() == touch; });
    if (it != _touches.end()) _touches.erase(it);
}

bool WeaponController::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (touch->getLocation().y < kBottomBand) return false;
    _currentTouch = touch;
    _touches.emplace_back(touch);
    aimAt(touch);
    // Removed first so that a second finger landing while the first is held leaves a single
    // registration.
    unschedule(schedule_selector(WeaponController::motionStep));
    schedule(schedule_selector(WeaponController::motionStep));
    // A further finger landing during fire only moves the aim; the gun is opened, and stepped once
    // at once, only when firing starts.
    if (!_firing) {
        if (_currentGun) {
            _currentGun->openFire();
            motionStep(0);
        }
        _firing = true;
    }
    turnToAim();
    return true;
}

void WeaponController::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // onTouchEnded takes the lifted finger out of the list but leaves _currentTouch on it, so the
    // last entry no longer matches. The kept reference also stops a new touch from reusing that
    // address and passing for the old one.
    if (_touches.empty() || _touches.back() != _currentTouch.get()) {
        // The aiming finger has gone: this one takes over.
        removeFirst(touch);
        // Within the bottom band the finger is refused and treated as lifted; a later move above
        // the band can take over again.
        if (!onTouchBegan(touch, event)) onTouchEnded(touch, event);
        return;
    }
    if (touch != _currentTouch.get()) return;
    aimAt(touch);
    turnToAim();
}

void WeaponController::onTouchEnded(engine::Touch* touch, engine::Event*) {
    removeFirst(touch);
    if (touch == _currentTouch.get()) {
        _firing = false;
        unschedule(schedule_selector(WeaponController::motionStep));
    }
}

void WeaponController::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

// --- looks --------------------------------------------------------------------------------

void WeaponController::viewFullCrity() {
    engine::Sprite* flash =
        _bodyFrame ? engine::Sprite::createWithSpriteFrame(_bodyFrame.get()) : engine::Sprite::create();
    if (!flash) return;
    const engine::Size size = _body->getContentSize();
    flash->setPosition(size.width / 2, size.height / 2);
    _body->addChild(flash);
    // The fade is done at 0.4 s but the growth lasts 0.48 s, and the flash is removed only after
    // the longer one.
    flash->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::EaseSineIn::create(engine::ScaleTo::create(0.48f, 4.8f)),
                              engine::EaseSineIn::create(engine::FadeTo::create(0.4f, 0))),
        engine::RemoveSelf::create()));
}

void WeaponController::bodyNormal() {
    _body->stopAllActions();
    _body->setPosition(0, kBodyY);
    engine::RefPtr<engine::SpriteFrame> frame = _bodyFrame;
    engine::Sprite* body = _body;
    // The body shrinks to half, then snaps back to its standard frame, anchor, place and size. The
    // captured reference keeps the frame alive until then.
    _body->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 0.5f), engine::CallFunc::create([body, frame] {
        if (frame) body->setSpriteFrame(frame.get());
        body->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        body->setPosition(0, kBodyY);
        body->setScale(1);
    })));
}
