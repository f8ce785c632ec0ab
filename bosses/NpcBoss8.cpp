/*
 * Runs a wandering boss built as one node with a body sprite on it, to which the cockpit, the
 * breakable parts and the beams are attached. init builds this tree and installs motionStep, which
 * moves the boss, turns it and picks attacks; activeMotion redraws the wait after each one. goHurt
 * halts the boss and whiteBack sets it going again. goDeath wrecks the parts and drops the body,
 * then deadOut sets off the blasts and removes the node. preloadStyles has to fill the static
 * frames and animations before a boss is created.
 */
#include "bosses/NpcBoss8.h"

#include <cmath>
#include <new>

#include "battle/BattleRunningData.h"
#include "bosses/NpcBoss8Item.h"
#include "bosses/NpcBoss8Rocket.h"
#include "data/EnemyInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/Rocket.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kBob = 8, kBobTime = 0.1f;
constexpr float kBarX = 152, kBarY = 360;
constexpr float kCoreBottom = 128, kCoreTop = 192, kCoreHalfWidth = 28;
constexpr int kFirstTurnDistance = 300;  // px
constexpr float kFlash = 0.12f, kPartFlash = 0.1f;
constexpr float kLaserFrame = 0.033f;
// With both frames found, a charge lasts 2 x 0.033 x 15 = 0.99 s and each beam step 2 x 0.033 x 6
// = 0.396 s. Ten steps follow the charge, so a whole laser takes about 4.95 s.
constexpr unsigned kChargeLoops = 15, kBeamLoops = 6;
constexpr float kDropDelay = 0.4f, kDropTime = 0.8f;
const engine::Vec2 kLeftRocket(-103, 78), kRightRocket(131, 78);
const engine::Vec2 kLeftBeam(82.5f, 158), kRightBeam(222, 158);
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

// Frames missing from the cache are skipped, so the animation may hold one frame or none and run
// shorter. The result is also registered under name; null means it could not be created.
engine::Animation* laserAnimation(const char* first, const char* second, unsigned loops, const char* name) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    for (const char* frameName : {first, second})
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName)) frames.push_back(frame);
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, kLaserFrame, loops);
    if (!animation) return nullptr;
    animation->setRestoreOriginalFrame(true);
    engine::AnimationCache::getInstance()->addAnimation(animation, name);
    return animation;
}

// An empty animation stands in for a null one, so the laser sequence keeps its steps and damage
// callbacks even without its art.
engine::Animate* play(const engine::RefPtr<engine::Animation>& animation) {
    return engine::Animate::create(animation ? animation.get() : engine::Animation::create());
}

}  // namespace

int NpcBoss8::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss8::_frame_shadow;
engine::RefPtr<engine::SpriteFrame> NpcBoss8::_frame_center;
std::array<engine::RefPtr<engine::SpriteFrame>, 2> NpcBoss8::_frame_boss;
std::array<std::array<engine::RefPtr<engine::SpriteFrame>, 2>, 2> NpcBoss8::_frame_side;
engine::RefPtr<engine::SpriteFrame> NpcBoss8::_frame_blocker;
engine::RefPtr<engine::SpriteFrame> NpcBoss8::_frame_empty;
engine::RefPtr<engine::SpriteFrame> NpcBoss8::_frame_hp_bar;
engine::RefPtr<engine::SpriteFrame> NpcBoss8::_frame_hp_back;
engine::RefPtr<engine::Animation> NpcBoss8::_anim_light_ball;
engine::RefPtr<engine::Animation> NpcBoss8::_anim_light_line;
engine::RefPtr<engine::Animation> NpcBoss8::_anim_boom;

NpcBoss8* NpcBoss8::create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                           const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                           const Pair* attackType2, float blockerHp, const Factors* blockerWeapon, float sideHp,
                           const Factors* sideWeapon, float rocketHp, const Factors* rocketWeapon,
                           float rocketDamage) {
    auto* npc = new (std::nothrow) NpcBoss8;
    return engine::finishCreate(
        npc, npc && npc->init(hp, damage, speed, actionTime0, actionTime1, actionTime2, attackType0, attackType1,
                              attackType2, blockerHp, blockerWeapon, sideHp, sideWeapon, rocketHp, rocketWeapon,
                              rocketDamage));
}

void NpcBoss8::preloadStyles() {
    bossScore = EnemyInfo::getInfoById(kEnemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    _frame_shadow = cache->getSpriteFrameByName("boss_fj_yingzi.png");
    _frame_center = cache->getSpriteFrameByName("boss_fj_jishen.png");
    _frame_boss = {cache->getSpriteFrameByName("boss_fj_boss1.png"), cache->getSpriteFrameByName("boss_fj_boss2.png")};
    _frame_side[0] = {cache->getSpriteFrameByName("boss_fj_jiyil.png"),
                      cache->getSpriteFrameByName("boss_fj_jiyil2.png")};
    _frame_side[1] = {cache->getSpriteFrameByName("boss_fj_jiyir.png"),
                      cache->getSpriteFrameByName("boss_fj_jiyir2.png")};
    _frame_blocker = cache->getSpriteFrameByName("boss_fj_gangban.png");
    _frame_empty = cache->getSpriteFrameByName("boss_empty_item.png");
    _frame_hp_bar = cache->getSpriteFrameByName("boss_final_hp_bar.png");
    _frame_hp_back = cache->getSpriteFrameByName("boss_final_hp_bar_back.png");
    NpcBoss8Rocket::_frame_body = cache->getSpriteFrameByName("boss_fj_daodan.png");
    _anim_light_ball =
        laserAnimation("boss_fj_jiguangzb1.png", "boss_fj_jiguangzb2.png", kChargeLoops, "boss8_anim_light_ball");
    _anim_light_line =
        laserAnimation("boss_fj_jiguang1.png", "boss_fj_jiguang2.png", kBeamLoops, "boss8_anim_light_line");
    NpcBoss8Item::_anim_boom = cachedAnimation("weapon_boom_boss_effect_0");
    NpcBoss8Rocket::_anim_boom = NpcBoss8Item::_anim_boom;
    _anim_boom = cachedAnimation("weapon_boom_airrush_0");
}

// Needs bodySprite to exist, because the part becomes its child and "at" is in the body's
// coordinates. A null result leaves an empty slot in the part arrays, which is why later code
// tests each pointer before use.
NpcBoss8Item* NpcBoss8::addPart(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame, const engine::Rect& rect,
                                float hp_, const Factors& factors, const engine::Vec2& at,
                                const engine::Vec2& anchor) {
    NpcBoss8Item* part = NpcBoss8Item::create(frame, deadFrame, rect, hp_);
    if (!part) {
        engine::logError(kTag, "boss 8: a part could not be made");
        return nullptr;
    }
    part->weaponFactors = factors;
    part->setAnchorPoint(anchor);
    bodySprite->addChild(part);
    part->setPosition(at);
    return part;
}

bool NpcBoss8::init(float hp_, float damage_, float speed, const Pair* actionTime0, const Pair* actionTime1,
                    const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                    const Pair* attackType2, float blockerHp, const Factors* blockerWeapon, float sideHp,
                    const Factors* sideWeapon, float rocketHp_, const Factors* rocketWeapon, float rocketDamage_) {
    laserActive = false;
    if (!NPC::init()) return false;
    if (_frame_shadow) setSpriteFrame(_frame_shadow.get());

    bodySprite = _frame_center ? engine::Sprite::createWithSpriteFrame(_frame_center.get()) : engine::Sprite::create();
    if (!bodySprite) return false;
    bodySprite->setPosition(0, kBodyY);
    bodySprite->setAnchorPoint(engine::Vec2(0, 0));
    addChild(bodySprite);
    bodySprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kBobTime, engine::Vec2(0, -kBob)), engine::MoveBy::create(kBobTime, engine::Vec2(0, kBob)))));
    bossSprite = _frame_boss[0] ? engine::Sprite::createWithSpriteFrame(_frame_boss[0].get()) : engine::Sprite::create();
    if (!bossSprite) return false;
    bossSprite->setAnchorPoint(engine::Vec2(0, 0));
    bodySprite->addChild(bossSprite);
    bossSprite->setPosition(0, 0);

    // A wing's and a blocker's factors: the first three of the wave's, none for blasts.
    const auto partFactors = [](const Factors* f) {
        const Factors all = f ? *f : Factors{1.f, 1.f, 1.f, 1.f};
        return Factors{all[0], all[1], all[2], 0.f};
    };
    const Factors wings = partFactors(sideWeapon), shields = partFactors(blockerWeapon), none{};
    const engine::Vec2 corner(0, 0);
    // Wings and plates sit at the body's corner with anchor (0, 0). Read as x, y, width, height,
    // the left wing covers x 0..66, the left plate 66..126 and the right plate 182..242, which
    // leaves 126..182 open for the core column.
    const engine::Rect wingBoxes[2] = {engine::Rect(0, 60, 66, 121), engine::Rect(238, 60, 66, 121)};
    const engine::Rect plateBoxes[2] = {engine::Rect(66, 0, 60, 220), engine::Rect(182, 0, 60, 220)};
    for (size_t i = 0; i < 2; ++i) {
        sides[i] = addPart(_frame_side[i][0].get(), _frame_side[i][1].get(), wingBoxes[i], sideHp, wings, corner, corner);
        // The whole and the broken frame are the same empty one, so a plate looks no different
        // once destroyed.
        bodyPlates[i] = addPart(_frame_empty.get(), _frame_empty.get(), plateBoxes[i], sideHp, none, corner, corner);
    }
    const float blockerY[3] = {16, 46, 76};
    // Counts down 2, 1, 0, testing before the decrement because k is unsigned. The lowest blocker
    // is added last and so is drawn over the ones above it.
    for (size_t k = 3; k-- > 0;)
        blockers[k] = addPart(_frame_blocker.get(), _frame_empty.get(), engine::Rect(-28, -24, 56, 48), blockerHp,
                              shields, engine::Vec2(152, blockerY[k]), engine::Vec2(0.5f, 0.f));

    if (rocketWeapon) rocketWeaponFactors = *rocketWeapon;
    enemyId = kEnemyId;
    rocketHp = rocketHp_;
    rocketDamage = rocketDamage_;
    coinCount = 30;
    // A negative score becomes 0; cast directly, it would wrap to a huge unsigned value.
    score = bossScore > 0 ? static_cast<unsigned>(bossScore) : 0u;
    // The boss starts straight down and, unless a hit or an edge changes its course earlier, first
    // turns after 300 px: at 60 px/s that is 5 s.
    velocity = engine::Vec2(0, -speed);
    phaseActionTimes = boss_wander::phaseTimes(actionTime0, actionTime1, actionTime2);
    maxHp = hp = hp_;
    attackDamage = damage_;
    moveSpeed = speed;
    actionTable = boss_wander::phaseTables(attackType0, attackType1, attackType2);

    // Has to follow hp, maxHp and phaseActionTimes, because it picks the wait by health phase.
    activeMotion();
    turnTimer = 0;
    // With no speed the first turn never comes.
    turnInterval = moveSpeed != 0 ? static_cast<float>(kFirstTurnDistance) / moveSpeed : INFINITY;

    hpBar = boss_wander::addBar(*this, _frame_hp_back.get(), _frame_hp_bar.get(), engine::Vec2(kBarX, kBarY));
    return true;
}

// --- the wander -------------------------------------------------------------------

void NpcBoss8::activeMotion() {
    stepFunc = static_cast<StepFunc>(&NpcBoss8::motionStep);
    actionDelay = boss_wander::drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
    stateTimer = 0;
}

void NpcBoss8::deactiveMotion() { destoryUpdate(); }

void NpcBoss8::motionStep(float dt) {
    boss_wander::moveAndBounce(*this, velocity, dt);
    turnTimer += dt;
    stateTimer += dt;
    if (turnTimer > turnInterval) {
        turnInterval = static_cast<float>(engine::Random::randomInt(0, 300)) * 0.01f;
        turnTimer = 0;
        reSpeed();
    }
    if (stateTimer > actionDelay) {
        // Action 0 is the laser, anything else the rockets. Either way the wait starts anew, even
        // if attack0 did nothing because a laser was still running, and the new wait comes from
        // the health phase at this moment.
        if (boss_wander::drawAction(actionTable, hpPhase()) == 0)
            attack0();
        else
            attack1();
        activeMotion();
    }
}

// --- attacks ----------------------------------------------------------------------

void NpcBoss8::attack0() {
    if (laserActive) return;
    // Two beams of kLaserTicks = 10 make 20 ticks, so a full laser takes attackDamage once: 100
    // gives ticks of 5 and 50 per beam. The 20 has to change together with kLaserTicks.
    const float tick = attackDamage / 20;
    laserActive = true;
    fireBeam(kLeftBeam, tick);
    fireBeam(kRightBeam, tick);
}

void NpcBoss8::fireBeam(const engine::Vec2& at, float tick) {
    // An empty rectangle draws nothing until the animation supplies frames.
    engine::Sprite* beam = engine::Sprite::createWithTexture(getTexture(), engine::Rect());
    if (!beam) {
        engine::logError(kTag, "boss 8: a laser beam could not be made");
        laserActive = false;
        return;
    }
    bodySprite->addChild(beam);
    beam->setPosition(at);
    // The charge ball is centred on the muzzle; afterwards the anchor moves to the top middle, so
    // the beam hangs down from the same point.
    std::vector<engine::FiniteTimeAction*> steps{play(_anim_light_ball), engine::CallFunc::create([beam] {
                                                     beam->setAnchorPoint(engine::Vec2(0.5f, 1.f));
                                                 })};
    for (int i = 1; i <= kLaserTicks; ++i) {
        steps.push_back(play(_anim_light_line));
        // The damage comes after each beam step, not at its start, so the first tick lands about
        // 1.39 s after the laser began. Both beams start together, so their last ticks free the
        // flag at about the same moment.
        steps.push_back(engine::CallFunc::create([this, tick, last = i == kLaserTicks] {
            BattleRunningData::data.changeHP(-tick);
            if (last) laserActive = false;
        }));
    }
    steps.push_back(engine::RemoveSelf::create());
    beam->runAction(engine::Sequence::create(steps));
}

void NpcBoss8::attack1() {
    engine::Node* parent = getParent();
    if (!parent) return;
    const engine::Vec2 launch[2] = {kLeftRocket, kRightRocket};
    for (size_t i = 0; i < 2; ++i) {
        // A destroyed wing launches nothing; a slot left null by addPart still does.
        if (sides[i] && sides[i]->destroyed) continue;
        NpcBoss8Rocket* rocket = NpcBoss8Rocket::create(rocketHp, rocketDamage);
        if (!rocket) {
            engine::logError(kTag, "boss 8: a rocket could not be made");
            continue;
        }
        rocket->weaponFactors = rocketWeaponFactors;
        rocket->setPosition(getPosition() + launch[i]);
        parent->addChild(rocket, getLocalZOrder() - 1);
    }
}

// --- hits -------------------------------------------------------------------------

bool NpcBoss8::checkBullethit(const engine::Vec2& point) {
    // Reads only the published hitView and not the live node, because this may run off the main
    // thread. For a view at (320, 700) the core covers x 292..348 and y 828..892, edges included.
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y, dx = point.x - hitView.position.x;
    return dy >= kCoreBottom && dy <= kCoreTop && dx >= -kCoreHalfWidth && dx <= kCoreHalfWidth;
}

int NpcBoss8::getHits(float damage_, int weaponId) {
    return boss_wander::hitAndShowBar(*this, hpBar, maxHp, damage_, weaponId, true);
}

int NpcBoss8::getHitsByAI(float damage_, int id) {
    return boss_wander::hitAndShowBar(*this, hpBar, maxHp, damage_, id, false);
}

void NpcBoss8::goHurt() {
    bossSprite->setColor(kRed);
    // Dropping the pending call first makes a new hit restart the 0.12 s, so under rapid fire the
    // boss stays red until the hits pause.
    unschedule(schedule_selector(NpcBoss8::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss8::whiteBack), kFlash);
    velocity = engine::Vec2(0, 0);
}

// The old heading was lost when goHurt zeroed velocity, so a new random one is drawn.
void NpcBoss8::whiteBack(float) {
    reSpeed();
    bossSprite->setColor(kWhite);
}

// --- death ------------------------------------------------------------------------

void NpcBoss8::goDeath() {
    if (_frame_boss[1]) bossSprite->setSpriteFrame(_frame_boss[1].get());
    for (size_t i = 0; i < 2; ++i) {
        if (sides[i]) sides[i]->goDeath();
        if (bodyPlates[i]) bodyPlates[i]->goDeath();
    }
    for (size_t k = 3; k-- > 0;)
        if (blockers[k]) blockers[k]->goDeath();
    deactiveMotion();
    pushOut();
    // The body starts about 128 px above the node's origin and moves to (0, 0) in the node's
    // coordinates, onto the shadow. deadOut follows after 0.4 + 0.8 = 1.2 s, so the node has to
    // stay in the scene until then.
    bodySprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(kDropDelay), engine::EaseSineIn::create(engine::MoveTo::create(kDropTime, engine::Vec2(0, 0))),
        engine::CallFunc::create([this] { deadOut(); })));
}

void NpcBoss8::deadOut() {
    if (engine::Node* parent = getParent()) {
        const float x = getPositionX(), y = getPositionY();
        // At (320, 700) the blasts lie at (320, 700), (320, 780), (400, 700), (320, 620) and (240,
        // 700). Since the ring is 80 and the radius 140, points within 60 px of the middle lie
        // inside all five.
        const engine::Vec2 at[5] = {{x, y}, {x, y + kBlastRing}, {x + kBlastRing, y}, {x, y - kBlastRing},
                                    {x - kBlastRing, y}};  // the middle, then a = 0, 90, 180, 270 degrees
        for (const engine::Vec2& point : at) {
            if (Rocket* blast = Rocket::createBoom(getTexture(), _anim_boom.get(), point, kDeathDamage, kBlastRadius))
                parent->addChild(blast);
            else
                engine::logError(kTag, "boss 8: a death blast could not be made");
        }
    }
    dropCoin();
    // Comes last, since it may destroy this object; the parent and position are needed before it.
    removeFromParentAndCleanup(true);
}
