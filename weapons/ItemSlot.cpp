/*
 * Runs a battle item slot from the touch to the end of its cool-down. setItemId loads the count
 * and picks the first look; onTouchBegan takes one item, runs the effect and sets _remaining,
 * which coolingStep counts down until startGlow shows the slot as ready again. A positive
 * _remaining or a count of zero blocks a use. Play goes through the slot's own listener, while the
 * pressed callback of ClickButton leads to guideUse for the tutorial.
 */
#include "weapons/ItemSlot.h"

#include <new>

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "ui/NumberedFrames.h"
#include "ui/TouchListener.h"
#include "weapons/SlotEmptyCall.h"

using namespace engine;

namespace {

const char* const kBackFrame = "gameplay_ui_slot_back.png";
const char* const kBadgeFrame = "gameplay_ui_slot_number.png";
const Color3B kCountTint(234, 195, 66);
const Vec2 kIconPlace(40.f, 40.f);
const Vec2 kBadgePlace(69.f, 58.f);
const Vec2 kDigitPlace(16.5f, 17.f);

// Caps the display alone: a count of 120 shows as 99, and _count keeps the 120.
int shown(int count) { return count > ItemSlot::kShownMax ? ItemSlot::kShownMax : count; }

}  // namespace

ItemSlot* ItemSlot::create() {
    auto* slot = new (std::nothrow) ItemSlot;
    return finishCreate(slot, slot && slot->init());
}

bool ItemSlot::init() {
    SpriteFrame* back = SpriteFrameCache::getInstance()->getSpriteFrameByName(kBackFrame);
    if (!back || !initLooks(back, back, back)) return false;

    _cover = ProgressView::create("gameplay_ui_slot_circle.png");
    if (_cover) {
        _cover->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        _cover->setProgress(0);
        addChild(_cover, 2);
    }
    _effect = &SlotEmptyCall;

    Sprite* badge = Sprite::createWithSpriteFrameName(kBadgeFrame);
    if (badge) {
        badge->setPosition(kBadgePlace);
        // Drawn above the cover at z 2, so the count stays readable while the slot is cooling or
        // empty.
        addChild(badge, 3);
        _countView = NumberView::create(digitFrameNames("number_item_"));
        if (_countView) {
            _countView->setPosition(kDigitPlace);
            _countView->setNumberColor(kCountTint);
            _countView->setCharBoard(2);
            _countView->setNumber(kShownMax);
            badge->addChild(_countView);
        }
    }

    _listener = listenTouches(this, true, [this](Touch* t, Event* e) { return onTouchBegan(t, e); });

    setPressedCallBack([this] { guideUse(); });
    setReleasedCallBack(&ClickButton::doNothing);
    return true;
}

void ItemSlot::onExit() {
    if (_listener) getEventDispatcher()->removeEventListener(_listener.get());
    ClickButton::onExit();
}

// The returned pointer stays valid for the whole program, since the table is static. Icon numbers
// do not follow the ids: 1001 uses icon 3 and 1002 uses icon 2.
const ItemSlot::Look* ItemSlot::lookOf(int itemId) {
    static constexpr Look kLooks[] = {
        {1000, "game_item_icon_1.png", "game_item_icon_1_1.png"},  // medical kit
        {1001, "game_item_icon_3.png", "game_item_icon_3_1.png"},  // slow motion
        {1002, "game_item_icon_2.png", "game_item_icon_2_1.png"},  // rescue flyer
        {1003, "game_item_icon_4.png", "game_item_icon_4_1.png"},  // air strike
    };
    for (const Look& look : kLooks)
        if (look.itemId == itemId) return &look;
    return nullptr;
}

void ItemSlot::setIconFrame(const std::string& icon, const std::string& glow) {
    _icon = Sprite::createWithSpriteFrameName(icon);
    if (_icon) {
        _icon->setPosition(kIconPlace);
        addChild(_icon, 0);
    }
    _glow = Sprite::createWithSpriteFrameName(glow);
    if (_glow) {
        _glow->setPosition(kIconPlace);
        addChild(_glow, 1);
    }
}

void ItemSlot::setItemId(int id) {
    _itemId = id;
    _count = UserInfo::getInstance()->getItemNumber(id);
    if (_count < 1) {
        if (_cover) _cover->setProgress(1);
        if (_glow) _glow->setVisible(false);
    } else {
        startGlow();
    }
    showCount();
}

void ItemSlot::setOnSlotOpen(const std::function<void()>& effect) {
    // An empty function is replaced by the default call, so _effect stays callable.
    _effect = effect ? effect : std::function<void()>(&SlotEmptyCall);
}

void ItemSlot::setActive(bool active) {
    if (_listener) _listener->setEnabled(active);
}

bool ItemSlot::onTouchBegan(Touch* touch, Event*) {
    // The slot's position is in its parent's coordinates, so the touch has to be brought into the
    // same space before the two are compared.
    const Vec2 at = _parent ? _parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    const float dx = at.x - getPositionX();
    const float dy = at.y - getPositionY();
    if (dx < -kHalfSide || dx > kHalfSide || dy < -kHalfSide || dy > kHalfSide) return false;
    if (_remaining > 0 || _count <= 0) return true;
    // The profile has the last word: if it refuses the item, the touch is still claimed, but the
    // count, the effect and the cool-down are left alone.
    if (!UserInfo::getInstance()->useItem(_itemId, 1)) return true;

    // The count and the battle record are settled before the effect runs, so an effect that ends
    // the battle finds them up to date.
    --_count;
    showCount();
    BattleRunningData::data.useItem(_itemId);
    // The effect may end the battle and take the slot off the stage; what
    // follows only touches the slot itself, which the scene graph still holds
    // until the frame's pool drain.
    std::function<void()> effect = _effect;
    // Keeps the slot alive until the matching release below, whatever the effect removes. Calling
    // the copy taken above also lets the effect replace _effect without destroying the function
    // that is running.
    retain();
    if (effect) effect();

    _remaining = _coolingTime;
    if (_glow) {
        _glow->stopAllActions();
        _glow->setVisible(false);
    }
    // With the last item gone no step is scheduled, so the cover stays full instead of shrinking
    // to the ready look.
    if (_count > 0) {
        schedule(schedule_selector(ItemSlot::coolingStep));
    } else if (_cover) {
        _cover->setProgress(1);
    }
    release();
    return true;
}

// The cover shows the share of time left: with a cooling time of 10 and 2.5 seconds remaining it
// stands at 0.25. A cooling time of 0 makes the slot ready on the first step. The division is
// guarded because setCoolingTime may lower the time to 0 during a cool-down.
void ItemSlot::coolingStep(float dt) {
    _remaining -= dt;
    if (_remaining > 0) {
        if (_cover) _cover->setProgress(_coolingTime > 0 ? _remaining / _coolingTime : 0.f);
        return;
    }
    startGlow();
    _remaining = -1.f;
    if (_cover) _cover->setProgress(0);
    unschedule(schedule_selector(ItemSlot::coolingStep));
}

void ItemSlot::guideUse() {
    BattleRunningData::data.useItem(_itemId);
    std::function<void()> effect = _effect;
    if (effect) effect();
}

// Makes target look like a ready slot whatever this slot's state: the cover is left out, the glow
// pulses and the digit is a fixed 1. The target's old children go first, so copying again does not
// stack icons on it.
void ItemSlot::copyViewType(ClickButton* target) {
    if (!target || target == this) return;
    target->removeAllChildrenWithCleanup(true);
    target->setFrameNormal(kBackFrame);
    target->setFramePressed(kBackFrame);
    target->setFrameLocked(kBackFrame);
    target->setSpriteFrame(getFrameNormal());
    copyViewPosition(target);
    if (_icon) {
        Sprite* icon = Sprite::createWithSpriteFrame(_icon->getSpriteFrame());
        icon->setPosition(kIconPlace);
        target->addChild(icon, 0);
    }
    if (_glow) {
        Sprite* glow = Sprite::createWithSpriteFrame(_glow->getSpriteFrame());
        glow->setPosition(kIconPlace);
        glow->setOpacity(0);
        pulse(glow);
        target->addChild(glow, 1);
    }
    if (Sprite* badge = Sprite::createWithSpriteFrameName(kBadgeFrame)) {
        badge->setPosition(kBadgePlace);
        target->addChild(badge, 3);
        if (Sprite* digit = Sprite::createWithSpriteFrameName("number_item_1.png")) {
            digit->setPosition(kDigitPlace);
            digit->setColor(kCountTint);
            badge->addChild(digit);
        }
    }
}

void ItemSlot::showCount() {
    if (_countView) _countView->setNumber(shown(_count));
}

void ItemSlot::startGlow() {
    if (!_glow) return;
    _glow->setVisible(true);
    _glow->setOpacity(0);
    // Ends the pulse of an earlier start; otherwise two would change the opacity at the same time.
    _glow->stopAllActions();
    pulse(_glow);
}

// One round takes 0.6 + 0.8 + 0.2 = 1.6 seconds and ends at opacity 0. The callers set the opacity
// to 0 beforehand, so the first round looks like the later ones.
void ItemSlot::pulse(Sprite* glow) {
    glow->runAction(RepeatForever::create(
        Sequence::create(FadeTo::create(0.6f, 255), FadeTo::create(0.8f, 0), DelayTime::create(0.2f))));
}
