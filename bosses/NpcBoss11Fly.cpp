/*
 * Carries an escort around its boss and fires its bursts. Each motionStep first places the escort
 * from the owner's position and orbitAngle, then runs either the wait or the burst, never both.
 * The owner is touched only while _ownerHeld is true, and onExit or the destructor, whichever
 * comes first, ends that.
 */
#include "bosses/NpcBoss11Fly.h"

#include <cmath>
#include <new>

#include "bosses/NpcBoss11.h"
#include "bosses/NpcBoss11Bullet.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kShadowScale = 0.36f;
constexpr float kFlashAbove = 118, kShotBelow = 10;
constexpr int kShotZ = 10;
constexpr float kBoxBottom = 92, kBoxTop = 164, kHalfWidth = 36;

}  // namespace

engine::RefPtr<engine::SpriteFrame> NpcBoss11Fly::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss11Fly::_frame_shadow;
engine::RefPtr<engine::Animation> NpcBoss11Fly::_anim_boom;
engine::RefPtr<engine::Animation> NpcBoss11Fly::_fire_effect;

NpcBoss11Fly* NpcBoss11Fly::create(float hp, float damage, const Pair* childActionTime, float orbitOffset,
                                   NpcBoss11* owner) {
    auto* npc = new (std::nothrow) NpcBoss11Fly;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, childActionTime, orbitOffset, owner));
}

bool NpcBoss11Fly::init(float hp_, float damage_, const Pair* childActionTime_, float orbitOffset_,
                        NpcBoss11* owner_) {
    if (!owner_) return false;
    if (!initShot(escortId(), bodyFrame(), hp_, damage_)) return false;
    bodySprite->setPosition(0, kBodyY);
    engine::SpriteFrame* shadow = shadowFrame();
    // Without a frame an empty sprite takes its place, so missing shadow art does not fail the
    // escort.
    shadowSprite = shadow ? engine::Sprite::createWithSpriteFrame(shadow) : engine::Sprite::create();
    if (!shadowSprite) return false;
    shadowSprite->setScale(kShadowScale);
    addChild(shadowSprite, -1);
    childActionTime = childActionTime_ ? *childActionTime_ : Pair{};
    fireDelay = boss_wander::drawSeconds(childActionTime);
    orbitOffset = orbitOffset_;
    fireTimer = 0;
    burst = SpriteBoss::Volley();
    stepFunc = static_cast<StepFunc>(&NpcBoss11Fly::motionStep);
    owner = owner_;
    // Retained last, past every failing return, so a failed init leaves the destructor nothing to
    // release.
    owner->retain();
    _ownerHeld = true;
    return true;
}

NpcBoss11Fly::~NpcBoss11Fly() { letOwnerGo(); }

void NpcBoss11Fly::letOwnerGo() {
    if (!_ownerHeld) return;
    // Cleared before the release, so a second call finds nothing to give back.
    _ownerHeld = false;
    owner->release();
}

void NpcBoss11Fly::onExit() {
    // Boss and escort retain each other; without this neither count could reach zero.
    letOwnerGo();
    NPC::onExit();
}

void NpcBoss11Fly::placeOnRing() {
    if (!_ownerHeld) return;
    // Sine on x and cosine on y turn growing angles clockwise: offset 90 plus orbitAngle 90 gives
    // 180, so 120 px straight below the boss.
    const float b = (orbitOffset + owner->orbitAngle) * kRadiansPerDegree;
    setPosition(owner->getPositionX() + kRing * std::sin(b), owner->getPositionY() + kRing * std::cos(b));
}

void NpcBoss11Fly::motionStep(float dt) {
    if (!_ownerHeld) return;
    placeOnRing();
    fireTimer += dt;
    if (!burst.firing) {
        // The timer runs on above the boss, so an overdue escort starts as soon as it drops below.
        if (fireTimer > fireDelay && getPositionY() < owner->getPositionY()) burst.start();
        return;
    }
    if (!burst.shotDue()) return;
    engine::Node* parent = getParent();
    const float x = getPositionX(), y = getPositionY();
    SpriteBoss::muzzleFlash(parent, getTexture(), fireEffect(), engine::Vec2(x, y + kFlashAbove),
                            getLocalZOrder() + kShotZ, true);
    if (parent)
        SpriteBoss::launch(parent, owner->makeBullet(damage), engine::Vec2(x, y - kShotBelow),
                           getLocalZOrder() + kShotZ, "an escort's bullet");
    // The timer also ran during the burst; zeroing it gives the new wait its full length.
    if (burst.shotCount >= kBurst) {
        fireDelay = boss_wander::drawSeconds(childActionTime);
        burst.firing = false;
        fireTimer = 0;
    }
}

bool NpcBoss11Fly::checkBullethit(const engine::Vec2& point) { return boxHit(point, kHalfWidth, kBoxTop, kBoxBottom); }

void NpcBoss11Fly::goDeath() {
    // Counts once, however often goDeath is called.
    if (_ownerHeld && !_countedOut) owner->escortCount -= 1;
    _countedOut = true;
    BossShot::goDeath();
}
