/*
 * Two steps keep the loop going by calling each other: playOnce shows the sprite and ends its
 * animation with delayPlay, which hides it and schedules playOnce after the next random pause.
 */
#include "battle/AnimationLooper.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Random.h"

AnimationLooper* AnimationLooper::create() {
    auto* looper = new (std::nothrow) AnimationLooper;
    return engine::finishCreate(looper, looper && looper->init());
}

bool AnimationLooper::init() { return engine::Sprite::init(); }

void AnimationLooper::playOnce(float) {
    engine::Animate* play = _animation ? engine::Animate::create(_animation.get()) : nullptr;
    // Without an animation nothing further is scheduled, so the loop ends here.
    if (!play) return;
    setVisible(true);
    runAction(engine::Sequence::create(play, engine::CallFunc::create([this] { delayPlay(); })));
}

void AnimationLooper::delayPlay() {
    setVisible(false);
    scheduleOnce(schedule_selector(AnimationLooper::playOnce),
                 static_cast<float>(engine::Random::randomInt(0, kLongestPause)));
}
