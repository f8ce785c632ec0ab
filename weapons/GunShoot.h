#pragma once
// The record of one trigger pull: set when any bullet of the pull hits an
// enemy. The gun base keeps one per pull of the battle for the hit rate.

struct GunShoot {
    int hit = 0;
};
