/*
 * Builds the weapon switch button from one cached atlas frame and adds the icon to its tutorial
 * copy.
 */
#include "battle/GunSwitchButton.h"

#include <new>

#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {
const char* const kFrame = "gameplay_ui_wp_switch_button_0.png";
const char* const kIcon = "gameplay_ui_wp_switch_button_icon.png";
}  // namespace

GunSwitchButton* GunSwitchButton::create() {
    auto* button = new (std::nothrow) GunSwitchButton;
    return finishCreate(button, button && button->init());
}

bool GunSwitchButton::init() {
    // Without this frame init fails.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(kFrame);
    return frame && ClickButton::init(frame, frame, frame);
}

void GunSwitchButton::copyViewType(ClickButton* target) {
    // Copying onto itself would put an icon on this button.
    if (!target || target == this) return;
    ClickButton::copyViewType(target);
    // If the icon can't be made, the copy keeps only the base look.
    if (Sprite* icon = Sprite::createWithSpriteFrameName(kIcon)) {
        icon->setPosition(48.f, 48.f);
        target->addChild(icon);
    }
}
