#pragma once
// The invisible dropper a killed enemy leaves at its feet: it releases its
// coins one at a time, 0.1 s of logic time apart (slow motion does not slow
// it, a quit's doubled logic scale speeds it up), and removes itself in the
// frame after its last coin, or at once when drops are stopped.
//
// Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class NPCCoinDroper : public engine::Sprite, public LogicTimer {
public:
    // Droppers release coins only while this is set: from the battle's
    // start (NPC::clearEnemyCount) to its end (NPC::gameEnd).
    static bool _able_to_drop;

    // In the release pool; null when the sprite cannot be made.
    static NPCCoinDroper* create(engine::Texture2D* texture, int count, const engine::Vec2& position);

    void update(float dt) override;

    float dropTimer = 0;  // logic s since the last coin (or since creation)
    int coinsLeft = 0;

protected:
    NPCCoinDroper() = default;
    ~NPCCoinDroper() override = default;
    bool init(engine::Texture2D* texture, int count, const engine::Vec2& position);
};
