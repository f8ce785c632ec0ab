/*
 * Gives a figure a random look and tilt, then moves it at a constant velocity worked out once per
 * walk. update() only adds that velocity and counts time, so arrival is judged by the timer, not
 * by position. placeIn() should follow create(): until then the area is a single point at the
 * parent's origin.
 */
#include "battle/RunningNpc.h"

#include <cmath>
#include <string>

#include "engine/Random.h"

RunningNpc* RunningNpc::create() {
    auto* npc = new (std::nothrow) RunningNpc;
    return engine::finishCreate(npc, npc && npc->init());
}

bool RunningNpc::init() {
    engine::SpriteFrame* shadow = engine::Sprite::findFrame("base_npc_shadow.png");
    // Without the shadow frame the figure still comes up, on a blank sprite.
    if (!(shadow ? initWithSpriteFrame(shadow) : engine::Sprite::init())) return false;
    const std::string look = "base_npc_type_" + std::to_string(engine::Random::randomInt(0, 9)) + ".png";
    figure = engine::Sprite::createWithSpriteFrameName(look);
    if (figure) {
        figure->setAnchorPoint(engine::Vec2(0.5f, 0));
        figure->setPosition(35, 17);
        figure->setRotation(static_cast<float>(engine::Random::randomInt(-8, 8)));
        addChild(figure);
    }
    swaySpeed = kSwaySpeed;
    scheduleUpdate();
    return true;
}

void RunningNpc::placeIn(float cornerX, float cornerY, int sizeX, int sizeY) {
    homeX = cornerX;
    homeY = cornerY;
    rangeX = sizeX;
    rangeY = sizeY;
    setPosition(homeX + static_cast<float>(engine::Random::randomInt(0, rangeX)),
                homeY + static_cast<float>(engine::Random::randomInt(0, rangeY)));
    walkToNewTarget();
}

void RunningNpc::walkToNewTarget() {
    const float dx = homeX + static_cast<float>(engine::Random::randomInt(0, rangeX)) - getPositionX();
    const float dy = homeY + static_cast<float>(engine::Random::randomInt(0, rangeY)) - getPositionY();
    walkTimer = 0;
    // An offset of (300, 400) is 500 px: 3.125 s at velocity (96, 128).
    walkDuration = std::sqrt(dx * dx + dy * dy) / kWalkSpeed;
    if (walkDuration > 0) {
        velocityX = dx / walkDuration;
        velocityY = dy / walkDuration;
    } else {
        velocityX = velocityY = 0;
    }
}

void RunningNpc::update(float) {
    const float t = LogicTimer::currentPassS;
    setPosition(getPositionX() + velocityX * t, getPositionY() + velocityY * t);
    walkTimer += t;
    if (walkTimer > walkDuration) {
        velocityX = velocityY = 0;
        // The timer stays past the duration while standing, so this draw repeats every frame until
        // a walk starts.
        if (engine::Random::randomInt(0, kStandOdds) == 0) walkToNewTarget();
    }
    if (getParent()) getParent()->reorderChild(this, kDepthTop - static_cast<int>(getPositionY()));
    if (figure) {
        // The side sets the direction; merely flipping the sign would make a start at 8 degrees
        // jitter beyond the limit instead of swinging back.
        if (figure->getRotation() > kSwayLimit)
            swaySpeed = -kSwaySpeed;
        else if (figure->getRotation() < -kSwayLimit)
            swaySpeed = kSwaySpeed;
        figure->setRotation(figure->getRotation() + swaySpeed * t);
    }
}
