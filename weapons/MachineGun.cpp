/*
 * Loads the machine gun's art into class-wide maps and fires straight bullets with it.
 * preloadEffects has to run before guns are made, because init looks up the frame and the hit
 * animation by bullet key once and keeps them in the gun. openFireType handles a trigger pull and
 * spreads its pellets; gunFire places and launches a single bullet.
 */
#include "weapons/MachineGun.h"

#include <vector>

#include "engine/AnimationCache.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"
#include "weapons/Bullet.h"
#include "weapons/DamageView.h"

std::map<std::string, engine::RefPtr<engine::SpriteFrame>> MachineGun::bulletFrames;
std::map<std::string, engine::RefPtr<engine::Animation>> MachineGun::effectAnimations;

MachineGun* MachineGun::create(const WeaponData& data) {
    auto* gun = new (std::nothrow) MachineGun;
    return engine::finishCreate(gun, gun && gun->init(data));
}

bool MachineGun::init(const WeaponData& data) {
    if (!initWithData(data)) return false;
    // An unknown key stays without art: empty bullets, removed at once on a hit.
    bulletFrame = artFor(bulletFrames, data.bulletName);
    hitAnimation = artFor(effectAnimations, data.bulletName);
    return true;
}

void MachineGun::preloadEffects() {
    // Guns already made hold their own references to their art, so clearing the maps does not take
    // it from them.
    bulletFrames.clear();
    effectAnimations.clear();
    Bullet::_bigTexture = GUN::bulletTexture;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::AnimationCache* animations = engine::AnimationCache::getInstance();
    // For i = 3 the key bullet_m_3 gets the frame bullet_m_3_0.png.
    for (int i = 0; i <= 8; ++i) {
        const std::string key = "bullet_m_" + std::to_string(i);
        bulletFrames[key] = cache->getSpriteFrameByName(key + "_0.png");
    }
    // The fire and hit effects play once, on the frames the cache has.
    for (int i = 0; i <= 4; ++i) {
        const std::string name = "fire_m_" + std::to_string(i);
        animations->addAnimation(numberedAnimation(name + "_", 0, 3, kFrameTime, MissingFrame::kSkip), name);
    }
    struct Hit {
        int frames;
        std::vector<std::string> keys;
    };
    // A row gives a frame count and the bullet keys that share the animation. Row 1 has frames 0
    // to 6 and is stored for both bullet_m_1 and bullet_m_2, besides its cache name
    // weapon_bullet_hit_1.
    const Hit hits[] = {{5, {"bullet_m_0"}},
                        {7, {"bullet_m_1", "bullet_m_2"}},
                        {6, {"bullet_m_3", "bullet_m_4"}},
                        {15, {"bullet_m_5", "bullet_m_6"}},
                        {15, {"bullet_m_7", "bullet_m_8"}}};
    for (int h = 0; h < 5; ++h) {
        engine::Animation* a =
            numberedAnimation("hit_" + std::to_string(h) + "_", 0, hits[h].frames - 1, kFrameTime, MissingFrame::kSkip);
        animations->addAnimation(a, "weapon_bullet_hit_" + std::to_string(h));
        for (const std::string& key : hits[h].keys) effectAnimations[key] = a;
    }
    DamageView::_bigTexture = GUN::bulletTexture;
    const std::vector<std::string> plain = digitFrameNames("battle_score_");
    const std::vector<std::string> crit = digitFrameNames("battle_score_crit_");
    for (size_t d = 0; d < 10; ++d) {
        DamageView::viewFrames_0[d] = cache->getSpriteFrameByName(plain[d]);
        DamageView::viewFrames_1[d] = cache->getSpriteFrameByName(crit[d]);
    }
}

// The pellets of a pull share one record, so several hits still mark a single pull. With a spread
// of 5, a draw of 40 adds 40 * 5 * 0.01 = 2 to the aim.
void MachineGun::openFireType() {
    const std::shared_ptr<GunShoot> shoot = newPull();
    const engine::Vec2 p = getFirePoint();
    for (unsigned i = 0; i < pellets; ++i) {
        const int k = engine::Random::randomInt(-100, 100);
        firePellet(_targetRotation + static_cast<float>(k) * spread * 0.01f, shoot, p);
    }
}

void MachineGun::gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) {
    _used_M = true;
    Bullet* b = Bullet::create(bulletFrame.get(), hitAnimation.get());
    // The bullet is launched only if placeBullet accepts it. The speed is split by the sine and
    // cosine: 0.6 and 0.8 give 720 and 960.
    if (placeBullet(b, shoot, angle, firePoint, true)) b->active(damage, sinA * kSpeed, cosA * kSpeed);
}
