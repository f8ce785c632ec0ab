#pragma once
// The gun base, so far only its battle-wide shot records: one record per
// trigger pull for the hit rate, and which gun families fired. The guns
// themselves (cadence, heat, spread) grow here.
//
// Main thread only.

#include <memory>
#include <vector>

#include "weapons/GunShoot.h"

class GUN {
public:
    static std::vector<std::unique_ptr<GunShoot>> _hit_count;
    // A machine-gun bullet, a shotgun pellet, a sniper bullet, a rocket was
    // fired in this battle.
    static bool _used_M;
    static bool _used_S;
    static bool _used_R;
    static bool _used_B;

    // Percent of the pulls that hit, truncated; 100 with no pull at all.
    static int getHitRate();
    // Frees every record and clears the four family flags.
    static void clearGunShoot();
};
