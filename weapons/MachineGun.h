#pragma once
// The gun of weapon type 0: straight bullets at 1200 px/s that stop at the
// first enemy they hit; each pellet flies in its own random direction within
// plus or minus the spread of the aim, in steps of a hundredth of the
// spread. Its art load also fills the bullet base's texture, the hit
// animations the shotgun borrows and the damage numbers' digits.

#include <map>
#include <string>

#include "weapons/GUN.h"

class MachineGun : public GUN {
public:
    // Null when the gun cannot be made or set up.
    static MachineGun* create(const WeaponData& data);

    static constexpr float kSpeed = 1200;
    static constexpr float kFrameTime = 0.033f;

    static std::map<std::string, engine::RefPtr<engine::SpriteFrame>> bulletFrames;
    static std::map<std::string, engine::RefPtr<engine::Animation>> effectAnimations;
    // The art registry; after GUN::preloadEffects.
    static void preloadEffects();

    engine::RefPtr<engine::SpriteFrame> bulletFrame;
    engine::RefPtr<engine::Animation> hitAnimation;

    void openFireType() override;
    void gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) override;
    virtual bool init(const WeaponData& data);
    using GUN::init;

protected:
    MachineGun() = default;
    ~MachineGun() override = default;
};
