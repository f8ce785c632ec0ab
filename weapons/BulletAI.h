#pragma once
// The automatic gunners' bullet: passes through civilians and the item
// carrier, never critical, and its hits are the gunners' own (no combo, no
// weapon record, the pull's record left alone).

#include "weapons/Bullet.h"

class BulletAI : public Bullet {
public:
    static BulletAI* create(engine::SpriteFrame* frame, engine::Animation* hitAnimation);

    void motionLogic(float passS) override;
    void LoopHit() override;
    void flyOut() override;

protected:
    BulletAI() = default;
    ~BulletAI() override = default;
};
