/*
 * Moves the missile by its own vertical speed, which gravity lowers each frame and hits change
 * through takeHit. The two damages go separate ways: damage is taken from the player on landing,
 * blastDamage goes into the explosion made by goDeath. Landing and goDeath each stop the steps and
 * leave removal to a delayed action. The pictures are statics that NpcBoss10::preloadStyles fills,
 * so it has to run first.
 */
#include "bosses/NpcBoss10Item.h"

#include <cmath>
#include <new>

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "weapons/Rocket.h"

namespace {

constexpr float kLaunchSpeed = -200;  // px/s
constexpr float kGravity = 200;       // px/s^2
constexpr float kFramePitch = 6;      // px of height per picture
constexpr float kHalfWidth = 76, kBoxHeight = 50;
constexpr float kFlash = 0.033f;
constexpr float kGoneAfterLanding = 0.1f, kGoneAfterBlast = 0.5f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

std::array<std::array<engine::RefPtr<engine::SpriteFrame>, 7>, 2> NpcBoss10Item::_anim_frames;
engine::RefPtr<engine::Animation> NpcBoss10Item::_anim_boom;

NpcBoss10Item* NpcBoss10Item::create(float hp, float damage, float blastDamage, float hitSpeed, int kind) {
    auto* npc = new (std::nothrow) NpcBoss10Item;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, blastDamage, hitSpeed, kind));
}

bool NpcBoss10Item::init(float hp_, float damage_, float blastDamage_, float hitSpeed_, int kind) {
    // Folds other kinds into 1, which keeps the index into the two picture rows in range.
    missileKind = kind == 0 ? 0 : 1;
    hitSpeed = hitSpeed_;
    verticalSpeed = kLaunchSpeed;
    if (!NPC::init()) return false;
    if (engine::SpriteFrame* frame = _anim_frames[static_cast<size_t>(missileKind)][0].get()) setSpriteFrame(frame);
    setAnchorPoint(engine::Vec2(0.5f, 0.2f));
    hp = hp_;
    blastDamage = blastDamage_;
    damage = damage_;
    stepFunc = static_cast<StepFunc>(&NpcBoss10Item::motionStep);
    enemyId = kEnemyId;
    countsAsEnemy = false;
    score = 1;
    coinCount = 0;
    return true;
}

void NpcBoss10Item::motionStep(float dt) {
    // Tested before the move, so a missile that drops below 0 lands on the following frame.
    if (getPositionY() < 0) {
        Rocket::worldShake();
        BattleRunningData::data.changeHP(-damage);
        // Emptied after use, so the same missile cannot cost the player health twice.
        damage = 0;
        destoryUpdate();
        pushOut();
        runAction(engine::Sequence::create(engine::DelayTime::create(kGoneAfterLanding), engine::RemoveSelf::create()));
        return;
    }
    float y = getPositionY() + verticalSpeed * dt;
    setPositionY(y);
    verticalSpeed -= kGravity * dt;
    const double pitch = std::floor(static_cast<double>(y) / kFramePitch);
    // The double fmod keeps the slot within 0 to 6 below zero as well: y -3 gives pitch -1, then
    // -1 + 7 = 6. At y 50 the pitch is 8 and the slot 1. A height that is not finite counts as
    // pitch 0.
    const double slot = std::fmod(std::fmod(std::isfinite(pitch) ? pitch : 0.0, 7.0) + 7.0, 7.0);
    if (engine::SpriteFrame* frame = _anim_frames[static_cast<size_t>(missileKind)][static_cast<size_t>(slot)].get())
        setSpriteFrame(frame);
    if (missileKind == 0 && verticalSpeed > 0 && y > kTurnBackAbove) {
        // Set before goDeath, which places the blast at the missile's position.
        setPositionY(kTurnBackAbove);
        goDeath();
    }
}

bool NpcBoss10Item::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y, dx = point.x - hitView.position.x;
    return dy >= 0 && dy <= kBoxHeight && dx >= -kHalfWidth && dx <= kHalfWidth;
}

int NpcBoss10Item::takeHit(float damage_, int weaponId, bool byPlayer) {
    if (missileKind == 0) {
        goHurt();
        // Hits add up against gravity: at a hit speed of 60, four quick ones turn -200 into about
        // +40. The health stays untouched and 0 is returned.
        verticalSpeed += hitSpeed;
        return 0;
    }
    verticalSpeed -= hitSpeed;
    return byPlayer ? NPC::getHits(damage_, weaponId) : NPC::getHitsByAI(damage_, weaponId);
}

int NpcBoss10Item::getHits(float damage_, int weaponId) { return takeHit(damage_, weaponId, true); }

int NpcBoss10Item::getHitsByAI(float damage_, int id) { return takeHit(damage_, id, false); }

void NpcBoss10Item::goHurt() {
    setColor(kRed);
    unschedule(schedule_selector(NpcBoss10Item::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss10Item::whiteBack), kFlash);
}

void NpcBoss10Item::whiteBack(float) { setColor(kWhite); }

void NpcBoss10Item::goDeath() {
    destoryUpdate();
    pushOut();
    if (engine::Node* parent = getParent()) {
        if (Rocket* blast = Rocket::createBoom(getTexture(), _anim_boom.get(), getPosition(), blastDamage, kBlastRadius))
            parent->addChild(blast);
        else
            engine::logError("bosses", "boss 10's missile: its blast could not be made");
    }
    // The blast is a child of the parent, so hiding the missile does not hide it.
    setVisible(false);
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(kGoneAfterBlast), engine::RemoveSelf::create()));
}
