/*
 * A commander walks down the field at the centre of up to two turning rings of soldiers. The
 * helpers compute formation outlines that preloadStyles stores by style; setIndex prepares the
 * commander and schedules setSoldiers, which places the soldiers once there is a parent to hold
 * them. The soldiers vector is shared state: each soldier receives its address, so the destructor
 * has to cut that link. Death and arrival both stop the step and call killSoldiers.
 */
#include "enemies/NpcCommander.h"

#include <cmath>
#include <new>
#include <string>

#include "battle/BattleRunningData.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

namespace {
constexpr int kStyles = 5;
constexpr int kFirstInfoId = 41035;
constexpr unsigned kCoins = 20;
constexpr float kTurn = 8;  // degrees per second, each ring
constexpr float kSoldiersDelay = 0.1f;
constexpr float kDeathDelay = 0.05f;
constexpr float kRushY = 180;
constexpr float kRush = 1.03f;
constexpr float kArrivalY = -100;
constexpr float kSwayRate = 40;
constexpr double kPi = 3.14159265358979323846;

engine::Vec2 at(double x, double y) { return engine::Vec2(static_cast<float>(x), static_cast<float>(y)); }

// Both square outlines: the top and bottom rows, then the sides between.
std::vector<engine::Vec2> square(int half) {
    std::vector<engine::Vec2> out;
    for (int x = -half; x <= half; x += 40) {
        out.push_back(at(x, -half));
        out.push_back(at(x, half));
    }
    // Starts and ends one pace inside the corners, which the rows have already placed, so no point
    // comes twice. For half 160 the rows give 18 points and the sides 14, 32 in all. half has to
    // be a multiple of 20 for the rows to reach their far corner.
    for (int y = -half + 40; y <= half - 40; y += 40) {
        out.push_back(at(-half, y));
        out.push_back(at(half, y));
    }
    return out;
}

// A triangle: its base row from -half to half, then its two sides towards
// the tip, the left one with the tip, rising (up > 0) or falling.
std::vector<engine::Vec2> triangle(int half, double baseY, double rise, int leftSteps) {
    std::vector<engine::Vec2> out;
    for (int x = -half; x <= half; x += 40) out.push_back(at(x, baseY));
    // The left side meets the middle when 20 * leftSteps equals half: with half 160 and 8 steps it
    // ends at x 0, y -92.376 + 8 * 34.641 = 184.752. A step of 20 across and 34.641 up is 40 long,
    // the same spacing as the base.
    for (int j = 1; j <= leftSteps; ++j) out.push_back(at(-half + 20 * j, baseY + rise * j));
    // One step fewer than the left side, which already holds the tip. The outer triangle thus has
    // 9 + 8 + 7 = 24 points.
    for (int j = 1; j < leftSteps; ++j) out.push_back(at(half - 20 * j, baseY + rise * j));
    return out;
}

// A circle in four mirrored arcs, angles first + step * k for k < perArc.
std::vector<engine::Vec2> circle(double radius, double first, double step, int perArc) {
    std::vector<engine::Vec2> out;
    // The points are evenly spaced when step * perArc is 90 and first is half a step. With 5.625,
    // 11.25 and 8 the arc runs from 5.625 to 84.375 degrees, so the gap across each axis is again
    // 11.25 and no mirrored points coincide; the result is 32 points.
    for (int k = 0; k < perArc; ++k) {
        const double a = (first + step * k) * kPi / 180;
        out.push_back(at(-radius * std::sin(a), radius * std::cos(a)));
        out.push_back(at(-radius * std::sin(a), -radius * std::cos(a)));
    }
    for (int k = 0; k < perArc; ++k) {
        const double a = (first + step * k) * kPi / 180;
        out.push_back(at(radius * std::cos(a), radius * std::sin(a)));
        out.push_back(at(radius * std::cos(a), -radius * std::sin(a)));
    }
    return out;
}

std::vector<engine::Vec2> cross() {
    std::vector<engine::Vec2> out;
    // The centre is left free, since the commander stands there. Six distances in four directions
    // give 24 points.
    for (int d = 40; d <= 240; d += 40) {
        out.push_back(at(0, d));
        out.push_back(at(0, -d));
        out.push_back(at(d, 0));
        out.push_back(at(-d, 0));
    }
    return out;
}

std::vector<engine::Vec2> thickCross() {
    std::vector<engine::Vec2> out;
    // Starts at 80 because at 40 neighbouring arms would overlap: (40, 40) would come from both
    // the upper and the right arm. Four distances with twelve points each give 48.
    for (int d = 80; d <= 200; d += 40) {
        for (int x : {-40, 0, 40}) out.push_back(at(x, d));
        for (int x : {-40, 0, 40}) out.push_back(at(x, -d));
        for (int y : {-40, 0, 40}) out.push_back(at(d, y));
        for (int y : {-40, 0, 40}) out.push_back(at(-d, y));
    }
    return out;
}
}  // namespace

std::vector<std::shared_ptr<const WalkerStyle>>& NpcCommander::allStyles =
    *new std::vector<std::shared_ptr<const WalkerStyle>>;
std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>& NpcCommander::_hp_frames =
    *new std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>;
std::vector<std::vector<engine::Vec2>>& NpcCommander::allGroups_0 = *new std::vector<std::vector<engine::Vec2>>;
std::vector<std::vector<engine::Vec2>>& NpcCommander::allGroups_1 = *new std::vector<std::vector<engine::Vec2>>;

NpcCommander* NpcCommander::create(int style, bool ring0, bool ring1, float speed, float hp, float damage,
                                   float soldierHp, float soldierSpeed) {
    auto* npc = new (std::nothrow) NpcCommander;
    return engine::finishCreate(
        npc, npc && npc->setIndex(style, ring0, ring1, speed, hp, damage, soldierHp, soldierSpeed));
}

NpcCommander::~NpcCommander() {
    // Soldiers can outlive the commander, and squad must not go on pointing at a vector that is
    // about to be destroyed.
    for (NpcSoldier* soldier : soldiers) soldier->squad = nullptr;
}

void NpcCommander::preloadStyles() {
    _hp_frames = {frameNamed("monster_common_hp_back.png"), frameNamed("monster_common_hp_bar.png")};
    buildStyles({kStyles, kFirstInfoId, "shadow_size_2.png", 2, cachedAnimation("zombie_dead_size_1"),
                 "boss_group_", Stand::kFeetUnderBar, nullptr},
                allStyles);

    // The outer triangle's base lies at -92.376 and its tip at 184.752; the
    // inner one, pointing down, has its base at 46.118 (not 46.188) and its
    // tip at -92.446.
    allGroups_0 = {square(160), triangle(160, -92.376, 34.641, 8), circle(180, 5.625, 11.25, 8), cross(),
                   thickCross()};
    // Entry k of both lists belongs to style k, and setSoldiers indexes both with the same number,
    // so the lists must keep the same order. Style 0 with both rings gets 32 + 16 = 48 soldiers.
    allGroups_1 = {square(80), triangle(80, 46.118, -34.641, 4), circle(90, 11.25, 22.5, 4),
                   circle(100, 11.25, 22.5, 4), circle(40, 22.5, 45, 2)};
}

bool NpcCommander::setIndex(int s, bool r0, bool r1, float v, float h, float d, float sh, float ss) {
    if (!NpcWalker::init(s, h, d, v)) return false;
    styleIndex = s;
    ring0On = r0;
    ring1On = r1;
    swayRate = kSwayRate;
    bodySprite->setFlippedX(false);
    bodySprite->setRotation(0);
    hpBar = addBar(_hp_frames);
    stepFunc = static_cast<StepFunc>(&NpcCommander::motionStep);
    frameIndex = 0;
    frameTimer = 0;
    coinCount = kCoins;
    maxHp = h;
    soldierHp = sh;
    soldierSpeed = ss;
    hurtBack = 0;
    if (ring0On) ring0Node = makeRing();
    if (ring1On) ring1Node = makeRing();
    // The commander has no parent yet while it is being created, and the soldiers are added to
    // that parent, so making them has to wait.
    scheduleOnce(schedule_selector(NpcCommander::setSoldiers), kSoldiersDelay);
    deadSoundIndex = 3;
    return true;
}

engine::Node* NpcCommander::makeRing() {
    engine::Sprite* ring = _textureBIG ? engine::Sprite::createWithTexture(_textureBIG.get(), engine::Rect(0, 0, 0, 0))
                                       : engine::Sprite::create();
    // A ring that could not be made stays null; motionStep and setSoldiers both test for that and
    // pass over it.
    if (!ring) return nullptr;
    ring->setVisible(false);
    ring->setPosition(style->bodyX, 0);
    addChild(ring);
    return ring;
}

void NpcCommander::setSoldiers(float) {
    soldiers.clear();
    engine::Node* world = getParent();
    if (!world) return;
    auto fill = [&](bool on, engine::Node* ring, const std::vector<std::vector<engine::Vec2>>& groups) {
        // The bounds test keeps a style without a formation from reading past the list.
        if (!on || !ring || static_cast<size_t>(styleIndex) >= groups.size()) return;
        for (const engine::Vec2& o : groups[static_cast<size_t>(styleIndex)]) {
            NpcSoldier* soldier = NpcSoldier::create(styleIndex, soldierHp, soldierSpeed);
            if (!soldier) continue;
            soldier->setPosition(getPosition() + o);
            world->addChild(soldier, depthOrder(soldier->getPositionY()));
            // The soldiers are children of the world, so turning the ring node does not carry them
            // along by itself. Each one gets the ring and its own offset to follow, and the list
            // it belongs to.
            soldier->setCommander(ring, o, &soldiers);
            soldiers.push_back(soldier);
        }
    };
    fill(ring0On, ring0Node, allGroups_0);
    fill(ring1On, ring1Node, allGroups_1);
}

void NpcCommander::motionStep(float dt) {
    // At 8 degrees a second a full turn takes 45 s.
    if (ring0On && ring0Node) ring0Node->setRotation(ring0Node->getRotation() + kTurn * dt);
    if (ring1On && ring1Node) ring1Node->setRotation(ring1Node->getRotation() - kTurn * dt);
    const float y = getPositionY() - moveSpeed * dt;
    setPositionY(y);
    if (y < kRushY) {
        // Applied once per step whatever dt is, so the gain depends on the step rate: after 24
        // steps the speed has about doubled (1.03 to the 24th is 2.03).
        moveSpeed *= kRush;
        if (y < kArrivalY) {
            BattleRunningData::data.changeHP(-damage);
            destoryUpdate();
            killSoldiers();
            pushOut();
            // Removal goes through an action 0.1 s later, so the commander still exists when this
            // step returns. The return below skips walkStep for a commander that has already left.
            runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::RemoveSelf::create()));
            return;
        }
    }
    walkStep(dt);
}

void NpcCommander::goDeath() {
    if (hpBar) hpBar->setVisible(false);
    playDeadEffect();
    destoryUpdate();
    goHurt();
    scheduleOnce(schedule_selector(NpcCommander::deadStep), kDeathDelay);
    killSoldiers();
}

void NpcCommander::killSoldiers() {
    // Within the first 0.1 s the creation is still pending and would otherwise add soldiers to a
    // leader that is gone.
    unschedule(schedule_selector(NpcCommander::setSoldiers));
    // forceDeath can shorten the list while the loop runs, which would invalidate an iterator, so
    // the front is read afresh on each pass. After the call, first is only compared and not
    // followed, because that soldier may no longer exist.
    while (!soldiers.empty()) {
        NpcSoldier* first = soldiers.front();
        first->forceDeath();
        // A soldier that could not leave the list on its own is dropped here.
        if (!soldiers.empty() && soldiers.front() == first) soldiers.erase(soldiers.begin());
    }
}
