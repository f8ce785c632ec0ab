/*
 * Drives the boss as a state machine whose current state is the method held in stepFunc. init
 * fills the action table and starts the entry, motionStep; pickAction then draws a move, an attack
 * or a defence, and the latter two end in activeMove, so a move lies between any two of them. The
 * states share frameIndex, frameTimer and stateTimer. attackStep only orders children through
 * childrenToDrop, and the separate createChild schedule works that count off. preloadStyles has to
 * run before create, since init reads the frames and einfo it fills.
 */
#include "enemies/NpcBatMan.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "enemies/BatmanItem.h"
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
constexpr int kInfoId = 41049;
constexpr int kMoveFrames = 21, kAttackFrames = 21, kDefenseFrames = 9, kDieFrames = 57;
constexpr float kDieFrame = 0.04f;
constexpr float kFrameGap = 0.032f;
constexpr unsigned kCoins = 30;
constexpr float kBodyX = 48, kBodyY = 192;
constexpr float kBarX = 196.5f, kBarY = 192;
constexpr float kFlashX = 196.5f, kFlashY = 98;
constexpr float kHover = 16, kHoverTime = 0.4f;
constexpr float kDropGap = 0.2f;  // s between two children
constexpr float kDropY = 1150;
constexpr int kDropLeft = 140, kDropRight = 500;
constexpr int kDropFrame = 9;     // the attack frame that starts a batch
constexpr int kEntryLow = 800, kEntryHigh = 900;
constexpr float kLeft = 160, kRight = 480, kBottom = 240, kTop = 720;
constexpr float kBoxLow = 128, kBoxHigh = 32, kBoxHalfWidth = 36;
constexpr float kFlash = 0.1f;
constexpr float kDeathDelay = 0.1f;
constexpr float kShadowFade = 1.2f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

void fill(NpcBatMan::Frames& frames, const std::string& stem, int count) {
    frames.clear();
    // A name without a cached frame leaves a null entry, so the other indexes and the timing stay
    // the same; showFrame skips it and the previous picture stays.
    for (const std::string& name : numberedFrameNames(stem, 0, count - 1)) frames.emplace_back(frameNamed(name));
}

// One hover swing: 0.4 s by dy, eased in or out.
engine::ActionInterval* swing(float dy, bool easeOut) {
    engine::MoveBy* move = engine::MoveBy::create(kHoverTime, engine::Vec2(0, dy));
    return easeOut ? static_cast<engine::ActionInterval*>(engine::EaseSineOut::create(move))
                   : static_cast<engine::ActionInterval*>(engine::EaseSineIn::create(move));
}
}  // namespace

NpcBatMan::Frames& NpcBatMan::_animMove = *new NpcBatMan::Frames;
NpcBatMan::Frames& NpcBatMan::_animAtk = *new NpcBatMan::Frames;
NpcBatMan::Frames& NpcBatMan::_animDefense = *new NpcBatMan::Frames;
engine::RefPtr<engine::Animation>& NpcBatMan::_animDead = *new engine::RefPtr<engine::Animation>;
engine::RefPtr<engine::SpriteFrame>& NpcBatMan::_frame_shadow = *new engine::RefPtr<engine::SpriteFrame>;
engine::RefPtr<engine::SpriteFrame>& NpcBatMan::_frame_circle = *new engine::RefPtr<engine::SpriteFrame>;
engine::RefPtr<engine::SpriteFrame>& NpcBatMan::_frame_hp_bar = *new engine::RefPtr<engine::SpriteFrame>;
engine::RefPtr<engine::SpriteFrame>& NpcBatMan::_frame_hp_back = *new engine::RefPtr<engine::SpriteFrame>;
EnemyInfo& NpcBatMan::einfo = *new EnemyInfo;

NpcBatMan* NpcBatMan::create(float hp, float speed, float damage, const Pair* actionTime, const Pair* holdTime,
                             const Pair* attackDefence, int childNumber, float childHp, float childSpeed) {
    auto* npc = new (std::nothrow) NpcBatMan;
    return engine::finishCreate(npc, npc && npc->init(hp, speed, damage, actionTime, holdTime, attackDefence,
                                                      childNumber, childHp, childSpeed));
}

void NpcBatMan::preloadStyles() {
    _frame_shadow = frameNamed("shadow_size_0.png");
    _frame_circle = frameNamed("boss_final_atk_flash.png");
    _frame_hp_bar = frameNamed("boss_final_hp_bar.png");
    _frame_hp_back = frameNamed("boss_final_hp_bar_back.png");
    einfo = EnemyInfo::getInfoById(kInfoId);
    fill(_animMove, "boss_final_0_move_", kMoveFrames);
    fill(_animAtk, "boss_final_0_attack_", kAttackFrames);
    fill(_animDefense, "boss_final_0_defense_", kDefenseFrames);
    _animDead = numberedAnimation("boss_final_0_die_", 0, kDieFrames - 1, kDieFrame, MissingFrame::kRefuse, 1);
    if (_animDead) {
        // Without this the body would jump back to its earlier frame once the death has played.
        _animDead->setRestoreOriginalFrame(false);
        engine::AnimationCache::getInstance()->addAnimation(_animDead.get(), "zombie_boss_fie_batman");
    } else {
        _animDead = cachedAnimation("zombie_boss_fie_batman");
    }
    BatmanItem::preloadStyles();
}

// --- set-up -----------------------------------------------------------------------------

bool NpcBatMan::init(float h, float speed, float damage, const Pair* actionTime, const Pair* holdTime,
                     const Pair* attackDefence, int children, float cHp, float cSpeed) {
    if (!actionTime || !holdTime || !attackDefence) {
        engine::logError(kTag, "the final boss was made without its time pairs");
        return false;
    }
    engine::SpriteFrame* first = _animMove.empty() ? nullptr : _animMove[0].get();
    bodySprite = first ? engine::Sprite::createWithSpriteFrame(first) : engine::Sprite::create();
    if (!bodySprite) return false;
    bodySprite->setPosition(kBodyX, kBodyY);
    if (!NPC::init()) return false;
    coinCount = kCoins;
    if (_frame_shadow) setSpriteFrame(_frame_shadow.get());
    addChild(bodySprite, 2);
    // Each outward swing slows down and each return speeds up, which joins into one smooth wave.
    // The four moves add up to 0, so the body goes 192, 176, 192, 208, 192 every 1.6 s without
    // drifting.
    bodySprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        swing(-kHover, true), swing(kHover, false), swing(kHover, true), swing(-kHover, false))));
    moveSpeed = speed;
    activeMotion();
    childNumber = children;
    velocity = engine::Vec2(0, -speed);
    enemyId = einfo.id;
    score = einfo.point > 0 ? static_cast<unsigned>(einfo.point) : 0u;
    actionTimeMin = (*actionTime)[0];
    actionTimeMax = (*actionTime)[1];
    holdTimeMin = (*holdTime)[0];
    holdTimeMax = (*holdTime)[1];
    hp = maxHp = h;
    attackDamage = damage;
    childHp = cHp;
    childSpeed = cSpeed;
    hurtBack = 0;
    invulnerable = false;
    actionTable.fill(0);
    // Attacks take the first slots, defences the next, and slots left at 0 mean a move. The pair
    // {3, 4} fills slots 0 to 2 with 1 and 3 to 6 with 2, leaving three for moves; {8, 5} is cut
    // to 8 and 2. The limits keep both loops inside the table.
    const int attacks = std::clamp((*attackDefence)[0], 0, 10);
    const int defences = std::clamp((*attackDefence)[1], 0, 10 - attacks);
    for (int i = 0; i < attacks; ++i) actionTable[static_cast<size_t>(i)] = 1;
    for (int i = attacks; i < attacks + defences; ++i) actionTable[static_cast<size_t>(i)] = 2;
    hpBar = NpcHPView::create(_frame_hp_back.get(), _frame_hp_bar.get());
    if (hpBar) {
        hpBar->setPosition(kBarX, kBarY);
        hpBar->setProgress(1);
        bodySprite->addChild(hpBar);
    }
    return true;
}

// --- frames -------------------------------------------------------------------------------

bool NpcBatMan::frameTick(float dt) {
    frameTimer += dt;
    if (!(frameTimer > kFrameGap)) return false;
    // Time past the limit is dropped, not carried over, so a call gives at most one tick; with
    // passes of 0.0167 s every second call ticks.
    frameTimer = 0;
    // This ends a red hit flash at the next tick, often before whiteBack is due.
    bodySprite->setColor(kWhite);
    return true;
}

void NpcBatMan::showFrame(const Frames& frames, int index) {
    if (index < 0 || static_cast<size_t>(index) >= frames.size()) return;
    if (engine::SpriteFrame* f = frames[static_cast<size_t>(index)].get()) bodySprite->setSpriteFrame(f);
}

// --- entry and moves ------------------------------------------------------------------------

void NpcBatMan::activeMotion() {
    frameIndex = 0;
    frameTimer = 0;
    if (engine::Random::randomInt(0, 1) == 0) bodySprite->setFlippedX(true);
    stepFunc = static_cast<StepFunc>(&NpcBatMan::motionStep);
    // Removing the timer first restarts the interval if the entry is run again. The timer then
    // runs on through the states and finds nothing to do until an attack sets childrenToDrop.
    unschedule(schedule_selector(NpcBatMan::createChild));
    schedule(schedule_selector(NpcBatMan::createChild), kDropGap);
}

void NpcBatMan::deactiveMotion() {
    frameTimer = 0;
    frameIndex = 0;
    // Children of the last attack that are still waiting are not dropped after this.
    unschedule(schedule_selector(NpcBatMan::createChild));
    destoryUpdate();
}

void NpcBatMan::motionStep(float) {
    const float dt = LogicTimer::currentPassLogic;
    setPositionY(getPositionY() - moveSpeed * dt);
    if (!frameTick(dt)) return;
    showFrame(_animMove, frameIndex);
    if (++frameIndex >= static_cast<int>(_animMove.size())) frameIndex = 0;
    // The limit is drawn anew on each tick: above 900 the entry goes on, below 800 it ends at
    // once, and at 850 it ends on about half the ticks.
    if (getPositionY() < static_cast<float>(engine::Random::randomInt(kEntryLow, kEntryHigh))) pickAction();
}

void NpcBatMan::pickAction() {
    switch (actionTable[static_cast<size_t>(engine::Random::randomInt(0, 9))]) {
        case 1: activeAttack(); break;
        case 2: activeDefense(); break;
        default: activeMove(); break;
    }
}

void NpcBatMan::reSpeed() {
    // vx is a random share of moveSpeed and vy supplies the rest by Pythagoras, which keeps the
    // length: at speed 100 a draw of 60 gives 60 and 80.
    float vx = moveSpeed * 0.01f * static_cast<float>(engine::Random::randomInt(0, 100));
    // The max stops rounding from handing sqrt a negative number when vx is the whole speed.
    float vy = std::sqrt(std::max(0.f, moveSpeed * moveSpeed - vx * vx));
    if (engine::Random::randomInt(0, 1) == 1) vx = -vx;
    if (engine::Random::randomInt(0, 1) == 1) vy = -vy;
    velocity = engine::Vec2(vx, vy);
}

void NpcBatMan::activeMove() {
    reSpeed();
    stepFunc = static_cast<StepFunc>(&NpcBatMan::moveStep);
    stateDuration = static_cast<float>(engine::Random::randomInt(actionTimeMin, actionTimeMax)) / 1000.f;
    frameIndex = 0;
    stateTimer = 0;
    frameTimer = 0;
}

void NpcBatMan::moveStep(float) {
    const float dt = LogicTimer::currentPassLogic;
    setPosition(getPosition() + velocity * dt);
    stateTimer += dt;
    if (!frameTick(dt)) return;
    // About one tick in 97 changes direction. This comes before the bounds test so that a new
    // direction leading out is turned back on the same tick.
    if (engine::Random::randomInt(0, 96) == 0) reSpeed();
    const float x = getPositionX(), y = getPositionY();
    // Only an outward velocity is flipped. Testing the position alone would flip it again on every
    // tick spent outside and could hold the boss there. The same test brings down a boss that
    // starts its first move above 720.
    if ((x < kLeft && velocity.x < 0) || (x > kRight && velocity.x > 0)) velocity.x = -velocity.x;
    if ((y < kBottom && velocity.y < 0) || (y > kTop && velocity.y > 0)) velocity.y = -velocity.y;
    showFrame(_animMove, frameIndex);
    if (++frameIndex >= static_cast<int>(_animMove.size())) frameIndex = 0;
    if (stateTimer > stateDuration) {
        // Attack and defence do not change the boss's position, so the depth set here holds
        // through them.
        if (getParent()) getParent()->reorderChild(this, depthOrder(getPositionY()));
        pickAction();
    }
}

// --- attack ----------------------------------------------------------------------------------

void NpcBatMan::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBatMan::attackStep);
    // frameTimer needs no reset here: pickAction is called straight after a tick, which has just
    // set it to 0.
    frameIndex = 0;
    stateTimer = 0;
    auto flash = [this] { flashCircle(); };
    // Rings start at 0, 0.2 and 0.4 s and each lasts 0.4 s, so they overlap and the last is gone
    // at 0.8 s.
    bodySprite->runAction(engine::Sequence::create(
        engine::CallFunc::create(flash), engine::DelayTime::create(0.2f), engine::CallFunc::create(flash),
        engine::DelayTime::create(0.2f), engine::CallFunc::create(flash)));
}

void NpcBatMan::flashCircle() {
    if (!_frame_circle) return;
    engine::Sprite* ring = engine::Sprite::createWithSpriteFrame(_frame_circle.get());
    if (!ring) return;
    ring->setPosition(kFlashX, kFlashY);
    ring->setScale(0);
    bodySprite->addChild(ring);
    ring->runAction(engine::Spawn::create(
        engine::EaseSineIn::create(engine::ScaleTo::create(0.4f, 1.f)),
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeTo::create(0.2f, 0),
                                 engine::RemoveSelf::create())));
}

void NpcBatMan::attackStep(float) {
    if (!frameTick(LogicTimer::currentPassLogic)) return;
    showFrame(_animAtk, frameIndex);
    ++frameIndex;
    // Tested after the increment, so the batch is ordered once the ninth frame, index 8, has been
    // shown. The count is assigned, not added, so children left from an earlier attack are
    // replaced.
    if (frameIndex == kDropFrame)
        childrenToDrop = childNumber;
    else if (frameIndex >= static_cast<int>(_animAtk.size()))
        activeMove();
}

void NpcBatMan::createChild(float) {
    if (childrenToDrop <= 0) return;
    // Counted before the checks below, so a child that cannot be made is skipped, not tried again.
    --childrenToDrop;
    engine::Node* parent = getParent();
    if (!parent) return;
    BatmanItem* child = BatmanItem::create(childHp, attackDamage, childSpeed);
    if (!child) return;
    child->setPosition(static_cast<float>(engine::Random::randomInt(kDropLeft, kDropRight)), kDropY);
    parent->addChild(child, depthOrder(kDropY));
}

// --- defence ---------------------------------------------------------------------------------

void NpcBatMan::activeDefense() {
    stepFunc = static_cast<StepFunc>(&NpcBatMan::defenseStep);
    frameIndex = 0;
    stateTimer = 0;
}

void NpcBatMan::defenseStep(float) {
    if (!frameTick(LogicTimer::currentPassLogic)) return;
    if (frameIndex < static_cast<int>(_animDefense.size())) {
        showFrame(_animDefense, frameIndex);
        ++frameIndex;
        return;
    }
    // The hold begins one tick after the last frame. stateTimer is still 0 from activeDefense, so
    // defenseStep2 measures the full hold, drawn in milliseconds: 1500 gives 1.5 s.
    stateDuration = static_cast<float>(engine::Random::randomInt(holdTimeMin, holdTimeMax)) / 1000.f;
    stepFunc = static_cast<StepFunc>(&NpcBatMan::defenseStep2);
    // Immunity covers just the hold; hits count while the frames play forward here and backward in
    // defenseStep3.
    invulnerable = true;
}

void NpcBatMan::defenseStep2(float) {
    stateTimer += LogicTimer::currentPassLogic;
    if (!(stateTimer > stateDuration)) return;
    // From index 8 defenseStep3 plays the frames back down to 0 and leaves at -1. An empty list
    // starts at -1 and leaves on the first tick.
    frameIndex = static_cast<int>(_animDefense.size()) - 1;
    stepFunc = static_cast<StepFunc>(&NpcBatMan::defenseStep3);
    invulnerable = false;
}

void NpcBatMan::defenseStep3(float) {
    if (!frameTick(LogicTimer::currentPassLogic)) return;
    if (frameIndex >= 0) {
        showFrame(_animDefense, frameIndex);
        --frameIndex;
        return;
    }
    frameIndex = 0;
    activeMove();
}

// --- hits ------------------------------------------------------------------------------------

void NpcBatMan::publishHitView() {
    NPC::publishHitView();
    // The hover keeps moving the sprite, so its height is copied here for checkBullethit, which
    // must not read the sprite from another thread.
    bodyViewY = bodySprite ? bodySprite->getPositionY() : kBodyY;
}

bool NpcBatMan::checkBullethit(const engine::Vec2& point) {
    return boxHit(point, kBoxHalfWidth, bodyViewY - kBoxHigh, bodyViewY - kBoxLow);
}

int NpcBatMan::getHits(float d, int weaponId) {
    if (invulnerable) return 0;
    const int n = NPC::getHits(d, weaponId);
    // Set after the base call so that the bar shows the hp left by this hit: 250 of 1000 gives
    // 0.25. The maxHp test avoids a division by zero.
    if (hpBar && maxHp != 0) hpBar->setProgress(hp / maxHp);
    return n;
}

int NpcBatMan::getHitsByAI(float d, int id) {
    if (invulnerable) return 0;
    const int n = NPC::getHitsByAI(d, id);
    if (hpBar && maxHp != 0) hpBar->setProgress(hp / maxHp);
    return n;
}

void NpcBatMan::goHurt() {
    bodySprite->setColor(kRed);
    // A new hit restarts the 0.1 s instead of letting an earlier timer cut its flash short.
    unschedule(schedule_selector(NpcBatMan::whiteBack));
    scheduleOnce(schedule_selector(NpcBatMan::whiteBack), kFlash);
}

void NpcBatMan::whiteBack(float) { bodySprite->setColor(kWhite); }

// --- death -----------------------------------------------------------------------------------

void NpcBatMan::goDeath() {
    deactiveMotion();
    goHurt();
    scheduleOnce(schedule_selector(NpcBatMan::deadStep), kDeathDelay);
}

void NpcBatMan::deadStep(float) {
    dropCoin();
    bodySprite->setColor(kWhite);
    runAction(engine::FadeTo::create(kShadowFade, 0));
    if (hpBar) hpBar->setVisible(false);
    // Ends the hover and any rings still to come. It has to precede the runAction below, or it
    // would stop the death as well.
    bodySprite->stopAllActions();
    engine::Animation* die = _animDead ? _animDead.get() : cachedAnimation("zombie_boss_fie_batman");
    // Removal waits for the end of the death, 57 frames of 0.04 s or 2.28 s, by which time the
    // shadow's 1.2 s fade is over.
    bodySprite->runAction(engine::Sequence::create(
        engine::Animate::create(die), engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
