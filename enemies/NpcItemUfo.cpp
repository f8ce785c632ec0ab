/*
 * A saucer glides in, lands, drifts about while the kind of its ball keeps changing, and gives up
 * the ball when hit. motionStep runs the glide and walkStep the drift; activeMove makes the saucer
 * hittable after the landing. The first hit releases the ball and ballReady makes it hittable
 * again, and the second hit hands ballKind to _skill_call_back. If the stay runs out before the
 * first hit, the saucer leaves without that call. Both endings go through pushOut, goDeath and
 * deadStep, which finally removes the node.
 */
#include "enemies/NpcItemUfo.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "app/SoundFunctions.h"
#include "enemies/UfoSmoke.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"

namespace {
constexpr const char* kTag = "enemies";
constexpr float kHigh = 640;       // body and ball above the shadow while gliding in
constexpr float kLanded = 144;     // ... and once landed
constexpr float kLandingY = 900;   // below it the saucer lands
constexpr float kLanding = 1.6f;
constexpr float kLeft = 160, kRight = 480, kBottom = 480, kTop = 720;
constexpr float kSmokeGap = 0.033;
constexpr float kSmokeX = 59, kSmokeY = -45;
constexpr int kSmokeBelow = 36;  // puffs draw this far behind the saucer
constexpr float kMaskX = 61, kMaskY = 42;
constexpr float kFlameLeftX = 2, kFlameRightX = 120, kFlameY = -3;
constexpr float kAway = 1136;
const char* const kBallNames[4] = {"special_ufo_type_0.png", "special_ufo_type_1.png", "special_ufo_type_2.png",
                                   "special_ufo_type_3.png"};
const char* const kMaskNames[4] = {"special_ufo_type_0_1.png", "special_ufo_type_1_1.png", "special_ufo_type_2_1.png",
                                   "special_ufo_type_3_1.png"};

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

engine::Sprite* spriteOf(engine::SpriteFrame* frame) {
    // A frame that was not found gives an empty sprite, so missing art alone does not make the
    // set-up fail.
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
}

engine::ActionInterval* eased(engine::ActionInterval* a, bool easeOut) {
    // Ease-out starts fast and slows down, ease-in does the reverse. The casts give both branches
    // one type, which the conditional needs.
    return easeOut ? static_cast<engine::ActionInterval*>(engine::EaseSineOut::create(a))
                   : static_cast<engine::ActionInterval*>(engine::EaseSineIn::create(a));
}
}  // namespace

engine::RefPtr<engine::SpriteFrame>& NpcItemUfo::_body_frame = *new engine::RefPtr<engine::SpriteFrame>;
engine::RefPtr<engine::SpriteFrame>& NpcItemUfo::_shadow_frame = *new engine::RefPtr<engine::SpriteFrame>;
std::array<engine::RefPtr<engine::SpriteFrame>, 4>& NpcItemUfo::_ball_frame =
    *new std::array<engine::RefPtr<engine::SpriteFrame>, 4>;
std::array<engine::RefPtr<engine::SpriteFrame>, 4>& NpcItemUfo::_ball_mask =
    *new std::array<engine::RefPtr<engine::SpriteFrame>, 4>;
engine::RefPtr<engine::Animation>& NpcItemUfo::_fire_foot = *new engine::RefPtr<engine::Animation>;

NpcItemUfo* NpcItemUfo::create(float stayTime, float speed, float switchTime, int itemType0, int itemType1,
                               int itemType2) {
    auto* npc = new (std::nothrow) NpcItemUfo;
    return engine::finishCreate(npc,
                                npc && npc->init(stayTime, speed, switchTime, itemType0, itemType1, itemType2));
}

void NpcItemUfo::preloadStyles() {
    UfoSmoke::smokeFrame = frameNamed("bullet_b_smoke.png");
    _shadow_frame = frameNamed("shadow_size_0.png");
    _body_frame = frameNamed("special_ufo_body.png");
    for (size_t k = 0; k < 4; ++k) {
        _ball_frame[k] = frameNamed(kBallNames[k]);
        _ball_mask[k] = frameNamed(kMaskNames[k]);
    }
    _fire_foot = numberedAnimation("special_ufo_foot_", 0, 1, 0.04f, MissingFrame::kRefuse, engine::kRepeatForever);
    if (_fire_foot) {
        _fire_foot->setRestoreOriginalFrame(false);
        engine::AnimationCache::getInstance()->addAnimation(_fire_foot.get(), "special_item_ufo_fire_foot");
    } else {
        // When the frames cannot be built, an animation already cached under the same name is
        // used; with none there, the flames stay without an action.
        _fire_foot = cachedAnimation("special_item_ufo_fire_foot");
    }
}

// --- set-up -----------------------------------------------------------------------------

bool NpcItemUfo::init(float stay, float speed, float switchSeconds, int t0, int t1, int t2) {
    // False until activeMove, so hits during the glide and the landing have no effect.
    ballShootable = false;
    countsAsEnemy = false;  // never counted, not even when a failed set-up lets it go
    bodySprite = spriteOf(_body_frame.get());
    if (!bodySprite) return false;
    bodySprite->setPosition(0, kHigh);
    if (!NPC::init()) return false;
    ballReleased = false;
    stayTime = stay;
    switchTime = switchSeconds;
    stayTimer = 0;
    shadowSprite = spriteOf(_shadow_frame.get());
    ballSprite = spriteOf(_ball_frame[0].get());
    maskSprite = spriteOf(_ball_mask[0].get());
    if (!shadowSprite || !ballSprite || !maskSprite) return false;
    addChild(shadowSprite);
    ballSprite->setPosition(0, kHigh);
    addChild(ballSprite, 2);
    maskSprite->setPosition(kMaskX, kMaskY);
    // As a child of the ball the mask moves, scales and hides with it. Its glow repeats every 1.4
    // s.
    ballSprite->addChild(maskSprite);
    maskSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(0.6f, 255), engine::FadeTo::create(0.8f, 0))));
    // The drawing order is shadow 0, body 1, ball 2; the flames hang on the body at -1, behind it.
    addChild(bodySprite, 1);
    for (float x : {kFlameLeftX, kFlameRightX}) {
        engine::Sprite* flame = engine::Sprite::create();
        if (!flame) continue;
        flame->setTexture(_textureBIG.get());
        flame->setPosition(x, kFlameY);
        // The exact comparison works because x is a copy of one of the two constants. The right
        // flame is the mirror image of the left.
        flame->setFlippedX(x == kFlameRightX);
        if (_fire_foot) flame->runAction(engine::Animate::create(_fire_foot.get()));
        bodySprite->addChild(flame, -1);
    }
    typeThresholds = {t0, t1, t2};
    velocity = engine::Vec2(0, -speed);
    moveSpeed = speed;
    // Far more than ordinary damage can use up; what a hit leads to is decided in goHurt.
    hp = 1e11f;
    damage = 0;
    enemyId = -1;
    score = 1;
    deadSoundIndex = 1;
    // Comes last, because it draws the first kind and so needs the ball, the mask and the
    // thresholds.
    activeMotion();
    return true;
}

void NpcItemUfo::activeMotion() {
    resetType();
    smokeTimer = 0;
    stepFunc = static_cast<StepFunc>(&NpcItemUfo::motionStep);
    // Removed before it is scheduled, so that a repeated call does not rely on how a duplicate is
    // treated.
    unschedule(schedule_selector(NpcItemUfo::smokeStep));
    schedule(schedule_selector(NpcItemUfo::smokeStep));
}

void NpcItemUfo::deactiveMotion() { destoryUpdate(); }

void NpcItemUfo::resetType() {
    const int r = engine::Random::randomInt(0, 99);
    int kind = 3;
    // Counting down leaves the lowest index whose threshold is above r, and 3 when none is. With
    // thresholds 30, 60 and 90 a draw of 45 gives kind 1 and a draw of 95 gives kind 3, so the
    // shares are 30, 30, 30 and 10 percent. The thresholds are cumulative and have to rise.
    for (int k = 2; k >= 0; --k)
        if (typeThresholds[static_cast<size_t>(k)] > r) kind = k;
    ballKind = kind;
    // A missing frame leaves the former picture in place, although ballKind has already changed.
    if (engine::SpriteFrame* f = _ball_frame[static_cast<size_t>(kind)].get()) ballSprite->setSpriteFrame(f);
    if (engine::SpriteFrame* f = _ball_mask[static_cast<size_t>(kind)].get()) maskSprite->setSpriteFrame(f);
}

void NpcItemUfo::newDirection() {
    // The sideways part is 50 to 100 percent of the speed and the vertical part fills up the rest,
    // so the total stays the same: speed 100 and a draw of 60 give 60 and 80.
    float vx = moveSpeed * 0.01f * static_cast<float>(engine::Random::randomInt(50, 100));
    // At a draw of 100 rounding could push the difference just below zero, and the square root
    // would then not be a number; the max prevents that.
    float vy = std::sqrt(std::max(0.f, moveSpeed * moveSpeed - vx * vx));
    if (engine::Random::randomInt(0, 1) == 1) vx = -vx;
    if (engine::Random::randomInt(0, 1) == 1) vy = -vy;
    velocity = engine::Vec2(vx, vy);
}

// --- flight -------------------------------------------------------------------------------

void NpcItemUfo::motionStep(float dt) {
    setPositionY(getPositionY() - moveSpeed * dt);
    if (getPositionY() >= kLandingY) return;
    // The stay is counted from here, so it includes the 1.6 s landing in which the ball cannot be
    // hit yet.
    stayTimer = 0;
    switchTimer = 0;
    newDirection();
    // The drift starts at once, while the body is still sinking towards its shadow; activeMove
    // follows when the sinking ends.
    stepFunc = static_cast<StepFunc>(&NpcItemUfo::walkStep);
    bodySprite->runAction(engine::Sequence::create(eased(engine::MoveTo::create(kLanding, {0, kLanded}), true),
                                                   engine::CallFunc::create([this] { activeMove(); })));
}

void NpcItemUfo::activeMove() {
    ballShootable = true;
    hitHalfWidth = 60;
    hitHalfHeight = 40;
}

void NpcItemUfo::walkStep(float dt) {
    setPosition(getPosition() + velocity * dt);
    switchTimer += dt;
    stayTimer += dt;
    // The ball copies the body's place on each step, which also brings it down during the landing.
    // This ends with the release, after which the ball has moves of its own.
    ballSprite->setPosition(bodySprite->getPosition());
    if (switchTimer > switchTime) {
        switchTimer = 0;
        resetType();
    }
    if (stayTimer > stayTime) {
        // The stay is over with the ball not taken, so it is hidden before the death effect that
        // would show it swelling. The return keeps the rest of the step from steering a saucer
        // that is leaving.
        ballSprite->setVisible(false);
        pushOut();
        goDeath();
        return;
    }
    // One chance in 121 per step, about once every two seconds at 60 steps a second.
    if (engine::Random::randomInt(0, 120) == 0) newDirection();
    const float x = getPositionX(), y = getPositionY();
    // Turned only when outside and still heading outwards. The saucer lands just below 900, above
    // kTop; a test of position alone would flip its direction on each step and hold it there.
    if ((x < kLeft && velocity.x < 0) || (x > kRight && velocity.x > 0)) velocity.x = -velocity.x;
    if ((y < kBottom && velocity.y < 0) || (y > kTop && velocity.y > 0)) velocity.y = -velocity.y;
}

void NpcItemUfo::smokeStep(float) {
    // The time comes from LogicTimer, and the scheduler's own argument is ignored.
    smokeTimer += LogicTimer::currentPassS;
    if (!(static_cast<double>(smokeTimer) > kSmokeGap)) return;
    smokeTimer = 0;
    engine::Node* parent = getParent();
    if (!parent) return;
    // The puffs belong to the parent, so they stay behind where they were made. The body's height
    // is added: during the glide, with the saucer at y 1000, they appear at 1000 + 640 - 45 =
    // 1595.
    const engine::Vec2 at = getPosition() + bodySprite->getPosition();
    for (float side : {-kSmokeX, kSmokeX}) {
        UfoSmoke* puff = UfoSmoke::create();
        if (!puff) continue;
        puff->setPosition(at + engine::Vec2(side, kSmokeY));
        parent->addChild(puff, getLocalZOrder() - kSmokeBelow);
    }
}

// --- hits ---------------------------------------------------------------------------------

void NpcItemUfo::publishHitView() {
    NPC::publishHitView();
    // checkBullethit reads these copies and not the live sprite. The ball's own height is taken,
    // so the box follows it as it falls and bobs.
    ballView.ballY = ballSprite ? ballSprite->getPositionY() : 0.f;
    ballView.halfWidth = hitHalfWidth;
    ballView.halfHeight = hitHalfHeight;
    ballView.shootable = ballShootable;
}

bool NpcItemUfo::checkBullethit(const engine::Vec2& point) {
    if (!ballView.shootable) return false;
    // The box is measured from the saucer's position, up to the ball: at height 144 with
    // half-height 40 it spans 104 to 184.
    return boxHit(point, ballView.halfWidth, ballView.ballY + ballView.halfHeight,
                  ballView.ballY - ballView.halfHeight);
}

void NpcItemUfo::goHurt() {
    // Also swallows hits between the release and ballReady, so one burst of fire cannot both free
    // the ball and collect it at once.
    if (!ballShootable) return;
    if (!ballReleased) {
        ballReleased = true;
        ballShootable = false;
        // Stops walkStep, and with it the changes of kind and the stay timer: the kind shown at
        // the release is the one that will be granted.
        deactiveMotion();
        bodySprite->stopAllActions();
        bodySprite->runAction(engine::Sequence::create(eased(engine::MoveBy::create(0.2f, {0, -32}), true),
                                                       eased(engine::MoveBy::create(1.f, {0, kAway}), false)));
        shadowSprite->runAction(engine::ScaleTo::create(0.4f, 0.5f));
        // The fall and the bobbing below run at the same time; both are relative moves, so neither
        // sets an absolute place. The ball can be hit again after the 0.4 s fall.
        ballSprite->runAction(engine::Sequence::create(eased(engine::MoveBy::create(0.4f, {0, -64}), false),
                                                       engine::CallFunc::create([this] { ballReady(); })));
        // The four moves, -16, +16, +16 and -16, add up to zero, so the ball does not drift
        // however often they repeat.
        ballSprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            eased(engine::MoveBy::create(0.4f, {0, -16}), true), eased(engine::MoveBy::create(0.4f, {0, 16}), false),
            eased(engine::MoveBy::create(0.4f, {0, 16}), true), eased(engine::MoveBy::create(0.4f, {0, -16}), false))));
        PLAY_EFFECT("sfx_hit_fly");
        return;
    }
    PLAY_EFFECT("sfx_hit_item");
    // Without a receiver the item is used up all the same, and only a log line tells of it.
    if (_skill_call_back)
        _skill_call_back(ballKind);
    else
        engine::logError(kTag, "an item of kind " + std::to_string(ballKind) + " was collected with no one to grant it");
    pushOut();
    goDeath();
}

void NpcItemUfo::ballReady() {
    // The ball is now alone, so the box shrinks from 60 by 40 to 28 by 28, measured from its
    // centre.
    ballShootable = true;
    hitHalfWidth = 28;
    hitHalfHeight = 28;
}

// --- leaving ------------------------------------------------------------------------------

void NpcItemUfo::goDeath() {
    playDeadEffect();
    deactiveMotion();
    // A further hit during the farewell would otherwise reach goHurt and could grant the item
    // twice.
    ballShootable = false;
    scheduleOnce(schedule_selector(NpcItemUfo::deadStep), 0.1f);
}

void NpcItemUfo::deadStep(float) {
    maskSprite->stopAllActions();
    maskSprite->setVisible(false);
    ballSprite->stopAllActions();
    ballSprite->setScale(0.7f);
    // Growth and fade both end at 0.4 s, well before the node is removed.
    ballSprite->runAction(engine::Spawn::create(
        eased(engine::ScaleTo::create(0.4f, 2.f), true),
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::FadeTo::create(0.3f, 0))));
    bodySprite->stopAllActions();
    // After an expired stay this is the saucer's departure; after a collected ball the body has
    // already been sent upwards, and this carries it on.
    bodySprite->runAction(eased(engine::MoveBy::create(1.f, {0, kAway}), false));
    // The removal hangs on the shadow's fade, which lasts 1 s like the body's flight, so it does
    // not cut the other actions short.
    shadowSprite->runAction(engine::Sequence::create(
        engine::FadeTo::create(1.f, 0), engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
