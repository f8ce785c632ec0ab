#pragma once
// The health bar above an enemy or boss: the view shows the background
// frame, and a bar sprite on it (anchor (0, 0), centred by content sizes)
// is scaled in x to the fraction left. No upper clamp, no animation.
// Main thread only.

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

class NpcHPView : public engine::Sprite {
public:
    // Null (with a log line) when either frame is missing.
    static NpcHPView* create(engine::SpriteFrame* background, engine::SpriteFrame* bar);

    bool setFrames(engine::SpriteFrame* background, engine::SpriteFrame* bar);
    // The bar's x scale: the fraction, or 0 when it is negative.
    void setProgress(float fraction);

    engine::Sprite* getBar() const { return _bar; }

protected:
    NpcHPView() = default;

    engine::Sprite* _bar = nullptr;  // a child of the view
};
