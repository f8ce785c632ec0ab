#pragma once
// Lets the weapons' class-wide art go: the guns' bullet frames and hit
// animations, the rockets' registry, mark and smoke, the damage digits, the
// bullet and gun textures and the laser's effect. Fixtures call it while the engine (and any renderer) still
// stands, so the textures go before what made them.

#include "weapons/Bullet.h"
#include "weapons/CrazyLaser.h"
#include "weapons/DamageView.h"
#include "weapons/GUN.h"
#include "weapons/MachineGun.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"
#include "weapons/ShotGun.h"
#include "weapons/SniperGun.h"

namespace holdline_test {

inline void dropWeaponArt() {
    MachineGun::bulletFrames.clear();
    MachineGun::effectAnimations.clear();
    ShotGun::bulletFrames.clear();
    ShotGun::effectAnimations.clear();
    SniperGun::bulletFrames.clear();
    RocketGun::rocketAnimations.clear();
    RocketGun::effectAnimations.clear();
    RocketGun::_defult_body.reset();
    RocketGun::_defult_boom.reset();
    Rocket::_redLocater.reset();
    Rocket::smokeFrame.reset();
    for (auto& f : DamageView::viewFrames_0) f.reset();
    for (auto& f : DamageView::viewFrames_1) f.reset();
    DamageView::_bigTexture.reset();
    Bullet::_bigTexture.reset();
    GUN::bulletTexture.reset();
    CrazyLaser::_shoot_effect.reset();
}

}  // namespace holdline_test
