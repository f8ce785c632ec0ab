/*
 * Runs a falling object made of two animated child sprites, the object and its shadow, under a
 * node whose position is the shadow's. motionStep lowers the node until it either passes the
 * strike height, which costs the player hit points, or is shot down through goDeath. Both ends
 * stop the stepping, call pushOut and finish in boomOut, which plays the explosion and then
 * removes the node. The looks are shared styles that preloadStyles has to load before create can
 * succeed.
 */
#include "enemies/ThrowerItem.h"

#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "enemies/NpcTitan.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Log.h"

namespace {
constexpr const char* kTag = "enemies";
constexpr int kStyles = 4;
constexpr int kFirstInfoId = 51051;
constexpr int kLookFrames[kStyles] = {7, 8, 8, 6};
constexpr float kFrame = 0.04f;
constexpr float kLift = 50;     // the object above its shadow
constexpr float kBottom = 64;   // below it the item strikes
constexpr float kBoxLow = 25, kBoxHigh = 75, kBoxHalfWidth = 25;
constexpr float kFlash = 0.1f;
constexpr float kFade = 0.2f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
}  // namespace

std::vector<std::shared_ptr<const ThrowerItemStyle>>& ThrowerItem::allStyles =
    *new std::vector<std::shared_ptr<const ThrowerItemStyle>>;

ThrowerItem* ThrowerItem::create(int style, float hp, float damage, float speed) {
    auto* item = new (std::nothrow) ThrowerItem;
    return engine::finishCreate(item, item && item->init(style, hp, damage, speed));
}

void ThrowerItem::preloadStyles() {
    allStyles.clear();
    for (int i = 0; i < kStyles; ++i) {
        auto s = std::make_shared<ThrowerItemStyle>();
        s->info = EnemyInfo::getInfoById(kFirstInfoId + i);
        const std::string stem = "boss_attack_" + std::to_string(i);
        // Both loops are cached under an "_item_" name, 0 for the object and 1 for the shadow:
        // look 2 gives "boss_attack_2_item_0" and "boss_attack_2_item_1".
        s->itemAnim = NpcTitan::cacheFrames(stem + "_item_", kLookFrames[i], kFrame, engine::kRepeatForever,
                                            stem + "_item_0");
        s->shadowAnim = NpcTitan::cacheFrames(stem + "_shadow_", kLookFrames[i], kFrame, engine::kRepeatForever,
                                              stem + "_item_1");
        s->itemAnim->setRestoreOriginalFrame(true);
        s->shadowAnim->setRestoreOriginalFrame(true);
        allStyles.push_back(std::move(s));
    }
    // One explosion, played once, serves all the looks; the name it is cached under is the one
    // boomOut falls back on.
    ThrowerItemStyle::_animBoom = NpcTitan::cacheFrames("item_die_", 15, kFrame, 1, "boss_attack_item_die");
}

bool ThrowerItem::init(int style, float h, float d, float v) {
    // Checked against the list as loaded, so before preloadStyles each style is refused.
    if (style < 0 || static_cast<size_t>(style) >= allStyles.size()) {
        engine::logError(kTag, "thrower item style " + std::to_string(style) + " is not one of the " +
                                   std::to_string(allStyles.size()) + " loaded");
        return false;
    }
    // Never counted, not even when a failed set-up lets it go again.
    countsAsEnemy = false;
    if (!NPC::init()) return false;
    itemStyle = allStyles[static_cast<size_t>(style)];
    itemSprite = engine::Sprite::create();
    shadowSprite = engine::Sprite::create();
    if (!itemSprite || !shadowSprite) return false;
    itemSprite->setTexture(_textureBIG.get());
    itemSprite->setPosition(0, kLift);
    itemSprite->runAction(engine::Animate::create(itemStyle->itemAnim.get()));
    addChild(itemSprite, 2);
    shadowSprite->setTexture(_textureBIG.get());
    shadowSprite->runAction(engine::Animate::create(itemStyle->shadowAnim.get()));
    addChild(shadowSprite, 2);
    activeMotion();
    enemyId = itemStyle->info.id;
    score = itemStyle->info.point > 0 ? static_cast<unsigned>(itemStyle->info.point) : 0u;
    deadSoundIndex = 1;
    fallSpeed = v;
    hp = h;
    damage = d;
    hurtBack = 0;
    return true;
}

void ThrowerItem::activeMotion() { stepFunc = static_cast<StepFunc>(&ThrowerItem::motionStep); }

void ThrowerItem::deactiveMotion() { destoryUpdate(); }

// At 300 px/s and a dt of 0.02 s a step is 6 px, so an item at 68 strikes on reaching 62. Stepping
// ends in that same step; otherwise the damage would be charged again on each step while the
// explosion plays.
void ThrowerItem::motionStep(float dt) {
    setPositionY(getPositionY() - fallSpeed * dt);
    if (getPositionY() < kBottom) {
        BattleRunningData::data.changeHP(-damage);
        deactiveMotion();
        pushOut();
        boomOut();
    }
}

// The same ending as a strike, but without the damage to the player.
void ThrowerItem::goDeath() {
    deactiveMotion();
    pushOut();
    boomOut();
}

void ThrowerItem::boomOut() {
    playDeadEffect();
    // The explosion plays on the object's own sprite, which may still be red from the last hit.
    itemSprite->setColor(kWhite);
    // The look's animation repeats forever, so it has to be stopped or it would go on setting
    // frames over the explosion's.
    itemSprite->stopAllActions();
    shadowSprite->runAction(engine::FadeTo::create(kFade, 0));
    engine::Animation* boom =
        ThrowerItemStyle::_animBoom ? ThrowerItemStyle::_animBoom.get() : cachedAnimation("boss_attack_item_die");
    // Removing the item at the end of the explosion takes both child sprites with it; the shadow
    // has faded out on its own 0.2 s timing.
    itemSprite->runAction(engine::Sequence::create(engine::Animate::create(boom),
                                                   engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}

void ThrowerItem::goHurt() {
    itemSprite->setColor(kRed);
    // A new hit during the flash restarts its 0.1 s instead of letting the earlier timer end it.
    unschedule(schedule_selector(ThrowerItem::whiteBack));
    scheduleOnce(schedule_selector(ThrowerItem::whiteBack), kFlash);
}

void ThrowerItem::whiteBack(float) { itemSprite->setColor(kWhite); }

// The upper edge is passed before the lower one. For an item at (200, 300) the box runs from x 175
// to 225 and y 325 to 375, around the object's centre at y 350.
bool ThrowerItem::checkBullethit(const engine::Vec2& point) { return boxHit(point, kBoxHalfWidth, kBoxHigh, kBoxLow); }
