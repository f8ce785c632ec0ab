/*
 * Loads the rocket art into class-wide maps, sets up launchers from that art and turns each pellet
 * of a pull into a launched Rocket. preloadEffects has to run before a launcher is initialised,
 * because init picks the flight and blast animations from the maps once and gunFire then reuses
 * them for every shot. The default flight and blast animations are set in the same load for the
 * barrage, which RocketSkillOnce puts on the world batch.
 */
#include "weapons/RocketGun.h"

#include "engine/AnimationCache.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"
#include "weapons/Rocket.h"
#include "weapons/RocketSkillGun.h"

std::map<std::string, engine::RefPtr<engine::Animation>> RocketGun::rocketAnimations;
std::map<std::string, engine::RefPtr<engine::Animation>> RocketGun::effectAnimations;
engine::RefPtr<engine::Animation> RocketGun::_defult_body;
engine::RefPtr<engine::Animation> RocketGun::_defult_boom;

namespace {
// The three columns stand at x 160, 320 and 480 and the six rows at y 180 to 900, so index 4 (row
// 1, column 1) is (320, 324).
std::array<engine::Vec2, 18> aimCells() {
    std::array<engine::Vec2, 18> cells;
    size_t i = 0;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 3; ++column)
            cells[i++] = engine::Vec2(160.f + 160.f * static_cast<float>(column), 180.f + 144.f * static_cast<float>(row));
    return cells;
}

// Registered in the animation cache under name.
engine::Animation* registered(engine::Animation* animation, const std::string& name) {
    engine::AnimationCache::getInstance()->addAnimation(animation, name);
    return animation;
}
}  // namespace

const std::array<engine::Vec2, 18> RocketGun::_auto_aim_pos = aimCells();

RocketGun* RocketGun::create(const WeaponData& data) {
    // A failed allocation gives null here, and the && below then skips init.
    auto* gun = new (std::nothrow) RocketGun;
    return engine::finishCreate(gun, gun && gun->init(data));
}

bool RocketGun::init(const WeaponData& data) {
    if (!initWithData(data)) return false;
    // A bullet name the registry lacks: rockets that draw nothing in flight.
    flightAnimation = artFor(rocketAnimations, data.bulletName);
    blastRadius = wholePixels(data.wAoe);
    blastAnimation = artFor(effectAnimations, kRocketBlast);
    return true;
}

void RocketGun::preloadEffects() {
    // Clearing drops only the maps' references; a launcher made earlier keeps its animations
    // through its own.
    rocketAnimations.clear();
    effectAnimations.clear();
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    Rocket::setLocater(cache->getSpriteFrameByName("target_bazuka_red_mark.png"));
    Rocket::smokeFrame = cache->getSpriteFrameByName("bullet_b_smoke.png");
    // The map key is also the bullet name init looks up. The flight animation loops without end
    // because the flight time depends on the distance to the aim point.
    for (int n = 0; n <= 8; ++n) {
        const std::string name = "bullet_b_" + std::to_string(n);
        rocketAnimations[name] =
            registered(numberedAnimation(name + "_", 0, 1, kFrameTime, MissingFrame::kSkip, kEndlessLoops), name);
    }
    // The muzzle animations go into the animation cache only, so they can be had by name but not
    // through the maps.
    for (int k = 0; k <= 4; ++k) {
        const std::string name = "fire_b_" + std::to_string(k);
        registered(numberedAnimation(name + "_", 0, 7, kFlashTime, MissingFrame::kSkip), name);
    }
    effectAnimations[kRocketBlast] =
        registered(numberedAnimation("boom_1_", 0, 27, kFrameTime, MissingFrame::kSkip), "weapon_boom_rocket_0");
    effectAnimations[kAirStrikeBlast] =
        registered(numberedAnimation("boom_0_", 0, 28, kBlastTime, MissingFrame::kSkip), "weapon_boom_airrush_0");
    _defult_body = registered(cachedFramesAnimation({"bullet_b_ai_0.png", "bullet_b_ai_1.png"}, kFrameTime,
                                                    MissingFrame::kSkip, kEndlessLoops),
                              "rocket_ai_defult_body");
    // Has to follow the blast entry above: operator[] on a missing key would insert an empty
    // animation.
    _defult_boom = effectAnimations[kRocketBlast];
    std::vector<std::string> boss;
    // Numbers below 10 get a leading zero: 9 gives boss_fj_boom09.png, 10 gives
    // boss_fj_boom10.png.
    for (int i = 1; i <= 14; ++i) boss.push_back(std::string("boss_fj_boom") + (i < 10 ? "0" : "") + std::to_string(i) + ".png");
    registered(cachedFramesAnimation(boss, kBlastTime, MissingFrame::kSkip), "weapon_boom_boss_effect_0");
}

void RocketGun::gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) {
    _used_B = true;
    Rocket* rocket = Rocket::create(flightAnimation.get(), blastAnimation.get());
    if (!rocket) return;
    if (bulletTexture) rocket->setTexture(bulletTexture.get());
    // Placing comes first because active needs a rocket that already has a parent; one that could
    // not be placed is never launched.
    if (placeBullet(rocket, shoot, angle, firePoint, false, kRocketZ))
        rocket->active(damage, sinA, cosA, aimPoint, static_cast<float>(blastRadius));
}

void RocketGun::RocketSkillOnce() {
    engine::Node* batch = worldBatch.get();
    if (!batch) return;
    if (RocketSkillGun* barrage = RocketSkillGun::create()) batch->addChild(barrage);
}
