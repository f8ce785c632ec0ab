/*
 * Stores the shot's geometry, lets initShot build it and then hands it motionStep as its step, so
 * a shot whose initShot fails gets no step.
 */
#include "bosses/FallingShot.h"

namespace {
constexpr float kHalfWidth = 24;
}

bool FallingShot::initFalling(int enemyId_, engine::SpriteFrame* frame, float hp_, float damage_, float bodyHeight_,
                              float boxBottom_, float boxTop_) {
    fallSpeed = 600;
    bodyHeight = bodyHeight_;
    boxBottom = boxBottom_;
    boxTop = boxTop_;
    if (!initShot(enemyId_, frame, hp_, damage_)) return false;
    bodySprite->setPosition(0, bodyHeight);
    stepFunc = static_cast<StepFunc>(&FallingShot::motionStep);
    return true;
}

bool FallingShot::fallStep(float dt) {
    fallTo(dt, fallSpeed, 0);
    // Read after fallTo, so the landing frame itself already returns false.
    return isActive;
}

bool FallingShot::checkBullethit(const engine::Vec2& point) {
    return boxHit(point, kHalfWidth, boxTop, boxBottom);
}
