#pragma once
// Lets the weapons' class-wide art go: the machine gun's bullet frames and
// hit animations, the damage digits, the bullet and gun textures and the
// laser's effect. Fixtures call it while the engine (and any renderer) still
// stands, so the textures go before what made them.

#include "weapons/Bullet.h"
#include "weapons/CrazyLaser.h"
#include "weapons/DamageView.h"
#include "weapons/GUN.h"
#include "weapons/MachineGun.h"

namespace holdline_test {

inline void dropWeaponArt() {
    MachineGun::bulletFrames.clear();
    MachineGun::effectAnimations.clear();
    for (auto& f : DamageView::viewFrames_0) f.reset();
    for (auto& f : DamageView::viewFrames_1) f.reset();
    DamageView::_bigTexture.reset();
    Bullet::_bigTexture.reset();
    GUN::bulletTexture.reset();
    CrazyLaser::_shoot_effect.reset();
}

}  // namespace holdline_test
