/*
 * Keeps one table of bullet pictures shared by the guns, filled by preloadEffects. A gun takes its
 * frame from it in init and keeps it, and gunFire makes one bullet from that frame per call.
 * Loading therefore has to come before the guns are created.
 */
#include "weapons/SniperGun.h"

#include "engine/AnimationCache.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"
#include "weapons/SniperBullet.h"

std::map<std::string, engine::RefPtr<engine::SpriteFrame>> SniperGun::bulletFrames;

SniperGun* SniperGun::create(const WeaponData& data) {
    auto* gun = new (std::nothrow) SniperGun;
    return engine::finishCreate(gun, gun && gun->init(data));
}

bool SniperGun::init(const WeaponData& data) {
    if (!initWithData(data)) return false;
    bulletFrame = artFor(bulletFrames, data.bulletName);
    return true;
}

void SniperGun::preloadEffects() {
    // Guns already made hold their own reference to their frame, so emptying the table does not
    // take it from them.
    bulletFrames.clear();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::AnimationCache* animations = engine::AnimationCache::getInstance();
    for (int i = 0; i <= 8; ++i) {
        const std::string key = "bullet_r_" + std::to_string(i);
        bulletFrames[key] = cache->getSpriteFrameByName(key + "_0.png");
    }
    const std::string streak = kGunnerStreak;
    animations->addAnimation(numberedAnimation(streak + "_", 0, 1, kFrameTime, MissingFrame::kSkip), streak);
    bulletFrames[streak] = cache->getSpriteFrameByName(streak + "_0.png");
    for (int i = 0; i <= 4; ++i) {
        const std::string name = "fire_r_" + std::to_string(i);
        animations->addAnimation(numberedAnimation(name + "_", 0, 3, kFrameTime, MissingFrame::kSkip), name);
    }
}

void SniperGun::gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) {
    _used_R = true;
    SniperBullet* b = SniperBullet::create(bulletFrame.get());
    // Sine drives x and cosine y, so zero angle flies straight up; at 30 degrees the velocity is
    // about (800, 1386).
    if (placeBullet(b, shoot, angle, firePoint, false)) b->active(damage, sinA * kSpeed, cosA * kSpeed);
}
