/*
 * Runs a boss assembled from layered sprites that shields its core behind two side parts and two
 * guns. init stacks the layers and parts on bodySprite, and motionStep lowers the boss into place
 * and alternates between gun volleys and rockets until all four parts are down. openDoors then
 * sets doorsOpen, which lets hits through to the core and leaves the main gun as the only attack.
 * nextShotTime is shared by the side guns and the main gun, so its meaning depends on doorsOpen.
 * Death stops the steps, lifts the wreck amid random blasts and finally removes it.
 */
#include "bosses/NpcBoss19.h"

#include <new>

#include "bosses/NpcBoss19Bullet.h"
#include "bosses/NpcBoss19Item.h"
#include "bosses/NpcBoss19Rocket.h"
#include "bosses/NpcBoss19Smoke.h"
#include "data/EnemyInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kBodyBelowTop = 185, kBarBelowTop = 256;
constexpr float kCoreBelowTop = 360, kCoreHalfWidth = 140;
// The entrance ends within kSettle of the resting place, and the rest is closed in one jump.
constexpr float kEntranceSpeed = 300, kSettle = 10;  // px/s, px
constexpr float kBob = 8, kBobTime = 0.8f;
constexpr float kShadowY = -144;
constexpr float kDoorTime = 0.8f, kDoorShift = 50, kHatchX = 108, kMainGunDrop = 52;
constexpr float kMainGunDelay = 2.0f, kMainGunEvery = 0.0666f;
constexpr int kVolleys = 10;
constexpr float kVolleyEvery = 0.15f;
constexpr float kGunX = 260, kGunBelowTop = 212, kMainGunBelowTop = 294, kMainGunX = 3;
constexpr float kFlashAbove = 47, kShotAbove = 40;
constexpr float kRocketsBelowTop = 400, kRocketStep = 12, kRocketSpread = 29;
constexpr float kLeftPodX = 96, kRightPodX = 544;
constexpr int kShotZ = 10, kBarZ = 8, kBoomZ = 6;
constexpr float kFlash = 0.12f;
constexpr float kRiseDelay = 0.4f, kRiseTime = 3.0f;
const engine::Vec2 kRise(6, 570);
constexpr float kBoomEvery = 0.1f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

int NpcBoss19::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss19::_frame_shadow;
engine::RefPtr<engine::SpriteFrame> NpcBoss19::_frame_center;
engine::RefPtr<engine::SpriteFrame> NpcBoss19::_frame_main_gun;
std::array<engine::RefPtr<engine::SpriteFrame>, 2> NpcBoss19::_frame_boss;
std::array<engine::RefPtr<engine::SpriteFrame>, 2> NpcBoss19::_frame_door;
std::array<std::array<engine::RefPtr<engine::SpriteFrame>, 2>, 2> NpcBoss19::_frame_side;
std::array<std::array<engine::RefPtr<engine::SpriteFrame>, 2>, 2> NpcBoss19::_frame_gun;
std::array<engine::RefPtr<engine::SpriteFrame>, 5> NpcBoss19::_frame_no_use;
engine::RefPtr<engine::SpriteFrame> NpcBoss19::_frame_hp_bar;
engine::RefPtr<engine::SpriteFrame> NpcBoss19::_frame_hp_back;
engine::RefPtr<engine::Animation> NpcBoss19::_fire_effect;
engine::RefPtr<engine::Animation> NpcBoss19::_anim_boom;

NpcBoss19* NpcBoss19::create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                             const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                             const Pair* attackType2, float blockerHp, const Factors* blockerWeapon, float sideHp,
                             const Factors* sideWeapon, float rocketHp, const Factors* rocketWeapon,
                             float rocketDamage) {
    auto* npc = new (std::nothrow) NpcBoss19;
    return engine::finishCreate(
        npc, npc && npc->init(hp, damage, speed, actionTime0, actionTime1, actionTime2, attackType0, attackType1,
                              attackType2, blockerHp, blockerWeapon, sideHp, sideWeapon, rocketHp, rocketWeapon,
                              rocketDamage));
}

// Also fills the statics of the bullet, rocket, smoke and part classes, so it has to run before a
// boss or anything it fires is created.
void NpcBoss19::preloadStyles() {
    bossScore = EnemyInfo::getInfoById(kEnemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    // Wrapping the frame in a RefPtr at once holds a reference of the class's own, so the frame
    // outlives its removal from the cache.
    const auto frame = [cache](const char* name) { return engine::RefPtr<engine::SpriteFrame>(cache->getSpriteFrameByName(name)); };
    NpcBoss19Rocket::_frame_body = frame("boss_zjzj_daodan.png");
    NpcBoss19Smoke::smokeFrame = frame("bullet_b_smoke.png");
    _fire_effect = cachedAnimation("fire_s_1");
    NpcBoss19Bullet::_anim_boom = cachedAnimation("weapon_bullet_hit_1");
    NpcBoss19Bullet::_frame_body = frame("bullet_m_blue_0.png");
    _frame_hp_bar = frame("boss_final_hp_bar.png");
    _frame_hp_back = frame("boss_final_hp_bar_back.png");
    _frame_shadow = frame("00boss_zjzj_yz.png");
    _frame_center = frame("01boss_zjzj_cmdb.png");
    _frame_main_gun = frame("05boss_zjzj_dp.png");
    _frame_boss = {frame("08boss_zjzj_boss1.png"), frame("08boss_zjzj_boss2.png")};
    _frame_door = {frame("09boss_zjzj_bossgail.png"), frame("09boss_zjzj_bossgair.png")};
    // The outer index is the side, 0 left and 1 right, in the same order as the hit boxes in init;
    // the inner index picks one of the two pictures handed to the part.
    _frame_side[0] = {frame("03boss_zjzj_ddl1.png"), frame("03boss_zjzj_ddl2.png")};
    _frame_side[1] = {frame("03boss_zjzj_ddr1.png"), frame("03boss_zjzj_ddr2.png")};
    _frame_gun[0] = {frame("11boss_zjzj_ypl1.png"), frame("11boss_zjzj_ypl2.png")};
    _frame_gun[1] = {frame("11boss_zjzj_ypr1.png"), frame("11boss_zjzj_ypr2.png")};
    // init uses these by index as fixed layers, except number 2, which becomes the hatch that
    // openDoors slides aside.
    _frame_no_use = {frame("02boss_zjzj_cm.png"), frame("04boss_zjzj_dpzd.png"), frame("06boss_zjzj_dpm.png"),
                     frame("07boss_zjzj_bosst.png"), frame("10boss_zjzj_js.png")};
    _anim_boom = cachedAnimation("weapon_boom_boss_effect_0");
    // One blast animation is shared by the boss, its parts and its rockets.
    NpcBoss19Item::_anim_boom = _anim_boom;
    NpcBoss19Rocket::_anim_boom = _anim_boom;
}

// Puts a picture on bodySprite with its lower left corner at the body's origin, so later moves
// such as the door slide are plain offsets from 0, 0. A missing frame gives a blank sprite; null
// comes back only when no sprite can be made at all.
engine::Sprite* NpcBoss19::layer(engine::SpriteFrame* frame, int z) {
    engine::Sprite* sprite = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (!sprite) return nullptr;
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(0, 0);
    bodySprite->addChild(sprite, z);
    return sprite;
}

// Creates a destructible part and stacks it like a layer. A part that cannot be made is logged and
// left null, which does not fail init, so code that uses sides and guns has to test for null.
NpcBoss19Item* NpcBoss19::addPart(const std::array<engine::RefPtr<engine::SpriteFrame>, 2>& frames,
                                  const engine::Rect& rect, float hp_, const Factors& factors, int z) {
    NpcBoss19Item* part = NpcBoss19Item::create(frames[0].get(), frames[1].get(), rect, hp_, this);
    if (!part) {
        engine::logError(kTag, "boss 19: a part could not be made");
        return nullptr;
    }
    part->weaponFactors = factors;
    part->setAnchorPoint(engine::Vec2(0, 0));
    part->setPosition(0, 0);
    bodySprite->addChild(part, z);
    return part;
}

// The unnamed arguments, the speed and the two blocker values, are accepted and not used. Returns
// false as soon as a needed sprite is missing.
bool NpcBoss19::init(float hp_, float damage_, float, const Pair* actionTime0, const Pair* actionTime1,
                     const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                     const Pair* attackType2, float, const Factors*, float sideHp, const Factors* sideWeapon,
                     float rocketHp_, const Factors* rocketWeapon, float rocketDamage_) {
    doorsOpen = false;
    screenHeight = engine::Director::getInstance()->getVisibleSize().height;  // before the core can be seen
    if (!NPC::init()) return false;
    coinOffsetY = 640;
    firing = false;
    const float H = screenHeight;

    bodySprite = _frame_center ? engine::Sprite::createWithSpriteFrame(_frame_center.get()) : engine::Sprite::create();
    if (!bodySprite) return false;
    // Heights are measured down from the top of the visible area, so the boss hangs at the upper
    // edge on any screen: with a height of 960 the body's centre is at 775.
    bodySprite->setPosition(0, H - kBodyBelowTop);
    addChild(bodySprite);
    entranceOffset = kEntrance;
    engine::Sprite* shadow = layer(_frame_shadow.get(), -1);
    if (!shadow) return false;
    shadow->setPosition(0, kShadowY);
    bodySprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kBobTime, engine::Vec2(0, -kBob)), engine::MoveBy::create(kBobTime, engine::Vec2(0, kBob)))));
    // The shadow is a child of the body, so it runs the same bob in the opposite direction; the
    // two cancel out and it stays level while the body moves.
    shadow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kBobTime, engine::Vec2(0, kBob)), engine::MoveBy::create(kBobTime, engine::Vec2(0, -kBob)))));

    const Factors all = sideWeapon ? *sideWeapon : Factors{1.f, 1.f, 1.f, 1.f};
    // Parts take the first three side factors, or 1 when none are given, but the fourth is always
    // 0 for them.
    const Factors partFactors{all[0], all[1], all[2], 0.f};
    // Boxes are relative to the boss: x from its centre, y from its base. With a height of 960 the
    // left side box spans x -320 to -150 and y 710 to 790.
    const engine::Rect sideBoxes[2] = {engine::Rect(-320, H - 250, 170, 80), engine::Rect(150, H - 250, 170, 80)};
    const engine::Rect gunBoxes[2] = {engine::Rect(-294, H - 200, 72, 160), engine::Rect(226, H - 200, 72, 160)};
    bool made = layer(_frame_no_use[0].get(), 0) != nullptr;
    for (size_t i = 0; i < 2; ++i) {
        sides[i] = addPart(_frame_side[i], sideBoxes[i], sideHp, partFactors, 0);
        guns[i] = addPart(_frame_gun[i], gunBoxes[i], sideHp, partFactors, 2);
    }
    made = made && layer(_frame_no_use[1].get(), 0);
    mainGunSprite = layer(_frame_main_gun.get(), 2);
    gunHatchSprite = layer(_frame_no_use[2].get(), 3);
    made = made && layer(_frame_no_use[3].get(), 3);
    bossSprite = layer(_frame_boss[0].get(), 4);
    doorSprites = {layer(_frame_door[0].get(), 5), layer(_frame_door[1].get(), 5)};
    made = made && layer(_frame_no_use[4].get(), 6);
    // All of these have to exist, because openDoors, goHurt and goDeath use the stored sprites
    // without testing them.
    if (!made || !mainGunSprite || !gunHatchSprite || !bossSprite || !doorSprites[0] || !doorSprites[1]) return false;

    if (rocketWeapon) rocketWeaponFactors = *rocketWeapon;
    enemyId = kEnemyId;
    rocketHp = rocketHp_;
    coinCount = 100;
    rocketDamage = rocketDamage_;
    // The score is unsigned, so a negative table value becomes 0 instead of wrapping to a huge
    // number.
    score = bossScore > 0 ? static_cast<unsigned>(bossScore) : 0u;
    phaseActionTimes = boss_wander::phaseTimes(actionTime0, actionTime1, actionTime2);
    maxHp = hp = hp_;
    attackDamage = damage_;
    actionTable = boss_wander::phaseTables(attackType0, attackType1, attackType2);
    // Draws the first delay from phaseActionTimes, so it comes after the tables and hit points are
    // set.
    activeMotion();

    hpBar = boss_wander::addBar(*this, _frame_hp_back.get(), _frame_hp_bar.get(), engine::Vec2(0, H - kBarBelowTop),
                                kBarZ);
    return true;
}

// --- steps ------------------------------------------------------------------------

void NpcBoss19::activeMotion() {
    stepFunc = static_cast<StepFunc>(&NpcBoss19::motionStep);
    // Starts a new wait with a delay drawn for the current health phase. firing and shotsLeft are
    // left alone, so a series of volleys begun by attack0 goes on during the wait.
    actionDelay = boss_wander::drawSeconds(phaseActionTimes[static_cast<size_t>(hpPhase())]);
    stateTimer = 0;
}

void NpcBoss19::deactiveMotion() { destoryUpdate(); }

// True once no existing part is still standing. A part that could not be made counts as down;
// otherwise the doors could never open and the core could never be hurt.
bool NpcBoss19::allPartsDown() const {
    for (const auto* part : {sides[0], sides[1], guns[0], guns[1]})
        if (part && !part->destroyed) return false;
    return true;
}

// The wait timer already runs during the entrance, so an attack can fall due before the boss has
// settled.
void NpcBoss19::motionStep(float dt) {
    stateTimer += dt;
    // At 300 px/s a 0.05 s step covers 15 px, so an offset of 12 becomes -3 and the next step sets
    // it to exactly 0. From then on the position is rewritten in every step.
    if (entranceOffset > kSettle) {
        entranceOffset -= kEntranceSpeed * dt;
        setPosition(kCentreX, entranceOffset);
    } else {
        setPosition(kCentreX, 0);
    }
    if (doorsOpen) {
        if (nextShotTime < LogicTimer::currentS) {
            mainGunShot();
            nextShotTime += kMainGunEvery;
        }
        // Leaving here keeps the rocket and side gun attacks from running once the doors are open.
        return;
    }
    if (allPartsDown()) openDoors();
    if (stateTimer > actionDelay) {
        // Action 0 is the gun volley and any other value the rockets. The next wait starts right
        // away, without waiting for the volleys to finish.
        if (boss_wander::drawAction(actionTable, hpPhase()) == 0)
            attack0();
        else
            attack1();
        activeMotion();
    }
    // firing keeps the guns quiet until the first attack0; after that shotsLeft reaching 0 ends a
    // series. Ten volleys 0.15 s apart, the first after 0.15 s, last about 1.5 s.
    if (firing && shotsLeft != 0 && nextShotTime < LogicTimer::currentS) {
        shotsLeft -= 1;
        gunShot(0);
        gunShot(1);
        nextShotTime += kVolleyEvery;
    }
}

void NpcBoss19::openDoors() {
    // Set before the doors have moved, so the core can be hurt from the moment they start to
    // slide.
    doorsOpen = true;
    // The delay is longer than the main gun needs to come down: 0.8 s of waiting for the doors and
    // 0.8 s of its own slide, 1.6 s in all.
    nextShotTime = LogicTimer::currentS + kMainGunDelay;
    const auto slide = [](engine::Node* node, const engine::Vec2& to) {
        node->runAction(engine::EaseSineOut::create(engine::MoveTo::create(kDoorTime, to)));
    };
    slide(doorSprites[0], engine::Vec2(-kDoorShift, 0));
    slide(doorSprites[1], engine::Vec2(kDoorShift, 0));
    slide(gunHatchSprite, engine::Vec2(kHatchX, 0));
    mainGunSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(kDoorTime),
        engine::EaseSineOut::create(engine::MoveTo::create(kDoorTime, engine::Vec2(0, -kMainGunDrop)))));
}

// --- attacks ----------------------------------------------------------------------

void NpcBoss19::attack0() {
    firing = true;
    // Set, not added, so a new attack0 during a running series starts again at ten volleys.
    shotsLeft = kVolleys;
    nextShotTime = LogicTimer::currentS + kVolleyEvery;
}

// Launches up to eight rockets in four pairs that fan outwards and upwards. The x values are fixed
// places in the parent, while the height follows the boss. The first pair starts at x 96 and 544,
// and the fourth at 9 and 631, 36 px higher.
void NpcBoss19::attack1() {
    engine::Node* parent = getParent();
    if (!parent) return;
    const float y = getPositionY() + screenHeight - kRocketsBelowTop;
    for (int k = 0; k < 4; ++k) {
        const float at[2] = {kLeftPodX - kRocketSpread * static_cast<float>(k),
                             kRightPodX + kRocketSpread * static_cast<float>(k)};
        for (size_t i = 0; i < 2; ++i) {
            // A destroyed side loses its four rockets while the other side still launches its own.
            if (sides[i] && sides[i]->destroyed) continue;
            NpcBoss19Rocket* rocket = NpcBoss19Rocket::create(rocketHp, rocketDamage);
            if (!rocket) {
                engine::logError(kTag, "boss 19: a rocket could not be made");
                continue;
            }
            rocket->weaponFactors = rocketWeaponFactors;
            rocket->setPosition(at[i], y + kRocketStep * static_cast<float>(k));
            parent->addChild(rocket, getLocalZOrder() - 1);
        }
    }
}

void NpcBoss19::gunShot(int i) {
    const NpcBoss19Item* gun = guns[static_cast<size_t>(i)];
    if (gun && gun->destroyed) return;
    // The formula turns the index into a side: 0 gives 260 px left of the boss and 1 gives 260 px
    // right.
    shotFrom(getPositionX() + 2 * kGunX * static_cast<float>(i) - kGunX, getPositionY() + screenHeight - kGunBelowTop);
}

void NpcBoss19::mainGunShot() {
    shotFrom(getPositionX() + kMainGunX, getPositionY() + screenHeight - kMainGunBelowTop);
}

// Makes the muzzle flash and the bullet for side guns and main gun alike; b is the muzzle's height
// in the parent. Both are added to the parent, so they do not follow the boss, and a failed flash
// does not stop the shot.
void NpcBoss19::shotFrom(float x, float b) {
    engine::Node* parent = getParent();
    if (!parent) return;
    // The sprite starts with an empty rectangle and gets its pictures from the animation.
    if (engine::Sprite* flash = engine::Sprite::createWithTexture(getTexture(), engine::Rect())) {
        flash->setFlippedY(true);
        if (engine::Random::randomInt(0, 1) == 1) flash->setFlippedX(true);
        flash->setPosition(x, b + kFlashAbove);
        parent->addChild(flash, getLocalZOrder() + kShotZ);
        flash->runAction(engine::Sequence::create(
            engine::Animate::create(_fire_effect ? _fire_effect.get() : engine::Animation::create()),
            engine::RemoveSelf::create()));
    } else {
        engine::logError(kTag, "boss 19: a muzzle flash could not be made");
    }
    NpcBoss19Bullet* shot = NpcBoss19Bullet::create(1, attackDamage, b + kShotAbove);
    if (!shot) {
        engine::logError(kTag, "boss 19: a shot could not be made");
        return;
    }
    // The node itself is placed at y 0; the starting height went to create as b + 40.
    shot->setPosition(x, 0);
    parent->addChild(shot, getLocalZOrder() + kShotZ);
}

// --- hits -------------------------------------------------------------------------

bool NpcBoss19::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y, dx = point.x - hitView.position.x;
    // There is no upper limit: a point within 140 px of the centre hits anywhere from 360 px below
    // the top of the screen upwards.
    return dy >= screenHeight - kCoreBelowTop && dx >= -kCoreHalfWidth && dx <= kCoreHalfWidth;
}

int NpcBoss19::getHits(float damage_, int weaponId) {
    // While the doors are shut a hit returns 0 before the bar or the hit points are touched.
    // getHitsByAI keeps the same rule and differs only in the last flag it passes on.
    if (!doorsOpen) return 0;
    return boss_wander::hitAndShowBar(*this, hpBar, maxHp, damage_, weaponId, true);
}

int NpcBoss19::getHitsByAI(float damage_, int id) {
    if (!doorsOpen) return 0;
    return boss_wander::hitAndShowBar(*this, hpBar, maxHp, damage_, id, false);
}

void NpcBoss19::goHurt() {
    bossSprite->setColor(kRed);
    // The pending reset is dropped first, so a quick second hit gets its full 0.12 s of red
    // instead of being cut short by the earlier timer.
    unschedule(schedule_selector(NpcBoss19::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss19::whiteBack), kFlash);
}

void NpcBoss19::whiteBack(float) { bossSprite->setColor(kWhite); }

// --- death ------------------------------------------------------------------------

void NpcBoss19::goDeath() {
    if (_frame_boss[1]) bossSprite->setSpriteFrame(_frame_boss[1].get());
    for (size_t i = 0; i < 2; ++i) {
        // Called for each existing part, destroyed or not, so a part's goDeath has to cope with
        // being called after its destruction.
        if (sides[i]) sides[i]->goDeath();
        if (guns[i]) guns[i]->goDeath();
    }
    // motionStep rewrites the position in every step, so it has to end before the rise below;
    // otherwise it would pull the wreck back down.
    deactiveMotion();
    pushOut();
    dropCoin();
    // Removal comes after 0.4 + 3.0 = 3.4 s, and it also ends the blasts scheduled below.
    runAction(engine::Sequence::create(engine::DelayTime::create(kRiseDelay),
                                       engine::EaseSineIn::create(engine::MoveBy::create(kRiseTime, kRise)),
                                       engine::CallFunc::create([this] { deadOut(); })));
    schedule(schedule_selector(NpcBoss19::boomStep), kBoomEvery);
}

void NpcBoss19::boomStep(float) {
    // Half of the calls do nothing, so at one call per 0.1 s about five blasts a second appear at
    // irregular moments.
    if (engine::Random::randomInt(0, 1) != 0) return;
    engine::Sprite* boom = engine::Sprite::createWithTexture(getTexture(), engine::Rect());
    if (!boom) {
        engine::logError(kTag, "boss 19: a burning blast could not be made");
        return;
    }
    // The place is relative to the boss and the blast becomes its child, so it rises with the
    // wreck. The range matches the core's hit area: 140 px to either side and the top 360 px of
    // the screen.
    boom->setPosition(static_cast<float>(engine::Random::randomInt(-140, 140)),
                      screenHeight + static_cast<float>(engine::Random::randomInt(-360, 0)));
    addChild(boom, kBoomZ);
    boom->runAction(engine::Sequence::create(
        engine::Animate::create(_anim_boom ? _anim_boom.get() : engine::Animation::create()), engine::RemoveSelf::create()));
}

// The wreck has risen out of view: it goes, with its schedules and blasts.
void NpcBoss19::deadOut() { removeFromParentAndCleanup(true); }
