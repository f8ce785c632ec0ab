/*
 * Drops one destructible object down the field and ends it in one of two ways. create builds two
 * sprites on top of NPC::init, which registers the node, and activeMotion puts motionStep in the
 * slot that NPC::update calls. Reaching the bottom ends it inside motionStep, while losing its hit
 * points ends it through NPC::applyHit, goDeath and boomOut. preloadStyles must run first, since
 * init reads the class-wide animations and table row.
 */
#include "enemies/BatmanItem.h"

#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"

namespace {
constexpr int kInfoId = 51055;
constexpr int kLookFrames = 8;
constexpr float kFrame = 0.04f;
constexpr float kLift = 50;
constexpr float kRushY = 240, kRush = 1.03f;
constexpr float kArrivalY = -100;
constexpr float kBoxLow = 25, kBoxHigh = 75, kBoxHalfWidth = 25;
constexpr float kFlash = 0.2f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

// A forever-repeating animation of "<stem><j>.png", j below 8, cached as name.
engine::RefPtr<engine::Animation> lookAnimation(const std::string& stem, const std::string& name) {
    engine::RefPtr<engine::Animation> anim =
        numberedAnimation(stem, 0, kLookFrames - 1, kFrame, MissingFrame::kRefuse, engine::kRepeatForever);
    if (!anim) return NPC::cachedAnimation(name);
    anim->setRestoreOriginalFrame(true);
    engine::AnimationCache::getInstance()->addAnimation(anim.get(), name);
    return anim;
}
}  // namespace

engine::RefPtr<engine::Animation>& BatmanItem::_animObj = *new engine::RefPtr<engine::Animation>;
engine::RefPtr<engine::Animation>& BatmanItem::_animShadow = *new engine::RefPtr<engine::Animation>;
engine::RefPtr<engine::Animation>& BatmanItem::_animBoom = *new engine::RefPtr<engine::Animation>;
std::array<engine::RefPtr<engine::SpriteFrame>, 3>& BatmanItem::_sfBlood =
    *new std::array<engine::RefPtr<engine::SpriteFrame>, 3>;
EnemyInfo& BatmanItem::info = *new EnemyInfo;

BatmanItem* BatmanItem::create(float hp, float damage, float fallSpeed) {
    auto* item = new (std::nothrow) BatmanItem;
    return engine::finishCreate(item, item && item->init(hp, damage, fallSpeed));
}

void BatmanItem::preloadStyles() {
    info = EnemyInfo::getInfoById(kInfoId);
    _animObj = lookAnimation("boss_final_0_item_", "boss_final_0_item_batman");
    _animShadow = lookAnimation("boss_final_0_shadow_", "boss_final_0_shadow_batman");
    for (size_t k = 0; k < _sfBlood.size(); ++k)
        _sfBlood[k] = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("blood_size_2_" +
                                                                                     std::to_string(k) + ".png");
    _animBoom = cachedAnimation("zombie_dead_size_1");
}

bool BatmanItem::init(float h, float d, float v) {
    // Never counted, not even when a failed set-up lets it go again.
    countsAsEnemy = false;
    if (!NPC::init()) return false;
    // The node is already registered here, so a false return below relies on its release to run
    // pushOut and leave the registry.
    itemSprite = engine::Sprite::create();
    shadowSprite = engine::Sprite::create();
    if (!itemSprite || !shadowSprite) return false;
    itemSprite->setTexture(_textureBIG.get());
    itemSprite->setPosition(0, kLift);
    if (_animObj) itemSprite->runAction(engine::Animate::create(_animObj.get()));
    shadowSprite->setTexture(_textureBIG.get());
    if (_animShadow) shadowSprite->runAction(engine::Animate::create(_animShadow.get()));
    addChild(itemSprite, 2);
    addChild(shadowSprite, 2);
    activeMotion();
    fallSpeed = v;
    hp = h;
    damage = d;
    deadSoundIndex = 1;
    hurtBack = 0;
    enemyId = info.id;
    // A negative point becomes 0; cast straight to unsigned, -1 would turn into 4294967295.
    score = info.point > 0 ? static_cast<unsigned>(info.point) : 0u;
    return true;
}

void BatmanItem::activeMotion() { stepFunc = static_cast<StepFunc>(&BatmanItem::motionStep); }

void BatmanItem::deactiveMotion() { destoryUpdate(); }

// Moves first and tests the new height, so speed gained in a step shows from the next one. At 300
// px/s and a pass of 0.02 the object goes from y 243 to 237 and leaves with 309.
void BatmanItem::motionStep(float) {
    const float y = getPositionY() - fallSpeed * LogicTimer::currentPassLogic;
    setPositionY(y);
    if (y < kRushY) fallSpeed *= kRush;
    if (y < kArrivalY) {
        BattleRunningData::data.changeHP(-damage);
        // Stopping the updates keeps the damage to one charge while the node waits out the delay,
        // and pushOut makes a late hit end early in applyHit, without score.
        deactiveMotion();
        pushOut();
        runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create()));
    }
}

// boxHit takes the high edge before the low one. With the published position at (300, 500), x 275
// to 325 and y 525 to 575 hit, edges included.
bool BatmanItem::checkBullethit(const engine::Vec2& point) { return boxHit(point, kBoxHalfWidth, kBoxHigh, kBoxLow); }

void BatmanItem::goHurt() {
    itemSprite->setColor(kRed);
    // Dropping the pending call restarts the flash: hits at 0 and 0.1 s keep the object red until
    // 0.3 s.
    unschedule(schedule_selector(BatmanItem::whiteBack));
    scheduleOnce(schedule_selector(BatmanItem::whiteBack), kFlash);
}

void BatmanItem::whiteBack(float) { itemSprite->setColor(kWhite); }

void BatmanItem::goDeath() {
    // Ends the fall so the burst stays in place. After applyHit or forceDeadOne isActive is
    // already false, so the pushOut below only matters for a direct call.
    deactiveMotion();
    pushOut();
    boomOut();
}

void BatmanItem::boomOut() {
    playDeadEffect();
    // A whiteBack still pending from an earlier hit would otherwise turn the burst white midway.
    unschedule(schedule_selector(BatmanItem::whiteBack));
    itemSprite->setColor(bloodColor);
    itemSprite->stopAllActions();
    engine::Animation* boom = _animBoom ? _animBoom.get() : cachedAnimation("zombie_dead_size_1");
    itemSprite->runAction(engine::Sequence::create(
        engine::Animate::create(boom), engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
    shadowSprite->runAction(engine::FadeTo::create(0.2f, 0));
    dropCoin();

    const int pick = engine::Random::randomInt(0, 2);
    const bool flipX = engine::Random::randomInt(0, 1) == 1;
    const bool flipY = engine::Random::randomInt(0, 1) == 1;
    engine::Node* parent = getParent();
    engine::SpriteFrame* frame = _sfBlood[static_cast<size_t>(pick)].get();
    if (!parent || !frame) return;
    engine::Sprite* splat = engine::Sprite::createWithSpriteFrame(frame);
    if (!splat) return;
    splat->setColor(bloodColor);
    splat->setFlippedX(flipX);
    splat->setFlippedY(flipY);
    splat->setPosition(getPosition());
    splat->setOpacity(0);
    // The splat hangs on the parent because this node is removed when the burst ends and would
    // take a child with it.
    parent->addChild(splat, -1);
    splat->runAction(engine::Sequence::create(engine::FadeTo::create(0.4f, 255), engine::DelayTime::create(0.7f),
                                              engine::FadeTo::create(4.f, 0), engine::RemoveSelf::create()));
}
