#pragma once
// A part of boss 8 (a blocker, a wing or an armour plate), drawn on the
// boss's body. Its box lies on the screen from the shadow's lower-left
// corner: the boss's position less (152, 118.5), plus the body's and the
// part's places. Destroyed it shows its dead frame, plays a small blast at
// the middle of its box and stays on the body.

#include "bosses/BossPart.h"

class NpcBoss8Item : public BossPart {
public:
    // Null when the enemy cannot be made.
    static NpcBoss8Item* create(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame, const engine::Rect& rect,
                                float hp);

    static engine::RefPtr<engine::Animation> _anim_boom;

    using NPC::init;
    virtual bool init(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame, const engine::Rect& rect, float hp);

    void goDeath() override;

protected:
    NpcBoss8Item() = default;
    bool boxOrigin(engine::Vec2* origin) const override;
};
