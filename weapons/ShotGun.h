#pragma once
// The gun of weapon type 1: each pull fires its pellets in the gun base's
// even fan, every pellet a ShotBullet at 960 px/s that ends by itself after
// 1.0 to 1.5 times the gun's range. Its hit effects are the machine gun's,
// so its art load comes after the machine gun's.

#include <map>
#include <string>

#include "weapons/GUN.h"

class ShotGun : public GUN {
public:
    // Null when the gun cannot be made or set up.
    static ShotGun* create(const WeaponData& data);

    static constexpr float kSpeed = 960;
    static constexpr float kFrameTime = 0.033f;

    static std::map<std::string, engine::RefPtr<engine::SpriteFrame>> bulletFrames;
    static std::map<std::string, engine::RefPtr<engine::Animation>> effectAnimations;
    // The art registry; after MachineGun::preloadEffects.
    static void preloadEffects();

    engine::RefPtr<engine::SpriteFrame> bulletFrame;
    engine::RefPtr<engine::Animation> hitAnimation;
    int range = 0;  // px

    void gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) override;
    virtual bool init(const WeaponData& data);
    using GUN::init;

protected:
    ShotGun() = default;
    ~ShotGun() override = default;
};
