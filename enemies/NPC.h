#pragma once
// The enemy base, as far as the waves and the star checks need it so far:
// a sprite on the battle clock with its damage factors by hit kind, its
// "counts as an enemy" flag and the battle's kill records. The enemy core
// (hit areas, hits, the living-enemy registry and its lock) grows here.
//
// Main thread only.

#include <array>
#include <vector>

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

// The style art of one enemy family or boss: how often it was loaded and
// released, and whether it is loaded now. Loading and releasing are safe to
// repeat.
struct StyleCalls {
    int preloads = 0;
    int removes = 0;
    bool loaded = false;

    void preload() {
        ++preloads;
        loaded = true;
    }
    void remove() {
        ++removes;
        loaded = false;
    }
};

class NPC : public engine::Sprite, public LogicTimer {
public:
    // Enemy id of every kill of the battle, in kill order.
    static std::vector<int> killed_id;
    // Weapon name id of every kill made by a player's gun.
    static std::vector<int> attached_weapon;

    // Damage multipliers by hit kind: 0 machine-gun bullet, 1 shotgun
    // pellet, 2 sniper bullet and fury laser, 3 rockets and blasts.
    std::array<float, 4> weaponFactors{1.f, 1.f, 1.f, 1.f};
    // When set, the enemy's leaving the field counts down the enemies left.
    bool countsAsEnemy = true;

protected:
    NPC() = default;
    ~NPC() override = default;
};
