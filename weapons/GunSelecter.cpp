/*
 * Lays out the gun slots on the board and turns touches and HUD calls into gun selection. A touch
 * goes through nearest to a button, while selectNext and selectColdOne walk _buttons in the order
 * pushWeapon filled it; the button then makes the switch itself. The board keeps no selection of
 * its own and reads the program-wide mark in GunSelectButton when it needs the current one.
 * Locking, unlocking and pausing pass to the running weapon controller and do nothing while there
 * is none.
 */
#include "weapons/GunSelecter.h"

#include <new>
#include <string>

#include "engine/SpriteFrameCache.h"
#include "ui/GuideUI.h"
#include "ui/TouchListener.h"
#include "weapons/GUN.h"
#include "weapons/GunSelectButton.h"
#include "weapons/WeaponController.h"

using namespace engine;

namespace {

constexpr float kFirstX = 170.f;
constexpr float kSlotStep = 150.f;
constexpr float kSlotY = 38.f;
constexpr float kRightReach = 75.f;

}  // namespace

GunSelecter* GunSelecter::create() {
    auto* board = new (std::nothrow) GunSelecter;
    return finishCreate(board, board && board->init());
}

bool GunSelecter::init() {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("gameplay_bottom_board.png");
    if (!frame || !initWithSpriteFrame(frame)) return false;
    GunSelectButton::resetFrames();
    for (int slot = 0; slot < 3; ++slot) {
        if (Sprite* mark = Sprite::createWithSpriteFrameName("gameplay_ui_weapon_lock.png")) {
            mark->setPosition(kFirstX + kSlotStep * slot, kSlotY);
            addChild(mark);
            _lockMarks.push_back(mark);
        }
    }
    _listener = listenTouches(this, true, this);
    return true;
}

void GunSelecter::onExit() {
    if (_listener) getEventDispatcher()->removeEventListener(_listener.get());
    _tracked = nullptr;
    Sprite::onExit();
}

void GunSelecter::pushWeapon(GUN* gun, int slot) {
    GunSelectButton* button = GunSelectButton::create("gameplay_ui_weapon_0.png");
    if (!button) return;
    button->setPosition(kFirstX + kSlotStep * slot, kSlotY);
    addChild(button);
    GuideUI::pushButtonByKey("battle_weapon_" + std::to_string(slot), button);
    // The last call sets the limit, not the furthest slot, so guns must be pushed in rising slot
    // order for the touch area to cover them all: slot 1 gives 170 + 75 + 150 = 395, slot 2 gives
    // 545.
    _rightLimit = kFirstX + kRightReach + kSlotStep * slot;
    button->setWeapon(gun);
    _buttons.push_back(button);
}

void GunSelecter::reSelect() {
    if (!_buttons.empty()) _buttons.front()->changeSelect();
}

void GunSelecter::selectNext() {
    // Forget a finger still on the board, or its first move would override the choice made here.
    _tracked = nullptr;
    if (_buttons.empty()) return;
    for (size_t i = 0; i < _buttons.size(); ++i) {
        if (_buttons[i] == GunSelectButton::_lastSelected) {
            // Wraps round: with three buttons, index 2 is followed by index 0.
            _buttons[i + 1 < _buttons.size() ? i + 1 : 0]->changeSelect();
            return;
        }
    }
    _buttons.front()->changeSelect();
}

bool GunSelecter::selectColdOne() {
    _tracked = nullptr;
    WeaponController* controller = WeaponController::_running_controller;
    // A controller that forbids automatic changes ends the search before a button is asked; having
    // no controller does not.
    if (controller && !controller->autoChangeAble()) return false;
    for (GunSelectButton* button : _buttons)
        if (button->changeSelectByCold()) return true;
    return false;
}

void GunSelecter::lockWeapon() {
    if (WeaponController* controller = WeaponController::_running_controller) controller->deactive();
}

void GunSelecter::unlockWeapon() {
    if (WeaponController* controller = WeaponController::_running_controller) controller->active();
}

void GunSelecter::pauseWeapon() {
    if (WeaponController* controller = WeaponController::_running_controller) controller->blockTouch();
}

void GunSelecter::resetWeapon() {
    for (GunSelectButton* button : _buttons) button->resetCoolingTime();
}

GunSelectButton* GunSelecter::nearest(const Vec2& point) const {
    GunSelectButton* best = nullptr;
    float bestDistance = 0.f;
    for (GunSelectButton* button : _buttons) {
        const float d = button->getPosition().distance(point);
        if (!best || d < bestDistance) {
            best = button;
            bestDistance = d;
        }
    }
    return best;
}

bool GunSelecter::onTouchBegan(Touch* touch, Event*) {
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    // The test for an empty list also guarantees that nearest finds a button on the next line.
    if (at.x < kLeftEdge || at.x > _rightLimit || at.y > kTopEdge || _buttons.empty()) return false;
    nearest(at)->changeSelect();
    _tracked = touch;
    return true;
}

void GunSelecter::onTouchMoved(Touch* touch, Event*) {
    if (touch != _tracked || _buttons.empty()) return;
    _tracked = nullptr;
    nearest(convertToNodeSpace(touch->getLocation()))->changeSelect();
}

// The touch is over: forget it, so a later touch is never taken for it.
void GunSelecter::onTouchEnded(Touch* touch, Event*) {
    if (touch == _tracked) _tracked = nullptr;
}

void GunSelecter::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }
