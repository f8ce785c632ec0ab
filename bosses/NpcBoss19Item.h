#pragma once
// A part of boss 19 (a rocket pod or a gun), drawn on the fortress's body;
// its box is measured from the boss's position (the owner). Destroyed it
// shows its dead frame and keeps burning: a blast at once, then every
// 0.2 s one by chance (one in two), at a random place in its box.

#include "bosses/BossPart.h"

class NpcBoss19Item : public BossPart {
public:
    // Null when the enemy cannot be made.
    static NpcBoss19Item* create(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame, const engine::Rect& rect,
                                 float hp, engine::Node* owner);

    static engine::RefPtr<engine::Animation> _anim_boom;

    using NPC::init;
    virtual bool init(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame, const engine::Rect& rect, float hp,
                      engine::Node* owner);

    void goDeath() override;
    void boomStep(float dt);

    engine::Node* owner = nullptr;  // the boss; not retained (the part is its grandchild)

protected:
    NpcBoss19Item() = default;
    bool boxOrigin(engine::Vec2* origin) const override;

private:
    bool _firstBoom = true;
};
