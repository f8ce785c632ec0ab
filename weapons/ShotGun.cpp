/*
 * Loads the pellet art, sets up shotguns from it and fires one ShotBullet per gunFire call. The
 * frame and hit effect are chosen once in init, so preloadEffects has to come first. The gun's
 * range goes to the pellet, which turns it into a flight time.
 */
#include "weapons/ShotGun.h"

#include "engine/AnimationCache.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"
#include "weapons/ShotBullet.h"

std::map<std::string, engine::RefPtr<engine::SpriteFrame>> ShotGun::bulletFrames;
std::map<std::string, engine::RefPtr<engine::Animation>> ShotGun::effectAnimations;


ShotGun* ShotGun::create(const WeaponData& data) {
    auto* gun = new (std::nothrow) ShotGun;
    return engine::finishCreate(gun, gun && gun->init(data));
}

bool ShotGun::init(const WeaponData& data) {
    if (!initWithData(data)) return false;
    bulletFrame = artFor(bulletFrames, data.bulletName);
    range = wholePixels(data.wAoe);
    // Both maps share the pellet keys, so one bullet name selects the frame and the hit effect.
    hitAnimation = artFor(effectAnimations, data.bulletName);
    // The class-wide speed must equal the speed gunFire launches with, or the pellets' lives would
    // no longer match the range.
    ShotBullet::setCurrentSpeed(kSpeed);
    return true;
}

void ShotGun::preloadEffects() {
    bulletFrames.clear();
    effectAnimations.clear();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::AnimationCache* animations = engine::AnimationCache::getInstance();
    for (int i = 0; i <= 8; ++i) {
        const std::string key = "bullet_s_" + std::to_string(i);
        bulletFrames[key] = cache->getSpriteFrameByName(key + "_0.png");
    }
    for (int i = 0; i <= 4; ++i) {
        const std::string name = "fire_s_" + std::to_string(i);
        animations->addAnimation(numberedAnimation(name + "_", 0, 10, kFrameTime, MissingFrame::kSkip), name);
    }
    // The machine gun's hit effects, by the pellets' keys.
    const char* hits[] = {"weapon_bullet_hit_0", "weapon_bullet_hit_1", "weapon_bullet_hit_1", "weapon_bullet_hit_2",
                          "weapon_bullet_hit_2", "weapon_bullet_hit_3", "weapon_bullet_hit_3", "weapon_bullet_hit_4",
                          "weapon_bullet_hit_4"};
    // Neighbouring pellets share an effect: bullet_s_5 and bullet_s_6 both use
    // weapon_bullet_hit_3.
    for (int i = 0; i <= 8; ++i)
        effectAnimations["bullet_s_" + std::to_string(i)] = animations->getAnimation(hits[i]);
}

void ShotGun::gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) {
    _used_S = true;
    ShotBullet* p = ShotBullet::create(bulletFrame.get(), hitAnimation.get(), static_cast<float>(range));
    // Multiplying the direction by kSpeed hands active a velocity, unlike a rocket's, which takes
    // the bare direction.
    if (placeBullet(p, shoot, angle, firePoint, true)) p->active(damage, sinA * kSpeed, cosA * kSpeed);
}
