/*
 * Keeps a sprite blinking through two methods that start each other: delayShark schedules one
 * sharkOnce, whose action sequence ends by calling delayShark.
 */
#include "battle/LightShark.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Random.h"

LightShark* LightShark::create() {
    auto* light = new (std::nothrow) LightShark;
    return engine::finishCreate(light, light && light->init());
}

bool LightShark::init() {
    if (!engine::Sprite::init()) return false;
    setOpacity(0);
    delayShark();
    return true;
}

void LightShark::sharkOnce(float) {
    // The next wait is drawn only after the fade-out, so even a wait of 0 can't overlap two
    // flashes.
    runAction(engine::Sequence::create(engine::FadeTo::create(kFadeSeconds, 255),
                                       engine::FadeTo::create(kFadeSeconds, 0),
                                       engine::CallFunc::create([this] { delayShark(); })));
}

void LightShark::delayShark() {
    scheduleOnce(schedule_selector(LightShark::sharkOnce),
                 static_cast<float>(engine::Random::randomInt(0, kLongestWait)));
}
