/*
 * Takes one small runner from its release to its removal. Two step functions follow each other
 * through stepFunc: bornStep scatters the node while the skeleton, a child of it, drops onto it,
 * and motionStep then takes the node down the field. It ends at the bottom edge in motionStep, or
 * by a shot in goDeath and boomOut. preloadStyles fills the shared art that init and boomOut use,
 * so it comes before create.
 */
#include "bosses/NpcBoss5Child.h"

#include <cmath>
#include <new>

#include "battle/BattleRunningData.h"
#include "bosses/BossSkeleton.h"
#include "bosses/NpcBoss1Egg.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"

namespace {

constexpr int kEnemyId = 92051;
constexpr float kFigureFrom = 200;  // px above the position at the release
// Multiplied by t² without a half: the height is 200 - 1250 t², so 150 px after 0.2 s and 0 after
// 0.4 s. It has to agree with kFigureFrom and kScatterTime, or the figure jumps at the landing.
constexpr float kFigureDrop = 1250;  // px/s²: the figure lands at 0.4 s
constexpr float kScatterTime = 0.4f;
constexpr float kScatterSpeed = 200;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kSpeedUpBelow = 240;
constexpr float kSpeedUp = 1.03f;
constexpr float kHitsBelow = -100;
constexpr float kGoneAfterHit = 0.1f;
constexpr float kBoxHeight = 70;
constexpr float kBoxHalfWidth = 36;
constexpr float kFlash = 0.2f;
constexpr float kMix = 0.2f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

BossSkeleton classSkeleton() {
    return {NpcBoss5Child::_atlas, NpcBoss5Child::_attachmentLoader, NpcBoss5Child::_skeletonData,
            NpcBoss5Child::_stateData};
}

}  // namespace

std::vector<engine::RefPtr<engine::SpriteFrame>> NpcBoss5Child::_sfBlood;
engine::RefPtr<engine::Animation> NpcBoss5Child::_animBoom;
engine::SkeletonAtlas* NpcBoss5Child::_atlas = nullptr;
engine::SkeletonAttachmentLoader* NpcBoss5Child::_attachmentLoader = nullptr;
engine::SkeletonData* NpcBoss5Child::_skeletonData = nullptr;
engine::SkeletonStateData* NpcBoss5Child::_stateData = nullptr;

NpcBoss5Child* NpcBoss5Child::create(float hp, float damage, float speed) {
    auto* npc = new (std::nothrow) NpcBoss5Child;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed));
}

void NpcBoss5Child::preloadStyles() {
    _sfBlood.clear();
    for (const std::string& name : numberedFrameNames("blood_size_2_", 0, 2))
        _sfBlood.emplace_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    _animBoom = cachedAnimation("zombie_dead_size_1");
    if (classSkeleton().loaded()) return;
    classSkeleton().load("Textures/Spines/BOSS_5.1.atlas", "Textures/Spines/BOSS_5.1.json", 0.6f);
    if (_stateData) _stateData->setMix("yidong", "siwang", kMix);
}

void NpcBoss5Child::removeStyles() { classSkeleton().release(); }

bool NpcBoss5Child::init(float hp_, float damage_, float speed) {
    hittable = false;
    if (!NPC::init()) return false;
    enemyId = kEnemyId;
    score = 1;
    coinCount = 0;
    countsAsEnemy = false;
    bloodColor = engine::Color3B(49, 67, 26);
    hp = hp_;
    damage = damage_;
    fallSpeed = speed;
    skeleton = engine::SkeletonNode::create(_skeletonData, _stateData);
    if (skeleton) {
        skeleton->setPosition(0, kFigureFrom);
        addChild(skeleton);
        skeleton->setAnimation(0, "yidong", true);
    }
    stepFunc = static_cast<StepFunc>(&NpcBoss5Child::bornStep);
    // Sine goes to x and cosine to y, so 0 degrees is straight up and 90 gives (200, 0) px/s,
    // about 80 px in the whole scatter.
    const float a = static_cast<float>(engine::Random::randomInt(0, 359)) * kRadiansPerDegree;
    scatterVelocity = engine::Vec2(std::sin(a), std::cos(a)) * kScatterSpeed;
    timer = 0;
    return true;
}

void NpcBoss5Child::bornStep(float dt) {
    setPosition(getPosition() + scatterVelocity * dt);
    timer += dt;
    if (skeleton) skeleton->setPositionY(kFigureFrom - kFigureDrop * timer * timer);
    if (!(timer > kScatterTime)) return;
    // The last frame overshoots 0.4 s: at 0.42 s the formula gives -20.5, so the figure is put on
    // the position exactly.
    if (skeleton) skeleton->setPositionY(0);
    activeMotion();
    hittable = true;
}

void NpcBoss5Child::activeMotion() { stepFunc = static_cast<StepFunc>(&NpcBoss5Child::motionStep); }

void NpcBoss5Child::deactiveMotion() { destoryUpdate(); }

void NpcBoss5Child::motionStep(float dt) {
    const float y = getPositionY() - fallSpeed * dt;
    setPositionY(y);
    if (!(y < kSpeedUpBelow)) return;
    // Applied once per step, not per second: 100 px/s becomes 103, then 106.09, and about doubles
    // in 24 steps.
    fallSpeed *= kSpeedUp;
    if (!(y < kHitsBelow)) return;
    BattleRunningData::data.changeHP(-damage);
    // The node stays for another 0.1 s; the empty step keeps it from charging the damage again in
    // that time.
    stepFunc = &NPC::emptyStep;
    pushOut();
    runAction(engine::Sequence::create(engine::DelayTime::create(kGoneAfterHit), engine::RemoveSelf::create()));
}

void NpcBoss5Child::publishHitView() {
    NPC::publishHitView();
    // Copied along with the base class's view, so that checkBullethit judges position and hittable
    // from the same publication.
    _hittableView = hittable;
}

bool NpcBoss5Child::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published || !_hittableView) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    // The position is the middle of the box's bottom edge: at (300, 500) the box covers x 264 to
    // 336 and y 500 to 570, edges included.
    return dy >= 0 && dy <= kBoxHeight && dx >= -kBoxHalfWidth && dx <= kBoxHalfWidth;
}

void NpcBoss5Child::goHurt() {
    if (skeleton) skeleton->setColor(kRed);
    // A pending reset is dropped first, so a second hit gets its full 0.2 s of red.
    unschedule(schedule_selector(NpcBoss5Child::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss5Child::whiteBack), kFlash);
}

void NpcBoss5Child::whiteBack(float) {
    if (skeleton) skeleton->setColor(kWhite);
}

void NpcBoss5Child::goDeath() {
    deactiveMotion();
    pushOut();
    boomOut();
}

void NpcBoss5Child::boomOut() {
    playDeadEffect();
    if (skeleton) {
        skeleton->setColor(kWhite);
        // Hidden, not removed: the death animation plays on the node's own sprite, and RemoveSelf
        // then takes the skeleton along with the node.
        skeleton->setVisible(false);
    }
    stopAllActions();
    unschedule(schedule_selector(NpcBoss5Child::whiteBack));
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    setColor(bloodColor);
    engine::Animation* death = _animBoom ? _animBoom.get() : cachedAnimation("zombie_dead_size_1");
    runAction(engine::Sequence::create(engine::Animate::create(death), engine::RemoveSelf::create()));
    dropCoin();
    NpcBoss1Egg::bloodSplat(*this, _sfBlood, {});
}
