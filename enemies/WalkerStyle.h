#pragma once
// One look of a walker-family class, built once per battle load from named
// sprite frames and a row of the enemy table. A style keeps its frames and
// animation alive (so a cache emptied between battles leaves it whole); it
// owns nothing else but its copy of the row.

#include <array>

#include "data/EnemyInfo.h"
#include "engine/Animation.h"
#include "engine/SpriteFrame.h"

struct WalkerStyle {
    engine::RefPtr<engine::Animation> deathAnim;  // played by the body at the death
    std::array<engine::RefPtr<engine::SpriteFrame>, 3> bloodFrames;  // the possible stains
    engine::RefPtr<engine::SpriteFrame> shadowFrame;  // shown by the enemy's own sprite
    // Slot 0 is the standing frame; the big walker walks through the first
    // frameCount slots.
    std::array<engine::RefPtr<engine::SpriteFrame>, 25> bodyFrames;
    float bodyX = 0, bodyY = 0;  // the body in the enemy's own sprite
    float barX = 0, barY = 0;    // the health bar, for classes with one
    int bodyLift = 0;            // half the first body frame's height
    EnemyInfo info;              // its id is the kill id, its point the score
    int frameCount = 0;
};
