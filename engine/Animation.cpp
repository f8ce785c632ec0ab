/*
 * Builds and copies frame animations: frames with delays in units, the seconds per unit, a loop
 * count and a restore flag. The factories check their input and return null after logging, while
 * later changes with bad input are logged and either ignored or replaced by a usable value. New
 * objects are autoreleased, so a caller that keeps one must retain it.
 */
#include "engine/Animation.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    // The negated >= also rejects NaN; infinity would pass it and needs its own test.
    if (!frame || !(delayUnits >= 0.f) || std::isinf(delayUnits)) {
        logError("animation", "an animation frame needs a sprite frame and a delay of 0 or more units");
        return nullptr;
    }
    auto* f = new AnimationFrame();
    f->_frame = frame;
    f->_delayUnits = delayUnits;
    f->autorelease();
    return f;
}

AnimationFrame* AnimationFrame::clone() const { return create(_frame.get(), _delayUnits); }

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned loops) {
    std::vector<AnimationFrame*> units;
    for (SpriteFrame* f : frames) {
        AnimationFrame* unit = AnimationFrame::create(f, 1.f);
        if (!unit) return nullptr;
        units.push_back(unit);
    }
    return create(units, delay, loops);
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    if (!(delayPerUnit >= 0.f) || std::isinf(delayPerUnit)) {
        logError("animation", "delay per unit " + std::to_string(delayPerUnit) + " is not a time");
        return nullptr;
    }
    // Checked before anything is built, so a null frame never leaves a half-filled animation.
    for (AnimationFrame* f : frames)
        if (!f) {
            logError("animation", "an animation frame is null");
            return nullptr;
        }
    Animation* a = create();
    // The frame objects are shared, not copied: a delay changed on one changes in each animation
    // holding it.
    for (AnimationFrame* f : frames) a->_frames.emplace_back(f);
    a->_delayPerUnit = delayPerUnit;
    a->setLoops(loops);
    return a;
}

Animation* Animation::clone() const {
    Animation* a = create();
    // Copies the frame objects, so delays can differ from the source, but both use the same sprite
    // frames.
    for (const auto& f : _frames) a->_frames.emplace_back(f->clone());
    a->_delayPerUnit = _delayPerUnit;
    a->_loops = _loops;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (AnimationFrame* f = AnimationFrame::create(frame, 1.f)) _frames.emplace_back(f);
}

float Animation::getTotalDelayUnits() const {
    float units = 0.f;
    for (const auto& f : _frames) units += f->getDelayUnits();
    return units;
}

void Animation::setDelayPerUnit(float seconds) {
    if (!(seconds >= 0.f) || std::isinf(seconds)) {
        logError("animation", "delay per unit " + std::to_string(seconds) + " is not a time; kept");
        return;
    }
    _delayPerUnit = seconds;
}

void Animation::setLoops(unsigned loops) {
    if (loops == 0) logWarning("animation", "an animation of 0 loops plays once");
    // Animate computes loops - 1 unsigned, where 0 would wrap to the largest value.
    _loops = loops == 0 ? 1 : loops;
}

}  // namespace engine
