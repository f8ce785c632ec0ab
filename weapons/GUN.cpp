/*
 * Turns a held trigger into timed pulls, recoil, heat and pellets on the logic clock. motionStep
 * decides when a pull is due, books its heat and the next due time, then calls openFireType, which
 * opens one record and sends the pellets through firePellet to gunFire and showFlash. coolingStep
 * runs on its own schedule, draining heat or counting down the lock that motionStep sets; the two
 * meet in usable, heat, hotTimer and nextFire. The aim, the world batch and the shot records are
 * static, so all guns share them.
 */
#include "weapons/GUN.h"

#include <cmath>
#include <cstdint>

#include "app/SoundFunctions.h"
#include "battle/BattleRunningData.h"
#include "data/StaticTableRecord.h"
#include "enemies/NPC.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "ui/GuideUI.h"
#include "ui/UiAtlas.h"
#include "weapons/Bullet.h"
#include "weapons/WeaponController.h"

namespace {
constexpr const char* kTag = "weapons";
constexpr float kRecoilTime = 0.08f;
constexpr float kBodyKick = -24, kGunKick = -2;  // the body rests at WeaponController::kBodyY
constexpr int kOverheatGuide = 104;
constexpr float kPi = 3.14159265358979f;

float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.f; }

bool firedFamily(int family) {
    switch (family) {
        case 0: return GUN::_used_M;
        case 1: return GUN::_used_S;
        case 2: return GUN::_used_R;
        case 3: return GUN::_used_B;
        default: return false;
    }
}

// The star checks of the running data read the shot records through these.
[[maybe_unused]] const bool kShotRecordsHandedOver = [] {
    BattleRunningData::shotRecords = {&GUN::clearGunShoot, &GUN::getHitRate, &firedFamily};
    return true;
}();
}  // namespace

float GUN::_targetRotation = 0;
engine::Vec2 GUN::aimPoint;
const engine::Vec2 GUN::bulletPoint(0, kMuzzle);
engine::NodeHandle<engine::Node> GUN::worldBatch;
engine::RefPtr<engine::Texture2D> GUN::bulletTexture;
std::vector<std::shared_ptr<GunShoot>> GUN::_hit_count;
bool GUN::_used_M = false;
bool GUN::_used_S = false;
bool GUN::_used_R = false;
bool GUN::_used_B = false;
std::function<void()> GUN::_on_over_hot = &GUN::emptyOverHot;
std::function<void(const engine::Vec2&, float)> GUN::_on_touch_reload = &GUN::emptyTouchReload;

// --- class-wide ------------------------------------------------------------------

void GUN::preloadEffects() {
    bulletTexture = loadUiAtlas(NPC::kWorldAtlas, NPC::kWorldTexture);
    if (!bulletTexture) engine::logError(kTag, std::string("the world atlas ") + NPC::kWorldAtlas + " gave no texture");
}

engine::Node* GUN::createWorldBatch() {
    engine::Node* batch = engine::Node::create();
    worldBatch = engine::NodeHandle<engine::Node>(batch);
    return batch;
}

void GUN::setPerson(const std::string& name) { WeaponController::setPerson(name); }

int GUN::getHitRate() {
    if (_hit_count.empty()) return 100;
    int64_t hits = 0;
    for (const auto& shot : _hit_count)
        if (shot->hit) ++hits;
    // Multiplying before dividing keeps the percentage: 2 hits in 3 pulls give 200 / 3 = 66.
    return static_cast<int>(hits * 100 / static_cast<int64_t>(_hit_count.size()));
}

void GUN::clearGunShoot() {
    _hit_count.clear();
    _used_M = _used_S = _used_R = _used_B = false;
}

// Sine goes to x and cosine to y because 0 degrees points straight up: aim 0 gives (320, 182), aim
// 30 about (339.5, 176.8).
engine::Vec2 GUN::getFirePoint() {
    const float r = _targetRotation * kPi / 180.f;
    return engine::Vec2(kPivotX + kMuzzle * std::sin(r), kPivotY + kMuzzle * std::cos(r));
}

// --- one gun -----------------------------------------------------------------------

bool GUN::init() {
    if (!engine::Sprite::init()) return false;
    schedule(schedule_selector(GUN::coolingStep));
    return true;
}

bool GUN::initWithData(const WeaponData& data) {
    if (!init()) return false;
    hotCd = finiteOrZero(data.hotCd);
    hotAdd = finiteOrZero(data.hotAdd);
    hotTime = finiteOrZero(data.hotTime);
    iconPath = data.iconPath;
    fireSound = data.sfxName;
    // A negative count becomes 0 before the cast, which would otherwise wrap it to a huge unsigned
    // number.
    pellets = data.wNumber > 0 ? static_cast<unsigned>(data.wNumber) : 0u;
    if (pellets > kMaxPellets) {
        engine::logWarning(kTag, "weapon " + std::to_string(data.nameId) + " fires " + std::to_string(pellets) +
                                      " pellets a pull; cut to " + std::to_string(kMaxPellets));
        pellets = kMaxPellets;
    }
    spread = finiteOrZero(data.wAngle);
    // A rate of 0 or below (or none at all) leaves the gun never due.
    fireInterval = data.wRate > 0 && std::isfinite(data.wRate) ? 60.f / data.wRate : 0.f;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(data.gunFrame))
        setSpriteFrame(frame);
    fireAnimation = NPC::cachedAnimation(data.fireName);
    damage = finiteOrZero(data.wAtk);
    weaponId = data.nameId;
    return true;
}

// With an interval of 0.5, nextFire 10.2 and the clock at 10.0 this gives (0.5 - 10.2 + 10.0) /
// 0.5 = 0.6. The early return also avoids dividing by zero.
float GUN::getBulletProgress() const {
    if (neverDue()) return 0;
    return (fireInterval - nextFire + LogicTimer::currentLogic) / fireInterval;
}

void GUN::autoSwitchByHot() {
    const float now = LogicTimer::currentLogic;
    nextFire = std::max(nextFire, now + kReloadNotice);
}

// hotTimer can stay as it is: coolingStep reads it only while usable is false, and the next
// overheat sets it anew.
void GUN::resetFireTime() {
    usable = true;
    nextFire = 0;
    heat = 0;
    if (hotMark) hotMark->setVisible(false);
}

void GUN::coolingStep(float) {
    const float pass = LogicTimer::currentPassLogic;
    if (usable) {
        if (heat > 0)
            heat -= hotCd * pass;
        else
            heat = 0;
        return;
    }
    // Holding the due time at now through the lock means no missed pulls pile up to burst out when
    // it ends.
    nextFire = LogicTimer::currentLogic;
    hotTimer -= pass;
    // A lock of no length ends at the first cooling step, whatever its step.
    if (hotTimer < 0 || !(hotTime > 0)) {
        hotTimer = 0;
        if (hotMark) hotMark->setVisible(false);
        usable = true;
    }
    // During the lock, heat is the share of it still to run: 0.5 s left of 2 s reads 0.25.
    heat = hotTime > 0 ? hotTimer / hotTime : 0.f;
}

void GUN::motionStep(float) {
    if (neverDue()) return;
    const float now = LogicTimer::currentLogic;
    if (nextFire > now + fireInterval) nextFire = now + fireInterval;
    if (!usable || !(now > nextFire)) return;

    if (bodyNode) {
        bodyNode->stopAllActions();
        bodyNode->setPosition(0, kBodyKick);
        bodyNode->runAction(engine::MoveTo::create(kRecoilTime, engine::Vec2(0, WeaponController::kBodyY)));
    }
    stopAllActions();
    setPosition(0, kGunKick);
    runAction(engine::MoveTo::create(kRecoilTime, engine::Vec2(0, 0)));

    heat += hotAdd;
    // Adding to the old due time, not to now, keeps the average rate on uneven frames: due at 1.00
    // with interval 0.1 and the clock at 1.25, the next pull is due at 1.10 and can come on the
    // very next call.
    nextFire += fireInterval;
    // Only going past 1 locks the gun: with hotAdd 0.25 and no cooling, the fourth pull reaches
    // 1.0 and the fifth overheats. That fifth pull still fires below.
    if (heat > 1.0f) {
        if (hotMark) hotMark->setVisible(true);
        usable = false;
        heat = 1.0f;
        hotTimer = hotTime;
        BattleRunningData::data.comboBlock();
        if (BattleRunningData::data.getEnemyNumbers() >= 2)
            if (GuideUI* guide = GuideUI::getInstance()) guide->tryToRunGuideByType(kOverheatGuide);
        if (_on_over_hot) _on_over_hot();
    }
    PLAY_EFFECT(fireSound);
    openFireType();
}

void GUN::openFire() {
    const float now = LogicTimer::currentLogic;
    const float wait = nextFire - now;
    // Idle time leaves the due time in the past; moving it to now drops the missed pulls, which
    // motionStep would otherwise fire one per call until caught up.
    if (wait < 0)
        nextFire = now;
    else if (wait > kReloadNotice && _on_touch_reload)
        _on_touch_reload(aimPoint, wait);
}

int GUN::wholePixels(float v) { return table::truncatedToInt(finiteOrZero(v)); }

std::shared_ptr<GunShoot> GUN::newPull() {
    _hit_count.push_back(std::make_shared<GunShoot>());
    return _hit_count.back();
}

// The pellets share one record, so a pull counts once in getHitRate however many of them hit.
// Three pellets 10 degrees apart at aim 0 start at 0 - 2 * 10 * 0.5 = -10 and fly at -10, 0 and
// 10.
void GUN::openFireType() {
    const std::shared_ptr<GunShoot> shoot = newPull();
    // pellets is cast before the subtraction because 0 - 1 would wrap as unsigned.
    float a = _targetRotation - (static_cast<float>(pellets) - 1.f) * spread * 0.5f;
    const engine::Vec2 p = getFirePoint();
    for (unsigned i = 0; i < pellets; ++i) {
        firePellet(a, shoot, p);
        a += spread;
    }
}

void GUN::firePellet(float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) {
    const float r = angle * kPi / 180.f;
    gunFire(std::sin(r), std::cos(r), angle, shoot, firePoint);
    showFlash(firePoint, angle);
}

bool GUN::placeBullet(Bullet* b, const std::shared_ptr<GunShoot>& shoot, float angle, const engine::Vec2& firePoint,
                      bool mirror, int z) {
    if (!b) return false;
    b->weaponId = weaponId;
    b->shoot = shoot;
    engine::Node* batch = worldBatch.get();
    // No parent will own the bullet here, so its maker's reference is given back at once; the
    // caller must not use b after a false.
    if (!batch) {
        b->release();
        return false;
    }
    batch->addChild(b, z);
    b->setRotation(angle);
    if (mirror) b->setFlippedX(engine::Random::randomInt(0, 1) != 0);
    b->setPosition(firePoint);
    return true;
}

void GUN::gunFire(float, float, float, const std::shared_ptr<GunShoot>&, const engine::Vec2&) {}

void GUN::showFlash(const engine::Vec2& p, float angle, int z) {
    engine::Node* batch = worldBatch.get();
    if (!batch) return;
    engine::Sprite* flash = engine::Sprite::create();
    if (!flash) return;
    if (bulletTexture) flash->setTexture(bulletTexture.get());
    flash->setTextureRect(engine::Rect());
    flash->setPosition(p);
    batch->addChild(flash, z);
    flash->setRotation(angle);
    flash->setFlippedX(engine::Random::randomInt(0, 1) != 0);
    // The flash removes itself after its animation; with none, nothing would take it down later,
    // so it goes right away.
    if (fireAnimation)
        flash->runAction(engine::Sequence::create(engine::Animate::create(fireAnimation.get()), engine::RemoveSelf::create()));
    else
        flash->removeFromParentAndCleanup(true);
}
