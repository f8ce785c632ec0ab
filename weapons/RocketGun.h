#pragma once
// The gun of weapon type 3: each pellet of the gun base's pull is a Rocket
// aimed at the aiming finger, blowing up with the launcher's blast radius.
// The class-wide registry holds the rocket art of the battle (target mark,
// smoke, flight, muzzle and blast animations) that the barrage, the air
// strike and the bosses use too; RocketSkillOnce starts a rocket barrage.

#include <array>
#include <map>
#include <string>

#include "weapons/GUN.h"

class RocketGun : public GUN {
public:
    // Null when the gun cannot be made or set up.
    static RocketGun* create(const WeaponData& data);

    // The fury skill and the flyer's ball 0: a barrage of rockets over the
    // field (RocketSkillGun) on the world batch; nothing without one.
    static void RocketSkillOnce();

    static constexpr float kFrameTime = 0.033f;
    static constexpr float kFlashTime = 0.04f;
    static constexpr float kBlastTime = 0.03f;
    static constexpr int kRocketZ = 1136;
    static constexpr const char* kRocketBlast = "boom_r";
    static constexpr const char* kAirStrikeBlast = "boom_air_rush";

    // Flight animations by bullet name, blast animations by key.
    static std::map<std::string, engine::RefPtr<engine::Animation>> rocketAnimations;
    static std::map<std::string, engine::RefPtr<engine::Animation>> effectAnimations;
    // The barrage's flight and blast.
    static engine::RefPtr<engine::Animation> _defult_body;
    static engine::RefPtr<engine::Animation> _defult_boom;
    // The barrage's 18 target cells, row by row from y 180 upwards.
    static const std::array<engine::Vec2, 18> _auto_aim_pos;
    // The rocket art registry; at every battle load.
    static void preloadEffects();

    engine::RefPtr<engine::Animation> flightAnimation;
    engine::RefPtr<engine::Animation> blastAnimation;
    int blastRadius = 0;  // px

    void gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) override;
    virtual bool init(const WeaponData& data);
    using GUN::init;

protected:
    RocketGun() = default;
    ~RocketGun() override = default;
};
