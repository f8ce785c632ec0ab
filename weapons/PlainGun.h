#pragma once
// A gun made from a table slot with the gun base's common values only: it
// takes its cadence, heat and cooling from the slot and records its pulls,
// but fires no bullet and loads no art of its own: a gun base to build
// probes on.

#include <new>

#include "weapons/GUN.h"

template <class Self>
class PlainGun : public GUN {
public:
    // Null when the gun cannot be made or set up.
    static Self* create(const WeaponData& data) {
        Self* gun = new (std::nothrow) Self;
        return engine::finishCreate(gun, gun && gun->initWithData(data));
    }
    // Nothing to load yet.
    static void preloadEffects() {}
};
