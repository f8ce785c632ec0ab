#pragma once
// One look of a titan-family class (titan, shield bearer, shadow copier,
// thrower), built once per battle load from named sprite frames and a row
// of the enemy table. A record is shared by the enemies that wear it and
// keeps its frames and animations alive, so a titan still dying when the
// next battle load rebuilds the list keeps the look it had.

#include <array>
#include <vector>

#include "data/EnemyInfo.h"
#include "engine/Animation.h"
#include "engine/SpriteFrame.h"

struct BossStyle {
    engine::RefPtr<engine::Animation> deathAnim;  // the burst at the very end of a death
    engine::RefPtr<engine::Animation> dieAnim;    // the class's own dying frames, played by the body
    std::array<engine::RefPtr<engine::SpriteFrame>, 3> bloodFrames;  // the possible stains
    engine::RefPtr<engine::SpriteFrame> shadowFrame;  // shown by the enemy's own sprite
    std::vector<engine::RefPtr<engine::SpriteFrame>> moveFrames;  // the walking body
    // Shield frames (shield bearer), split frames (copier), attack frames
    // (thrower); empty for the titan.
    std::vector<engine::RefPtr<engine::SpriteFrame>> actionFrames;
    int throwFrame = 0;           // the attack frame that releases a thrower's item
    float bodyX = 0, bodyY = 0;   // the body's base point: the shadow's centre
    float barX = 0, barY = 0;     // the health bar
    int bodyLift = 0;             // the body's centre stands this far above its base point
    int burstY = 80;              // the death burst's height above bodyY
    int burstX = 0;               // sideways shift of the burst and the stain
    EnemyInfo info;               // its id is the kill id, its point the score
};
