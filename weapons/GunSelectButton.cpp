/*
 * Runs one weapon slot: it holds a gun, selects it and shows its readiness and heat. setWeapon
 * binds the gun, hangs the icon and overheat mask on the shared holder node and starts
 * progressStep; changeSelect moves the selection, and doSelect hands the gun to the running
 * controller. The frames and the current selection are static, so resetFrames has to run before
 * the first button is made. A gun can go before its button, so later uses of it pass through
 * liveGun.
 */
#include "weapons/GunSelectButton.h"

#include <algorithm>
#include <new>

#include "app/SoundFunctions.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/GUN.h"
#include "weapons/WeaponController.h"

using namespace engine;

namespace {

const Vec2 kIconPlace(70.f, 34.f);
const Vec2 kReadyPlace(129.f, 4.f);
const Vec2 kHeatPlace(140.f, 3.f);
const Vec2 kMarkPlace(72.f, 34.f);
constexpr float kBarRotation = -90.f;  // the bars fill upwards
constexpr float kIconScale = 0.4f;
constexpr float kSelectedScale = 0.5f;

// The new frame is retained before the old one is released, since both may be the same object and
// could otherwise be freed in between. A missing frame leaves the slot null.
void keepFrame(SpriteFrame*& slot, const char* name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (frame) frame->retain();
    if (slot) slot->release();
    slot = frame;
}

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

}  // namespace

SpriteFrame* GunSelectButton::_frame_normal = nullptr;
SpriteFrame* GunSelectButton::_frame_selected = nullptr;
GunSelectButton* GunSelectButton::_lastSelected = nullptr;
bool GunSelectButton::_have_selected = false;
const char* const GunSelectButton::_select_effects[2] = {"sfx_weapon_select_0", "sfx_weapon_select_1"};
Node* GunSelectButton::_weapon_holder = nullptr;

GunSelectButton* GunSelectButton::create(const std::string& frameName) {
    auto* button = new (std::nothrow) GunSelectButton;
    if (!button) return nullptr;
    button->init(frameName);
    button->autorelease();
    return button;
}

// The static pointer must not outlive its button, or the next changeSelect would call doDisselect
// on freed memory.
GunSelectButton::~GunSelectButton() {
    if (_lastSelected == this) _lastSelected = nullptr;
}

void GunSelectButton::resetFrames() {
    keepFrame(_frame_normal, "gameplay_weapon_view_2.png");
    keepFrame(_frame_selected, "gameplay_weapon_view_0.png");
    _lastSelected = nullptr;
    _have_selected = false;
}

bool GunSelectButton::init(const std::string& frameName) {
    if (!_frame_normal || !initLooks(_frame_normal, _frame_normal, _frame_normal)) return false;
    _gunIcon = Sprite::createWithSpriteFrameName(frameName);
    if (_gunIcon) {
        _gunIcon->setPosition(kIconPlace);
        addChild(_gunIcon);
    }
    _readyBar = addBar("gameplay_ui_weapon_ready_1.png", kReadyPlace);
    _heatBar = addBar("gameplay_ui_weapon_hot_1.png", kHeatPlace);
    setPressedCallBack([this] { buttonCopyFun(); });
    return true;
}

// An empty bar standing upright at place; null without its frame.
ProgressView* GunSelectButton::addBar(const char* frameName, const Vec2& place) {
    ProgressView* bar = ProgressView::create(frameName);
    if (!bar) return nullptr;
    bar->setPosition(place);
    bar->setRotation(kBarRotation);
    bar->setProgress(0);
    addChild(bar);
    return bar;
}

// The overheat mask goes with the HUD, so the gun forgets it.
void GunSelectButton::onExit() {
    if (_lastSelected == this) _lastSelected = nullptr;
    // Another button may have given the gun its own mask since, and that one has to stay.
    if (GUN* gun = liveGun())
        if (gun->hotMark == _hotMask) gun->hotMark = nullptr;
    ClickButton::onExit();
}

// The raw pointer is handed out only while the cell taken in setWeapon still reads true, so
// callers must expect null.
GUN* GunSelectButton::liveGun() const { return _gunCell && *_gunCell ? _gun : nullptr; }

void GunSelectButton::setWeapon(GUN* gun) {
    if (!gun) return;
    if (_gunIcon) _gunIcon->removeFromParentAndCleanup(true);
    _gunIcon = nullptr;
    _gun = gun;
    _gunCell = gun->getLifeCell();
    _empty = false;

    _gunIcon = Sprite::create(gun->iconPath);
    // An empty sprite stands in for missing art, so the lines below can use the icon unchecked.
    if (!_gunIcon) _gunIcon = Sprite::create();
    // The icon hangs on _weapon_holder, not on the button, so it copies the button's position,
    // which has to be set before this call.
    _gunIcon->setPosition(getPositionX() - 2.f, getPositionY());
    _gunIcon->setScale(kIconScale);
    if (_weapon_holder) _weapon_holder->addChild(_gunIcon, 5);

    if (Sprite* mask = Sprite::createWithSpriteFrameName("gameplay_over_hot_mask.png")) {
        if (Sprite* mark = Sprite::createWithSpriteFrameName("gameplay_over_hot_mark.png")) {
            mark->setPosition(kMarkPlace);
            mask->addChild(mark);
        }
        mask->setPosition(getPosition());
        // A gun may arrive already overheated, and its mask then shows at once.
        mask->setVisible(!gun->usable);
        gun->hotMark = mask;
        _hotMask = mask;
        if (_weapon_holder) _weapon_holder->addChild(mask, 6);
        mask->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.4f, 128), FadeTo::create(0.4f, 255),
                                                               FadeTo::create(0.4f, 64), FadeTo::create(0.4f, 255))));
    }

    // The first button to get a gun after resetFrames selects itself; later ones start unselected.
    if (!_have_selected) {
        doSelect();
    } else if (_lastSelected != this) {
        doDisselect();
    }
    schedule(schedule_selector(GunSelectButton::progressStep));
}

// Asking for a selected or empty slot changes nothing and plays no sound. The old button is
// deselected first because doSelect overwrites _lastSelected.
void GunSelectButton::changeSelect() {
    if (_selected || _empty) return;
    if (_lastSelected) _lastSelected->doDisselect();
    doSelect();
    PLAY_EFFECT(_select_effects[Random::randomInt(0, 1)]);
}

// True means the gun is alive and not overheated, even if this slot was selected already. The wait
// is set before the switch, so the gun becomes current with it in place.
bool GunSelectButton::changeSelectByCold() {
    GUN* gun = liveGun();
    if (!gun || !gun->usable) return false;
    gun->autoSwitchByHot();
    changeSelect();
    return true;
}

void GunSelectButton::doSelect() {
    if (WeaponController* controller = WeaponController::_running_controller)
        if (GUN* gun = liveGun()) controller->switchWeapon(gun);
    if (_frame_selected) setFrameNormal(_frame_selected);
    _selected = true;
    _lastSelected = this;
    _have_selected = true;
    if (!_gunIcon) return;
    // The two loops below never end by themselves; without this stop each selection would add
    // another pair.
    _gunIcon->stopAllActions();
    _gunIcon->runAction(ScaleTo::create(0.2f, kSelectedScale));
    _gunIcon->runAction(RepeatForever::create(Sequence::create(
        EaseSineOut::create(RotateTo3D::create(1.6f, Vec3(0, 6, 0))),
        EaseSineIn::create(RotateTo3D::create(1.6f, Vec3(0, 0, 0))),
        EaseSineOut::create(RotateTo3D::create(1.6f, Vec3(0, -6, 0))),
        EaseSineIn::create(RotateTo3D::create(1.6f, Vec3(0, 0, 0))))));
    _gunIcon->runAction(RepeatForever::create(Sequence::create(
        EaseSineOut::create(RotateTo::create(3.2f, -4.f)), EaseSineIn::create(RotateTo::create(3.2f, 0.f)),
        EaseSineOut::create(RotateTo::create(3.2f, 4.f)), EaseSineIn::create(RotateTo::create(3.2f, 0.f)))));
}

void GunSelectButton::doDisselect() {
    _selected = false;
    if (_frame_normal) setFrameNormal(_frame_normal);
    if (!_gunIcon) return;
    _gunIcon->stopAllActions();
    _gunIcon->runAction(ScaleTo::create(0.2f, kIconScale));
    _gunIcon->runAction(RotateTo3D::create(0.2f, Vec3(0, 0, 0)));
}

void GunSelectButton::progressStep(float) {
    GUN* gun = liveGun();
    if (_empty || !gun) return;
    // An idle gun's progress grows past 1: interval 0.1 and due 0.5 s ago gives 6, which shows as
    // a full bar.
    if (_readyBar) showOnBar(_readyBar, clamp01(gun->getBulletProgress()));
    if (_heatBar) showOnBar(_heatBar, clamp01(gun->getCoolingProgress()));
}

void GunSelectButton::showOnBar(ProgressView* bar, float fraction) {
    // setProgress clamps the same way; NaN never equals and goes on to it.
    if (bar->getProgress() == std::clamp(fraction, 0.f, 1.f) && !bar->isRolling()) return;
    bar->setProgress(fraction);
}

void GunSelectButton::resetCoolingTime() {
    if (GUN* gun = liveGun()) gun->resetFireTime();
}

void GunSelectButton::copyViewType(ClickButton* target) {
    if (!target || target == this) return;
    target->removeAllChildrenWithCleanup(true);
    target->setFrameNormal(getFrameNormal());
    target->setFramePressed(getFrameNormal());
    target->setFrameLocked(getFrameNormal());
    copyViewPosition(target);
    if (_readyBar) {
        // The copy's bar is a plain sprite of the frame, so it does not follow the gun; the heat
        // bar is left out.
        Sprite* bar = Sprite::createWithSpriteFrame(_readyBar->getSpriteFrame());
        bar->setPosition(kReadyPlace);
        bar->setRotation(kBarRotation);
        target->addChild(bar);
    }
    // Here the icon becomes a child of the target, so it takes the fixed place inside the button,
    // not the button's own position.
    if (!_empty && _gunIcon && _gunIcon->getSpriteFrame()) {
        Sprite* icon = Sprite::createWithSpriteFrame(_gunIcon->getSpriteFrame());
        icon->setPosition(kIconPlace);
        icon->setScale(kIconScale);
        target->addChild(icon);
    }
}
