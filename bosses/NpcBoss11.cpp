/*
 * Builds a hull from stacked sprites and keeps its guns shut away while escorts circle it. init
 * makes the escorts and holds a reference to each; addfly puts them on the field once the boss has
 * a parent, and letEscortsGo gives the references back on exit or destruction. motionStep turns
 * the ring and wanders throughout, but goes on to the doors and then to twinShot only when
 * escortCount is down to 0. Death runs from deadBoom through deadOut to finalDeath. init gets its
 * pictures and numbers through art() and values(), so the styles must be loaded before create.
 */
#include "bosses/NpcBoss11.h"

#include <new>

#include "bosses/NpcBoss11Bullet.h"
#include "bosses/NpcBoss11Fly.h"
#include "bosses/NpcBoss21.h"
#include "bosses/NpcBoss21Bullet.h"
#include "bosses/NpcBoss21Fly.h"
#include "data/EnemyInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr float kHullX = 110, kHullY = 105;  // the middle of the hull, where its parts sit
constexpr float kRingSpeed = 120;            // deg/s
// The offset is 68.75 * t * t, which reaches the full 44 px at 0.8 s.
constexpr float kDoorSlide = 68.75f, kDoorOpen = 44;  // px/s^2, px
constexpr float kGunX = 110, kFlashAbove = 62, kShotBelow = 66;
constexpr int kShotZ = 10, kSplashZ = 6;
constexpr float kBoxBottom = 48, kBoxTop = 208, kHalfWidth = 80;
constexpr float kPulseWait = 0.4f, kPulseTime = 0.1f, kPulseScale = 1.1f;
constexpr float kRedTime = 0.2f, kSinkTime = 0.8f, kSplashY = 152;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

int NpcBoss11::bossScore = 0;
engine::RefPtr<engine::SpriteFrame> NpcBoss11::_frame_hp_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss11::_frame_hp_bar;
engine::RefPtr<engine::SpriteFrame> NpcBoss11::_frame_body;
engine::RefPtr<engine::SpriteFrame> NpcBoss11::_frame_dead;
std::array<engine::RefPtr<engine::SpriteFrame>, 2> NpcBoss11::_frame_door;
engine::RefPtr<engine::SpriteFrame> NpcBoss11::_frame_heart;
engine::RefPtr<engine::SpriteFrame> NpcBoss11::_frame_back;
engine::RefPtr<engine::SpriteFrame> NpcBoss11::_frame_gun;
engine::RefPtr<engine::SpriteFrame> NpcBoss11::_frame_shadow;
engine::RefPtr<engine::Animation> NpcBoss11::_fire_effect;
engine::RefPtr<engine::Animation> NpcBoss11::_blood_effect;
engine::RefPtr<engine::Animation> NpcBoss11::_boom_effect;

NpcBoss11* NpcBoss11::create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, float childHp, float childDamage,
                             const Factors* childWeapon, const Pair* childActionTime) {
    auto* npc = new (std::nothrow) NpcBoss11;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, skin, actionTime0, actionTime1, actionTime2,
                                                      childHp, childDamage, childWeapon, childActionTime));
}

// Fills the statics of one boss class together with those of its escort and bullet classes, so one
// routine serves more than one boss. The suffix goes only into the names built by own: "js" with
// suffix "2" would ask for boss_hazx_js2.png. Names passed straight to frame are shared by all
// suffixes.
template <class C, class Fly, class Bullet>
void NpcBoss11::preloadOf(const std::string& suffix) {
    C::bossScore = EnemyInfo::getInfoById(C::kEnemyId).point;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const auto frame = [cache](const std::string& name) {
        return engine::RefPtr<engine::SpriteFrame>(cache->getSpriteFrameByName(name));
    };
    const auto own = [&frame, &suffix](const char* name) { return frame(std::string("boss_hazx_") + name + suffix + ".png"); };
    C::_frame_hp_back = frame("boss_final_hp_bar_back.png");
    C::_frame_hp_bar = frame("boss_final_hp_bar.png");
    C::_frame_body = own("js");
    C::_frame_dead = own("ph");
    C::_frame_door = {own("gzl"), own("gzr")};
    C::_frame_heart = own("xz");
    C::_frame_back = own("bg");
    C::_frame_gun = own("jq");
    C::_frame_shadow = frame("boss_hazx_yz.png");
    C::_fire_effect = cachedAnimation("fire_s_3");
    C::_blood_effect = cachedAnimation("zombie_dead_size_1");
    C::_boom_effect = cachedAnimation("weapon_boom_airrush_0");
    Fly::_frame_body = own("fj");
    // The escort and bullet take over what was stored just above, so the boss's own statics have
    // to be filled first.
    Fly::_frame_shadow = C::_frame_shadow;
    Fly::_anim_boom = cachedAnimation("weapon_boom_boss_effect_0");
    Fly::_fire_effect = C::_fire_effect;
    Bullet::_frame_body = frame("boss7_bullet_0.png");
    Bullet::_anim_boom = Fly::_anim_boom;
}

// The template's body is visible only in this source file, so the set for boss 21 is instantiated
// here; a call from another source file would otherwise not link.
template void NpcBoss11::preloadOf<NpcBoss21, NpcBoss21Fly, NpcBoss21Bullet>(const std::string&);

void NpcBoss11::preloadStyles() { preloadOf<NpcBoss11, NpcBoss11Fly, NpcBoss11Bullet>(""); }

// Built at the first call and kept, so the returned reference stays valid.
const NpcBoss11::Values& NpcBoss11::values() const {
    static const Values boss11;
    return boss11;
}

NpcBoss11::Art NpcBoss11::art() const { return artOf<NpcBoss11>(); }

NpcBoss11Fly* NpcBoss11::makeEscort(float hp_, float damage_, const Pair* childActionTime, float orbitOffset) {
    return NpcBoss11Fly::create(hp_, damage_, childActionTime, orbitOffset, this);
}

// The bullet gets 1 hit point; only its damage varies.
NpcBoss11Bullet* NpcBoss11::makeBullet(float damage_) const { return NpcBoss11Bullet::create(1, damage_); }

// The unnamed int is the skin from create, which has no effect here.
bool NpcBoss11::init(float hp_, float damage_, float speed, int, const Pair* actionTime0, const Pair* actionTime1,
                     const Pair* actionTime2, float childHp_, float childDamage, const Factors* childWeapon,
                     const Pair* childActionTime) {
    doorsOpen = false;
    if (!NPC::init()) return false;
    hitRadius = 80;
    orbitAngle = 0;
    if (childWeapon) childWeaponFactors = *childWeapon;
    childHp = childHp_;
    const Art a = art();
    const Values& v = values();

    const auto sprite = [](engine::SpriteFrame* frame) {
        return frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    };
    shadowSprite = sprite(a.shadow);
    bodySprite = sprite(a.body);
    engine::Sprite* back = sprite(a.back);
    heartSprite = sprite(a.heart);
    gunSprites = {sprite(a.gun), sprite(a.gun)};
    doorSprites = {sprite(a.doorLeft), sprite(a.doorRight)};
    // Tests the eight sprites before the first one is attached, so a failure leaves no half-built
    // hull.
    if (!shadowSprite || !bodySprite || !back || !heartSprite || !gunSprites[0] || !gunSprites[1] ||
        !doorSprites[0] || !doorSprites[1])
        return false;
    addChild(shadowSprite, 0);
    bodySprite->setPosition(0, kBodyY);
    addChild(bodySprite, 5);
    const engine::Vec2 middle(kHullX, kHullY);
    back->setPosition(middle);
    // The parts hang on the body sprite, in its coordinates, and so sink with it at death. Their
    // negative z puts them behind the hull: doors in front, then the heart, the back wall and,
    // rearmost, the guns.
    bodySprite->addChild(back, -3);
    heartSprite->setPosition(middle);
    bodySprite->addChild(heartSprite, -2);
    // One beat lasts 0.6 s: 0.4 s of rest, 0.1 s of swelling to 1.1 and 0.1 s back.
    heartSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kPulseWait), engine::ScaleTo::create(kPulseTime, kPulseScale),
                                 engine::ScaleTo::create(kPulseTime, 1.f))));
    gunSprites[1]->setFlippedX(true);
    for (engine::Sprite* gun : gunSprites) {
        gun->setPosition(middle);
        gun->setVisible(false);  // out only once the doors open
        bodySprite->addChild(gun, -4);
    }
    for (engine::Sprite* door : doorSprites) {
        door->setPosition(middle);
        bodySprite->addChild(door, -1);
    }
    flashSprite = heartSprite;

    for (int i = 0; i < v.escorts; ++i) {
        // Spreads the escorts evenly: four of them would sit at 0, 90, 180 and 270 degrees. One
        // that cannot be made leaves its gap, as the others are not moved up.
        NpcBoss11Fly* escort = makeEscort(childHp, childDamage, childActionTime, 360.f / v.escorts * i);
        if (!escort) {
            engine::logError(kTag, "a fortress boss: an escort could not be made");
            continue;
        }
        escort->weaponFactors = childWeaponFactors;
        // The escorts have no parent yet, so this reference keeps them alive until addfly;
        // letEscortsGo releases it.
        escort->retain();
        escorts.push_back(escort);
    }
    _escortsHeld = true;
    // Counts the escorts really made and not the number planned, or a failed one would keep the
    // doors shut for good.
    escortCount = static_cast<int>(escorts.size());
    // Put off to a scheduled call because the boss has no parent during init.
    schedule(schedule_selector(NpcBoss11::addfly));

    initTemplate(v.enemyId, a.bossScore, hp_, damage_, speed, actionTime0, actionTime1, actionTime2,
                 static_cast<StepFunc>(&NpcBoss11::motionStep));
    coinCount = v.coinCount;
    // The first wait is drawn from the third set of times, whatever the health.
    actionDelay = boss_wander::drawSeconds(phaseActionTimes[2]);
    hpBar = boss_wander::addBar(*this, a.barBack, a.bar, engine::Vec2(0, kBarY));
    countsAsEnemy = true;
    return true;
}

// Covers a boss that is destroyed without having left a scene; after onExit the flag makes this
// call do nothing.
NpcBoss11::~NpcBoss11() { letEscortsGo(); }

void NpcBoss11::letEscortsGo() {
    if (!_escortsHeld) return;
    _escortsHeld = false;
    // The list is moved to a local first, so the member is already empty if a release destroys an
    // escort and its destructor looks back at the boss.
    const std::vector<NpcBoss11Fly*> held = std::move(escorts);
    escorts.clear();
    for (NpcBoss11Fly* escort : held) escort->release();
}

void NpcBoss11::onExit() {
    letEscortsGo();
    NPC::onExit();
}

void NpcBoss11::addfly(float) {
    engine::Node* parent = getParent();
    // Returns with the schedule still in place and so tries again later. Once there is a parent,
    // the unschedule makes sure the escorts are added just once.
    if (!parent) return;
    unschedule(schedule_selector(NpcBoss11::addfly));
    for (NpcBoss11Fly* escort : escorts) {
        escort->placeOnRing();  // not where it was made, until its first step
        parent->addChild(escort);
    }
}

// --- steps ------------------------------------------------------------------------

void NpcBoss11::motionStep(float dt) {
    // A full turn of the ring takes 3 s.
    orbitAngle += kRingSpeed * dt;
    wanderStep(dt);
    // The timer below stands still while escorts are left, so the door slide starts when the last
    // one is gone.
    if (escortCount > 0) return;
    stateTimer += dt;
    if (!doorsOpen) {
        const float t = stateTimer;
        // At 0.4 s the offset is 11 px: doors at 99 and 121, guns, which move twice as far, at 88
        // and 132.
        float a = kDoorSlide * t * t;
        if (t > kDoorTime) {
            doorsOpen = true;
            // A long frame can overshoot the end, so timer and offset are set to their exact final
            // values; the doors stop at 66 and 154.
            stateTimer = kDoorTime;
            a = kDoorOpen;
        }
        doorSprites[0]->setPositionX(kHullX - a);
        doorSprites[1]->setPositionX(kHullX + a);
        gunSprites[0]->setPositionX(kHullX - 2 * a);
        gunSprites[1]->setPositionX(kHullX + 2 * a);
        for (engine::Sprite* gun : gunSprites) gun->setVisible(true);
        // No shot in a frame that still moves the doors; the first volley can come with the next
        // step at the earliest.
        return;
    }
    if (volleyStep(values().twinShots, phaseActionTimes[static_cast<size_t>(hpPhase())])) twinShot();
}

void NpcBoss11::twinShot() {
    engine::Node* parent = getParent();
    if (!parent) return;
    const float x = getPositionX(), y = getPositionY();
    const Art a = art();
    for (int s = 0; s < 2; ++s) {
        // Gives x - 110 for the first gun and x + 110 for the second: 210 and 430 for a boss at
        // 320.
        const float gx = x - kGunX + 2 * kGunX * static_cast<float>(s);
        flashAt(a.fire, engine::Vec2(gx, y + kFlashAbove), getLocalZOrder() + kShotZ, true);
        launch(parent, makeBullet(attackDamage), engine::Vec2(gx, y - kShotBelow), getLocalZOrder() + kShotZ,
               "a fortress boss's bullet");
    }
}

// --- hits -------------------------------------------------------------------------

bool NpcBoss11::checkBullethit(const engine::Vec2& point) { return boxHit(point, kHalfWidth, kBoxTop, kBoxBottom); }

// --- death ------------------------------------------------------------------------

void NpcBoss11::deadBoom() {
    heartSprite->setColor(kRed);
    runAction(engine::Sequence::create(engine::DelayTime::create(kRedTime),
                                       engine::CallFunc::create([this] { deadOut(); })));
}

void NpcBoss11::deadOut() {
    heartSprite->setColor(kWhite);
    heartSprite->setVisible(false);
    // The empty rectangle gives a sprite with nothing to show until the animation sets its first
    // frame.
    if (engine::Sprite* splash = engine::Sprite::createWithTexture(getTexture(), engine::Rect())) {
        splash->setColor(bloodColor);
        splash->setPosition(0, kSplashY);
        addChild(splash, kSplashZ);
        engine::Animation* blood = art().blood;
        // An empty animation stands in for a missing one, so the sequence still reaches RemoveSelf
        // and the splash does not stay behind.
        splash->runAction(engine::Sequence::create(engine::Animate::create(blood ? blood : engine::Animation::create()),
                                                   engine::RemoveSelf::create()));
    } else {
        engine::logError(kTag, "a fortress boss: its splash could not be made");
    }
    if (hpBar) hpBar->setVisible(false);
    bodySprite->stopAllActions();
    // The two nested sine eases make the body start very slowly and drop fast at the end.
    // finalDeath follows when it reaches 0, about 1 s after deadBoom.
    bodySprite->runAction(engine::Sequence::create(
        engine::EaseSineIn::create(engine::EaseSineIn::create(engine::MoveTo::create(kSinkTime, engine::Vec2(0, 0)))),
        engine::CallFunc::create([this] { finalDeath(); })));
}

void NpcBoss11::finalDeath() {
    for (size_t i = 0; i < 2; ++i) {
        // Doors and guns are sprites of their own, so a change to the body's picture would not
        // hide them; the heart was hidden in deadOut.
        doorSprites[i]->setVisible(false);
        gunSprites[i]->setVisible(false);
    }
    const Art a = art();
    finalExplosion(bodySprite, a.dead, a.boom);
}
