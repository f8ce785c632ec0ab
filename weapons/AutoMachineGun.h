#pragma once
// The automatic gunners on the bridge: the level's bridge gunners
// (AutoMachineGun) and the pairs the fury skills and the item carrier
// summon (AutoNormalMachineGun, AutoSuperMachineGun). So far they stand
// where they are put, keep their force and leave when closed; they aim and
// fire nothing yet. Main thread only.

#include <new>

#include "engine/Sprite.h"

class AutoMachineGun : public engine::Sprite {
public:
    static AutoMachineGun* create() { return make<AutoMachineGun>(); }
    // The gunners' art; nothing to load yet.
    static void preload() {}

    // Centred on p in the bridge's coordinates.
    void setPositionCenter(const engine::Vec2& p) { setPosition(p); }
    // Seconds between shots and damage per shot.
    void setForce(float interval, float damage) {
        fireInterval = interval;
        fireDamage = damage;
    }
    // The gunner stops and leaves its parent.
    virtual void closeAI() { removeFromParentAndCleanup(true); }

    float fireInterval = 0;
    float fireDamage = 0;

protected:
    template <class Kind>
    static Kind* make() {
        Kind* gunner = new (std::nothrow) Kind;
        return engine::finishCreate(gunner, gunner && gunner->init());
    }
};

class AutoNormalMachineGun : public AutoMachineGun {
public:
    static AutoNormalMachineGun* create() { return make<AutoNormalMachineGun>(); }
};

class AutoSuperMachineGun : public AutoMachineGun {
public:
    static AutoSuperMachineGun* create() { return make<AutoSuperMachineGun>(); }
};
