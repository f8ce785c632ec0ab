#pragma once
// Runs a frame animation on a sprite: frame i is shown from its start time
// (the delay units of the frames before it times the delay per unit) in
// every loop; the last frame stays at the end. With the animation's
// restoreOriginalFrame set, the frame the sprite had when the action
// started is put back when it stops (at its end or when stopped early).
// On a target that is not a sprite it only takes its time (and logs once).

#include <vector>

#include "engine/Action.h"
#include "engine/Animation.h"

namespace engine {

class Sprite;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    Animate* clone() const override;
    Animate* reverse() const override;  // the frames in reverse order
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

    Animation* getAnimation() const { return _animation.get(); }
    // The frame last shown, -1 before the first.
    int getCurrentFrameIndex() const { return _shown; }

protected:
    RefPtr<Animation> _animation;
    std::vector<double> _starts;  // start of each frame within a loop
    Sprite* _sprite = nullptr;
    RefPtr<SpriteFrame> _original;
    int _shown = -1;
    unsigned _shownLoop = 0;
    bool _inStep = false;  // update() may read the precise elapsed time
};

}  // namespace engine
