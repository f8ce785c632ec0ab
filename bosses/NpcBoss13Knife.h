#pragma once
// Boss 13's thrown knife: boss 9's knife (NpcBoss9Knife) on its own frame,
// that does not spin but sways from the thrower's x, x = originX +
// swayOffset x sin(6 t), while it falls. Of a volley of three (offsets -96,
// 0, 96) the middle one falls straight and the two others swing out to
// either side and back, mirror-wise, once every 2 pi / 6 s.

#include "bosses/NpcBoss9Knife.h"

class NpcBoss13Knife : public NpcBoss9Knife {
public:
    // Hit points, damage to the player, fall speed (px/s), the sway's
    // amplitude and side (px), the thrower's x. Null when it cannot be made.
    static NpcBoss13Knife* create(float hp, float damage, float speed, float swayOffset, float originX);

    // Filled by NpcBoss13::preloadStyles.
    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::Animation> _anim_boom;

    using NpcBoss9Knife::init;
    virtual bool init(float hp, float damage, float speed, float swayOffset, float originX);

    float swayTime = 0;  // s since the throw
    float swayOffset = 0;
    float originX = 0;

protected:
    NpcBoss13Knife() = default;
    void fall(float dt) override;
};
