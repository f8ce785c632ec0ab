#include "enemies/NpcThrower.h"

#include <new>

#include "enemies/ThrowerItem.h"
#include "engine/Random.h"

namespace {
constexpr int kStyles = 4;
constexpr int kFirstInfoId = 41041;
constexpr float kFrameGap = 0.032f;
constexpr float kLeftTurn = 120, kRightTurn = 520;  // the strafe's band
constexpr int kTurnDraws = 100;                     // a turn on a draw of 0 in 0..100
constexpr int kLowestLine = 54, kHighestLine = 80;  // tens of px
constexpr float kBoxHalfWidth = 25;
constexpr float kBoxHeight = 92;
constexpr int kItemZ = 1150;
constexpr unsigned kCoins = 10;
const engine::Color3B kWhite(255, 255, 255);

struct ThrowerLook {
    int moveFrames, attackFrames, throwFrame, dieFrames, burstX;
};
constexpr ThrowerLook kLooks[kStyles] = {
    {16, 18, 13, 23, 52}, {17, 27, 23, 34, 0}, {11, 24, 21, 34, -54}, {12, 12, 9, 16, 0}};

}  // namespace

NpcTitan::Styles& NpcThrower::allStyles = *new NpcTitan::Styles;

NpcThrower* NpcThrower::create(int style, float hp, float damage, float speed, int stopLine, int strafeMin,
                               int strafeMax, float itemHp, float itemSpeed) {
    auto* npc = new (std::nothrow) NpcThrower;
    return engine::finishCreate(
        npc, npc && npc->init(style, hp, damage, speed, stopLine, strafeMin, strafeMax, itemHp, itemSpeed));
}

void NpcThrower::preloadStyles() {
    const SharedArt art = loadBigWalkerArt("shadow_size_1.png");
    allStyles.clear();
    for (int i = 0; i < kStyles; ++i) {
        const ThrowerLook& look = kLooks[i];
        std::shared_ptr<BossStyle> s = newLook(art, {kFirstInfoId + i, "boss_attack_" + std::to_string(i),
                                                     look.moveFrames, "_attack_", look.attackFrames, look.dieFrames,
                                                     look.burstX});
        s->throwFrame = look.throwFrame;
        allStyles.push_back(std::move(s));
    }
    ThrowerItem::preloadStyles();
}

bool NpcThrower::init(int style_, float h, float d, float v, int line, int strafeMin, int strafeMax, float itemH,
                      float itemV) {
    if (!enterStyle(style_, allStyles, "thrower")) return false;
    stopLine = line;
    styleIndex = style_;
    coinCount = kCoins;
    itemSpeed = itemV;
    itemHp = itemH;
    itemDamage = d;
    if (!addBody()) return false;
    hpBar = addBar();
    activeMotion();
    attackTimeMin = static_cast<float>(strafeMin);
    attackTimeMax = static_cast<float>(strafeMax);
    scoreAsStyle();
    moveSpeed = v;
    hp = maxHp = h;
    hurtBack = 0;
    return true;
}

// --- walking down -----------------------------------------------------------------------

void NpcThrower::activeMotion() {
    NpcTitan::activeMotion();
    stopLine = 10 * engine::Random::randomInt(kLowestLine, kHighestLine);
}

void NpcThrower::motionStep(float dt) {
    setPositionY(getPositionY() - moveSpeed * dt);
    if (frameTimer + dt > kFrameGap) {
        nextMoveFrame();
        if (getPositionY() < static_cast<float>(stopLine)) {
            if (engine::Random::randomInt(0, 1) == 0)
                activeAttack();
            else
                activeMove();
        }
    } else {
        frameTimer += dt;
    }
}

// --- throwing ---------------------------------------------------------------------------

void NpcThrower::activeAttack() {
    frameIndex = 0;
    stepFunc = static_cast<StepFunc>(&NpcThrower::attackStep);
}

void NpcThrower::attackStep(float dt) {
    if (frameTimer + dt > kFrameGap) {
        showFrame(style->actionFrames, frameIndex);
        frameTimer = 0;
        bodySprite->setColor(kWhite);
        ++frameIndex;
        if (frameIndex < static_cast<int>(style->actionFrames.size())) {
            if (frameIndex == style->throwFrame) throwItem();
        } else {
            activeMove();
            frameIndex = 0;
        }
    } else {
        frameTimer += dt;
    }
}

void NpcThrower::throwItem() {
    engine::Node* parent = getParent();
    if (!parent) return;
    if (ThrowerItem* item = ThrowerItem::create(styleIndex, itemHp, itemDamage, itemSpeed)) {
        item->setPosition(getPosition());
        parent->addChild(item, kItemZ);
    }
}

// --- strafing ---------------------------------------------------------------------------

void NpcThrower::activeMove() {
    stepFunc = static_cast<StepFunc>(&NpcThrower::moveStep);
    stateDuration = drawnSeconds(attackTimeMin, attackTimeMax);
    stateTimer = 0;
}

void NpcThrower::moveStep(float dt) {
    setPositionX(getPositionX() + moveSpeed * dt);
    frameTimer += dt;
    if (frameTimer > kFrameGap) {
        if (engine::Random::randomInt(0, kTurnDraws) == 0) moveSpeed = -moveSpeed;
        nextMoveFrame();
        const float x = getPositionX();
        if (x < kLeftTurn && moveSpeed < 0)
            moveSpeed = -moveSpeed;
        else if (x > kRightTurn && moveSpeed > 0)
            moveSpeed = -moveSpeed;
    }
    stateTimer += dt;
    if (stateTimer > stateDuration) activeAttack();
}

void NpcThrower::deactiveMotion() {
    frameIndex = 0;
    frameTimer = 0;
    destoryUpdate();
}

bool NpcThrower::checkBullethit(const engine::Vec2& point) { return boxHit(point, kBoxHalfWidth, kBoxHeight); }
