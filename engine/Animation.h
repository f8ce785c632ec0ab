#pragma once
// A frame animation: sprite frames, each shown for its delay units times
// the animation's delay per unit, played `loops` times; Animate runs it on
// a sprite.

#include <vector>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"

namespace engine {

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    AnimationFrame* clone() const;
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }
    void setSpriteFrame(SpriteFrame* frame) { _frame = frame; }
    float getDelayUnits() const { return _delayUnits; }
    void setDelayUnits(float units) { _delayUnits = units; }

protected:
    AnimationFrame() = default;
    RefPtr<SpriteFrame> _frame;
    float _delayUnits = 1.f;
};

class Animation : public Ref {
public:
    static Animation* create();
    // Each frame one unit of `delay` seconds. Null (with a logged error)
    // when a frame is null or the delay is negative.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay = 0.f,
                                             unsigned loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);
    Animation* clone() const;

    void addSpriteFrame(SpriteFrame* frame);  // one delay unit
    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return _frames; }
    float getTotalDelayUnits() const;
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds);
    // Seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    // At least 1 (0 is taken as 1, with a warning).
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops);
    // When set, Animate puts the sprite's frame from before the animation
    // back when it stops.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

protected:
    Animation() = default;
    std::vector<RefPtr<AnimationFrame>> _frames;
    float _delayPerUnit = 0.f;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
