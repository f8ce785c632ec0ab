/*
 * Runs the boss as a chain of step functions in stepFunc: downStep hands over to motionStep
 * through activeMotion, motionStep to attackStep through activeAttack, and attackStep2 returns to
 * activeMotion. The steps share stateTimer, which counts up while walking and spitting and down
 * while the mouth closes. The kind of missile and the length of the walk are drawn together at the
 * start of each walk, from the health phase of that moment. Death leaves the steps behind and goes
 * on as timed actions, first on the boss and then on its body sprite. preloadStyles must come
 * before create, because init takes its frames and score from the statics.
 */
#include "bosses/NpcBoss10.h"

#include <cmath>
#include <new>
#include <string>

#include "bosses/NpcBoss10Item.h"
#include "data/EnemyInfo.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kLeft = 160, kRight = 480;
constexpr float kBarY = 240;
constexpr float kHalfWidth = 105, kBoxHeight = 186;
constexpr float kMouthRise = 350;      // px/s^2: 56 px in 0.4 s
constexpr float kMissileSink = 281.25f;  // px/s^2: 45 px in 0.4 s
constexpr float kSpitTime = 0.4f;
constexpr float kShake = 4, kShakeRate = 40;  // px, rad/s
constexpr float kFlash = 0.1f;
constexpr float kRedTime = 0.2f, kWreckShow = 2.0f, kFadeTime = 0.4f;
constexpr float kBlastRadius = 140, kBlastBelow = 2;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

// A frame that is not there gives an empty sprite instead of null, so a missing picture alone does
// not make init fail.
engine::Sprite* spriteOf(engine::SpriteFrame* frame) {
    return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
}

}  // namespace

int NpcBoss10::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss10::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss10::_frame_head;
engine::RefPtr<engine::SpriteFrame> NpcBoss10::_frame_mouth;
engine::RefPtr<engine::SpriteFrame> NpcBoss10::_frame_dead;
std::array<engine::RefPtr<engine::SpriteFrame>, 2> NpcBoss10::_frame_item;
engine::RefPtr<engine::SpriteFrame> NpcBoss10::_frame_hp_bar;
engine::RefPtr<engine::SpriteFrame> NpcBoss10::_frame_hp_back;
engine::RefPtr<engine::Animation> NpcBoss10::_anim_boom;

NpcBoss10* NpcBoss10::create(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType0,
                             const Pair* attackType1, const Pair* attackType2, float childHp,
                             const Factors* childWeapon, float hitSpeed) {
    auto* npc = new (std::nothrow) NpcBoss10;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, childDamage, speed, actionTime0, actionTime1,
                                                      actionTime2, attackType0, attackType1, attackType2, childHp,
                                                      childWeapon, hitSpeed));
}

void NpcBoss10::preloadStyles() {
    bossScore = EnemyInfo::getInfoById(kEnemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    _frame_head = cache->getSpriteFrameByName("boss_lz_cs.png");
    _frame_body = cache->getSpriteFrameByName("boss_lz_bg.png");
    _frame_mouth = cache->getSpriteFrameByName("boss_lz_men.png");
    _frame_dead = cache->getSpriteFrameByName("boss_lz_ph.png");
    _frame_item[0] = cache->getSpriteFrameByName("boss_lz_gl1_1.png");
    _frame_item[1] = cache->getSpriteFrameByName("boss_lz_gl2_1.png");
    // The slot counts up from 0 while n counts down: slot 0 takes picture 1 of kind 0 and picture
    // 7 of kind 1, slot 6 takes 7 and 1. One slot formula in the missile's step thus animates the
    // two kinds in opposite orders.
    for (int n = 7; n >= 1; --n) {
        const size_t slot = static_cast<size_t>(7 - n);
        NpcBoss10Item::_anim_frames[0][slot] =
            cache->getSpriteFrameByName("boss_lz_gl1_" + std::to_string(8 - n) + ".png");
        NpcBoss10Item::_anim_frames[1][slot] = cache->getSpriteFrameByName("boss_lz_gl2_" + std::to_string(n) + ".png");
    }
    _anim_boom = cachedAnimation("weapon_boom_airrush_0");
    NpcBoss10Item::_anim_boom = _anim_boom;
}

bool NpcBoss10::init(float hp_, float damage_, float childDamage_, float speed, const Pair* actionTime0,
                     const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType0,
                     const Pair* attackType1, const Pair* attackType2, float childHp_, const Factors* childWeapon,
                     float hitSpeed_) {
    if (!NPC::init()) return false;
    hitRadius = 64;
    childDamage = childDamage_;
    hitSpeed = hitSpeed_;
    if (childWeapon) childWeaponFactors = *childWeapon;
    childHp = childHp_;

    bodySprite = spriteOf(_frame_body.get());
    headSprite = spriteOf(_frame_head.get());
    missileSprite = spriteOf(_frame_item[0].get());
    mouthSprite = spriteOf(_frame_mouth.get());
    // Tested before the first addChild, so the boss is never left with part of its sprites.
    if (!bodySprite || !headSprite || !missileSprite || !mouthSprite) return false;
    addChild(bodySprite, 0);
    bodySprite->setPosition(0, kSpriteY);
    addChild(headSprite, 1);
    headSprite->setPosition(0, kSpriteY);
    schedule(schedule_selector(NpcBoss10::headShake));
    // The same anchor as the real missile's, so the held picture and the one released in its place
    // line up.
    missileSprite->setAnchorPoint(engine::Vec2(0.5f, 0.2f));
    addChild(missileSprite, 2);
    missileSprite->setPosition(0, kMissileY);
    missileSprite->setVisible(false);
    addChild(mouthSprite, 3);
    mouthSprite->setPosition(0, kSpriteY);

    enemyId = kEnemyId;
    coinCount = 30;
    maxHp = hp = hp_;
    // A negative score would turn into a huge unsigned number, hence the floor at 0.
    score = bossScore > 0 ? static_cast<unsigned>(bossScore) : 0u;
    attackDamage = damage_;
    phaseActionTimes = boss_wander::phaseTimes(actionTime0, actionTime1, actionTime2);
    // Has to be positive at this point: downStep subtracts it from y, and it takes a sign only
    // once activeMotion starts the pacing.
    moveSpeed = speed;
    actionTable = boss_wander::phaseTables(attackType0, attackType1, attackType2);
    stepFunc = static_cast<StepFunc>(&NpcBoss10::downStep);

    hpBar = boss_wander::addBar(*this, _frame_hp_back.get(), _frame_hp_bar.get(), engine::Vec2(0, kBarY));
    countsAsEnemy = true;
    return true;
}

void NpcBoss10::headShake(float) {
    // Computed from the clock rather than added up, so the head cannot drift: it stays within 98
    // to 106 px and swings about 6.4 times a second.
    headSprite->setPositionY(kSpriteY + kShake * std::sin(kShakeRate * static_cast<float>(LogicTimer::currentS)));
}

// --- walking ----------------------------------------------------------------------

void NpcBoss10::downStep(float dt) {
    // The last step may end below the line. At 100 px/s and 0.02 s a frame, y 721 becomes 719; the
    // next frame calls activeMotion, and motionStep then sets y to exactly 720.
    if (getPositionY() > kStandY) {
        setPositionY(getPositionY() - moveSpeed * dt);
        return;
    }
    activeMotion();
}

void NpcBoss10::activeMotion() {
    stepFunc = static_cast<StepFunc>(&NpcBoss10::motionStep);
    const size_t phase = static_cast<size_t>(hpPhase());
    // Drawn here but shown only when the attack starts, so damage taken during the walk does not
    // change the coming missile.
    missileKind = boss_wander::drawAction(actionTable, static_cast<int>(phase));
    actionDelay = boss_wander::drawSeconds(phaseActionTimes[phase]);
    stateTimer = 0;
    // An even chance to turn round; the speed's size stays the same.
    if (engine::Random::randomInt(0, 1) == 1) moveSpeed = -moveSpeed;
}

void NpcBoss10::deactiveMotion() { destoryUpdate(); }

void NpcBoss10::motionStep(float dt) {
    stateTimer += dt;
    setPosition(getPositionX() + moveSpeed * dt, kStandY);
    const float x = getPositionX();
    // Turns only while heading outwards. At x 483 and +100 px/s the sign flips; a frame later x
    // may still be 481, but the heading is now inwards and is left alone. Without the sign test
    // the boss would flip back and forth beyond the edge.
    if ((x > kRight && moveSpeed > 0) || (x < kLeft && moveSpeed < 0)) moveSpeed = -moveSpeed;
    if (stateTimer > actionDelay) activeAttack();
}

// --- spitting ---------------------------------------------------------------------

void NpcBoss10::activeAttack() {
    stepFunc = static_cast<StepFunc>(&NpcBoss10::attackStep);
    stateTimer = 0;
    missileSprite->setPosition(0, kMissileY);
    // Kinds other than 0 share the second picture; if the frame is null, the sprite keeps the one
    // it has.
    if (engine::SpriteFrame* frame = _frame_item[missileKind == 0 ? 0 : 1].get()) missileSprite->setSpriteFrame(frame);
    missileSprite->setVisible(true);
}

void NpcBoss10::attackStep(float dt) {
    stateTimer += dt;
    const float t = stateTimer;
    // Both offsets follow from the time since the start, with no factor of one half: at 0.4 s the
    // mouth is 350 * 0.16 = 56 px up, at 158, and the missile 45 px down, at 0.
    mouthSprite->setPositionY(kSpriteY + kMouthRise * t * t);
    missileSprite->setPositionY(kMissileY - kMissileSink * t * t);
    if (!(t > kSpitTime)) return;
    // stateTimer is not reset, because attackStep2 counts down from it. The switch comes before
    // the early returns, so a missile that cannot be made or placed still lets the mouth close.
    stepFunc = static_cast<StepFunc>(&NpcBoss10::attackStep2);
    missileSprite->setVisible(false);
    engine::Node* parent = getParent();
    if (!parent) return;
    NpcBoss10Item* missile = NpcBoss10Item::create(childHp, childDamage, attackDamage, hitSpeed, missileKind);
    if (!missile) return;
    missile->weaponFactors = childWeaponFactors;
    // At y 719 the missile starts above its own turn-back height of 710; its downward speed keeps
    // it from blasting there at once.
    missile->setPosition(getPositionX(), getPositionY() - 1);
    parent->addChild(missile, getLocalZOrder() + 1);
}

// Plays the same parabola backwards, so the mouth drops fast at first and slows towards its rest.
void NpcBoss10::attackStep2(float dt) {
    stateTimer -= dt;
    const float t = stateTimer;
    mouthSprite->setPositionY(kSpriteY + kMouthRise * t * t);
    // The square of a negative time would lift the mouth again, so the end is caught here and the
    // rest height set exactly.
    if (t < 0) {
        mouthSprite->setPositionY(kSpriteY);
        activeMotion();
    }
}

// --- hits -------------------------------------------------------------------------

bool NpcBoss10::checkBullethit(const engine::Vec2& point) {
    // Works on the published position and not on the node's, since this may be called off the main
    // thread; until one is published, nothing hits.
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y, dx = point.x - hitView.position.x;
    return dy >= 0 && dy <= kBoxHeight && dx >= -kHalfWidth && dx <= kHalfWidth;
}

int NpcBoss10::getHits(float damage_, int weaponId) {
    // The last argument is what sets this apart from getHitsByAI: true for the player's hits,
    // false for the others.
    return boss_wander::hitAndShowBar(*this, hpBar, maxHp, damage_, weaponId, true);
}

int NpcBoss10::getHitsByAI(float damage_, int id) {
    return boss_wander::hitAndShowBar(*this, hpBar, maxHp, damage_, id, false);
}

void NpcBoss10::goHurt() {
    headSprite->setColor(kRed);
    // Restarts the flash instead of letting the old one end it: hits at 0 s and 0.06 s keep the
    // head red until 0.16 s.
    unschedule(schedule_selector(NpcBoss10::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss10::whiteBack), kFlash);
}

void NpcBoss10::whiteBack(float) { headSprite->setColor(kWhite); }

// --- death ------------------------------------------------------------------------

void NpcBoss10::goDeath() {
    deactiveMotion();
    pushOut();
    deadBoom();
}

void NpcBoss10::deadBoom() {
    stopAllActions();
    // A flash still running from the last hit would turn the head white after at most 0.1 s,
    // halfway through the 0.2 s of red.
    unschedule(schedule_selector(NpcBoss10::whiteBack));
    headSprite->setColor(kRed);
    runAction(engine::Sequence::create(engine::DelayTime::create(kRedTime),
                                       engine::CallFunc::create([this] { deadOut(); })));
}

void NpcBoss10::deadOut() {
    headSprite->setColor(kWhite);
    headSprite->setVisible(false);
    mouthSprite->setVisible(false);
    missileSprite->setVisible(false);
    if (engine::Node* parent = getParent()) {
        if (Rocket* blast = Rocket::createBoom(getTexture(), _anim_boom.get(),
                                               engine::Vec2(getPositionX(), getPositionY() - kBlastBelow), childDamage,
                                               kBlastRadius))
            parent->addChild(blast);
        else
            engine::logError("bosses", "boss 10: its death blast could not be made");
    }
    if (_frame_dead) bodySprite->setSpriteFrame(_frame_dead.get());
    bodySprite->stopAllActions();
    // Runs on the body because that is the picture to fade. The sequence keeps the order: the
    // coins drop before the fade begins, and the boss removes itself, body included, as the very
    // last step.
    bodySprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(kWreckShow), engine::CallFunc::create([this] { dropCoin(); }),
        engine::FadeTo::create(kFadeTime, 0), engine::CallFunc::create([this] { removeFromParentAndCleanup(true); })));
}
