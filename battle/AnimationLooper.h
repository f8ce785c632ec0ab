#pragma once
// A map sprite that plays a frame animation once, hides, and after a whole
// number of seconds from 0 to 8 shows itself and plays it again (the
// factory's chimney smoke). The map builder sets its picture, place and
// animation, hides it and schedules the first play. Main thread only.

#include "engine/Animation.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class AnimationLooper : public engine::Sprite {
public:
    static constexpr int kLongestPause = 8;  // s

    static AnimationLooper* create();

    bool init() override;
    // Kept for as long as the looper lives (the animation cache may be
    // emptied first).
    void setAnimation(engine::Animation* animation) { _animation = animation; }
    engine::Animation* getAnimation() const { return _animation.get(); }
    // Schedules the first play after a drawn pause.
    void startLooping() { delayPlay(); }

    // Shows the sprite and plays the animation once, then delayPlay. Without
    // an animation the looper stays hidden.
    void playOnce(float dt);
    // Hides the sprite and schedules the next play.
    void delayPlay();

protected:
    AnimationLooper() = default;

private:
    engine::RefPtr<engine::Animation> _animation;
};
