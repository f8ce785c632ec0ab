/*
 * Plays a frame animation on a sprite by turning time into a loop number and a frame index. create
 * works out when each frame starts within a loop, and startWithTarget takes the sprite and its
 * present frame. step, or a composite calling update directly, then swaps frames until stop lets
 * go of the sprite.
 */
#include "engine/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logError("animation", "Animate of a null animation");
        return nullptr;
    }
    auto* a = new Animate();
    a->_animation = animation;
    double start = 0;
    for (const auto& f : animation->getFrames()) {
        // Units 1, 2, 1 at 0.1 s give starts 0, 0.1, 0.3 and a loop of 0.4 s. They are not
        // recomputed, so the animation's frames and delays must stay unchanged while this action
        // uses it.
        a->_starts.push_back(start);
        start += double(f->getDelayUnits()) * animation->getDelayPerUnit();
    }
    if (!a->initWithDuration(static_cast<float>(start * animation->getLoops()))) {
        a->release();
        return nullptr;
    }
    a->autorelease();
    return a;
}

Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const {
    std::vector<AnimationFrame*> frames;
    for (auto it = _animation->getFrames().rbegin(); it != _animation->getFrames().rend(); ++it)
        frames.push_back((*it)->clone());
    Animation* reversed = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    if (!reversed) return nullptr;
    reversed->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    if (!_sprite) logError("animation", "Animate runs on a sprite; this target is not one");
    _original = _sprite ? _sprite->getSpriteFrame() : nullptr;
    _shown = -1;
    _shownLoop = 0;
}

void Animate::stop() {
    if (_sprite && _original && _animation->getRestoreOriginalFrame()) _sprite->setSpriteFrame(_original.get());
    _sprite = nullptr;
    _original.reset();
    ActionInterval::stop();
}

void Animate::step(float dt) {
    _inStep = true;
    ActionInterval::step(dt);
    _inStep = false;
}

void Animate::update(float t) {
    const auto& frames = _animation->getFrames();
    // An empty animation has no start times, so this must come before _starts.back().
    if (!_sprite || frames.empty()) return;
    const double loopLength = _starts.back() + double(frames.back()->getDelayUnits()) * _animation->getDelayPerUnit();
    const unsigned loops = _animation->getLoops();
    unsigned loop = loops - 1;
    int index = static_cast<int>(frames.size()) - 1;
    if (t < 1.f && loopLength > 0) {
        // Within step the double _elapsed is more precise than t; a composite passes only t.
        double time = _inStep ? std::min(_elapsed, double(_duration)) : double(t) * _duration;
        double whole = std::floor(time / loopLength);
        loop = whole >= loops - 1 ? loops - 1 : static_cast<unsigned>(whole);
        double local = time - loop * loopLength;
        // With 1 s loops, time 1.9999999 gives loop 1 and local 0.9999999; if that counts as
        // reached, loop 2 begins at local 0.
        if (timeReached(local, loopLength) && loop + 1 < loops) {  // rounding left us a loop behind
            ++loop;
            local = std::max(0.0, local - loopLength);
        }
        index = 0;
        while (index + 1 < static_cast<int>(frames.size()) && timeReached(local, _starts[index + 1])) ++index;
    }
    // The loop is compared too, so a single-frame animation sets its frame again in each loop.
    if (index == _shown && loop == _shownLoop) return;
    _shown = index;
    _shownLoop = loop;
    _sprite->setSpriteFrame(frames[index]->getSpriteFrame());
}

}  // namespace engine
