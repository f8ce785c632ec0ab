#pragma once
// The gun of weapon type 2: each pellet of the gun base's pull is a
// piercing SniperBullet at 1600 px/s, never mirrored. No hit effect. Its
// art load also registers the super gunners' streak "bullet_r_npc".

#include <map>
#include <string>

#include "weapons/GUN.h"

class SniperGun : public GUN {
public:
    // Null when the gun cannot be made or set up.
    static SniperGun* create(const WeaponData& data);

    static constexpr float kSpeed = 1600;
    static constexpr float kFrameTime = 0.033f;
    static constexpr const char* kGunnerStreak = "bullet_r_npc";

    static std::map<std::string, engine::RefPtr<engine::SpriteFrame>> bulletFrames;
    // The art registry; after GUN::preloadEffects.
    static void preloadEffects();

    engine::RefPtr<engine::SpriteFrame> bulletFrame;

    void gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) override;
    virtual bool init(const WeaponData& data);
    using GUN::init;

protected:
    SniperGun() = default;
    ~SniperGun() override = default;
};
