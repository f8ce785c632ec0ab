/*
 * Runs an egg that grows on the spot and then releases a walker or a runner. The kind picks the
 * skeleton data, the enemy id and the hatchling, and preloadStyles has to fill the shared data
 * before eggs are made. bornStep drives the growth; hatching and being shot both end in boomOut,
 * which breaks the shell, drops the coin and leaves a blood stain. The stain's timing also decides
 * when the egg node is removed.
 */
#include "bosses/NpcBoss1Egg.h"

#include <new>
#include <string>

#include "bosses/BossSkeleton.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcWalker.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/NodeHandle.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberedFrames.h"

namespace {

constexpr const char* kTag = "bosses";
constexpr int kWalkerStyle = 20;
constexpr int kRunnerStyle = 5;
constexpr int kWalkerEggId = 92011;
constexpr int kRunnerEggId = 31030;  // the runner style 5's own id
constexpr float kBoxHeight = 70;
constexpr float kBoxHalfWidth = 36;
constexpr float kFlash = 0.2f;
constexpr float kHatchlingAbove = 12;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
const char* const kAtlasFiles[2] = {"Textures/Spines/dan.atlas", "Textures/Spines/dan2.atlas"};
const char* const kJsonFiles[2] = {"Textures/Spines/dan.json", "Textures/Spines/dan2.json"};

// Gathers the four shared pointers of one kind, so that loading, releasing and the loaded test
// treat them as a set.
BossSkeleton kindSkeleton(size_t kind) {
    return {NpcBoss1Egg::_atlas[kind], NpcBoss1Egg::_attachmentLoader[kind], NpcBoss1Egg::_skeletonData[kind],
            NpcBoss1Egg::_stateData[kind]};
}

}  // namespace

std::vector<engine::RefPtr<engine::SpriteFrame>> NpcBoss1Egg::_sfBlood;
std::array<engine::SkeletonAtlas*, 2> NpcBoss1Egg::_atlas{};
std::array<engine::SkeletonAttachmentLoader*, 2> NpcBoss1Egg::_attachmentLoader{};
std::array<engine::SkeletonData*, 2> NpcBoss1Egg::_skeletonData{};
std::array<engine::SkeletonStateData*, 2> NpcBoss1Egg::_stateData{};

NpcBoss1Egg* NpcBoss1Egg::create(float hp, float damage, float speed, int kind, float hatchTime) {
    // The kind indexes two-element arrays in init, which does not test it again, so other values
    // have to be turned away here.
    if (kind != Walker && kind != Runner) {
        engine::logError(kTag, "boss 1 egg kind " + std::to_string(kind) + " is neither 0 nor 1");
        return nullptr;
    }
    auto* npc = new (std::nothrow) NpcBoss1Egg;
    return engine::finishCreate(npc, npc && npc->init(hp, damage, speed, kind, hatchTime));
}

void NpcBoss1Egg::preloadStyles() {
    // Kind 0 answers for both, as the two are loaded and released together.
    if (kindSkeleton(0).loaded()) return;
    // removeStyles leaves these frames in place, so without the clear the list would grow at each
    // reload.
    _sfBlood.clear();
    for (const std::string& name : numberedFrameNames("blood_size_2_", 0, 2))
        _sfBlood.emplace_back(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
    for (size_t kind = 0; kind < 2; ++kind) kindSkeleton(kind).load(kAtlasFiles[kind], kJsonFiles[kind], 0.6f);
}

void NpcBoss1Egg::removeStyles() {
    for (size_t kind = 0; kind < 2; ++kind) kindSkeleton(kind).release();
}

bool NpcBoss1Egg::init(float hp_, float damage_, float speed, int kind, float hatch) {
    if (!NPC::init()) return false;
    bloodColor = engine::Color3B(49, 67, 26);
    eggKind = kind;
    hatchTime = hatch;
    const size_t k = static_cast<size_t>(kind);
    skeleton = engine::SkeletonNode::create(_skeletonData[k], _stateData[k]);
    // An egg without a skeleton still grows, hatches and dies, only unseen; that is why each later
    // use tests the pointer.
    if (skeleton) {
        skeleton->setPosition(0, -16);
        addChild(skeleton);
        skeleton->setAnimation(0, "daiji", false);
    }
    setScale(0.5f);
    enemyId = kind == Runner ? kRunnerEggId : kWalkerEggId;
    score = 1;
    // The egg's step never moves it; the speed is kept for the hatchling.
    moveSpeed = speed;
    hp = maxHp = hp_;
    coinCount = 1;
    damage = damage_;
    stepFunc = static_cast<StepFunc>(&NpcBoss1Egg::bornStep);
    countsAsEnemy = false;
    stateTimer = 0;
    return true;
}

void NpcBoss1Egg::bornStep(float dt) {
    stateTimer += dt;
    // A hatch time of zero (or less) is a full-grown egg: it hatches at its
    // first step, even one that brings no time.
    if (hatchTime > 0.f && !(stateTimer > hatchTime)) {
        // The growth is quadratic, slow at first: with a hatch time of 4 s the scale is 0.625
        // after 2 s and about 0.78 after 3 s.
        const float t = stateTimer / hatchTime;
        setScale(0.5f + 0.5f * t * t);
        return;
    }
    setScale(1.f);
    // Hatching comes first, while the egg still has its parent and z order to pass on. The calls
    // after it are those of goDeath, and they run even when nothing hatched.
    hatch();
    deactiveMotion();
    pushOut();
    boomOut();
}

void NpcBoss1Egg::hatch() {
    // Health comes from maxHp, so damage done to the egg is not carried over. An egg of 100 health
    // and speed 60 gives a runner of 50 and 120, or a walker of 100 and 60.
    NPC* hatchling = eggKind == Runner ? static_cast<NPC*>(NpcRunner::create(kRunnerStyle, maxHp * 0.5f, damage, 2 * moveSpeed))
                                       : static_cast<NPC*>(NpcWalker::create(kWalkerStyle, maxHp, damage, moveSpeed));
    engine::Node* parent = getParent();
    if (!hatchling || !parent) {
        engine::logWarning(kTag, std::string("boss 1 egg hatches nothing: ") +
                                     (hatchling ? "the egg is off the field" : "the hatchling could not be made"));
        return;
    }
    hatchling->weaponFactors = weaponFactors;
    hatchling->setPosition(getPositionX(), getPositionY() + kHatchlingAbove);
    hatchling->countsAsEnemy = false;
    // One z step below the egg, so the hatchling appears behind the breaking shell.
    parent->addChild(hatchling, getLocalZOrder() - 1);
}

void NpcBoss1Egg::deactiveMotion() { destoryUpdate(); }

void NpcBoss1Egg::goDeath() {
    deactiveMotion();
    pushOut();
    boomOut();
}

void NpcBoss1Egg::boomOut() {
    playDeadEffect();
    if (skeleton) {
        // A hit just before the end may have left the skeleton red, and the whiteBack that would
        // clear it is unscheduled below.
        skeleton->setColor(kWhite);
        skeleton->queueAnimation(0, "posui", false);
    }
    // This has to come before the fallback removal at the end of the method, which is itself an
    // action and would be stopped too.
    stopAllActions();
    unschedule(schedule_selector(NpcBoss1Egg::whiteBack));
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    dropCoin();
    // The callback comes 1.1 s later from an action on the stain, not on the egg. The egg may be
    // gone by then, and the handle then yields null where a plain pointer would dangle.
    engine::NodeHandle<NpcBoss1Egg> self(this);
    const bool stained = bloodSplat(*this, _sfBlood, [self] {
        if (NpcBoss1Egg* egg = self.get()) egg->removeFromParentAndCleanup(true);
    });
    // No stain to time the egg's end by: it goes on its own clock.
    if (!stained) runAction(engine::Sequence::create(engine::DelayTime::create(1.1f), engine::RemoveSelf::create()));
}

bool NpcBoss1Egg::bloodSplat(NPC& npc, const std::vector<engine::RefPtr<engine::SpriteFrame>>& frames,
                             const std::function<void()>& soaked) {
    // The draws come before the checks, so a call that fails uses up as many random values as one
    // that succeeds.
    const int pick = engine::Random::randomInt(0, 2);
    const bool flipX = engine::Random::randomInt(0, 1) != 0;
    const bool flipY = engine::Random::randomInt(0, 1) != 0;
    engine::Node* parent = npc.getParent();
    // A missing frame gives a blank sprite instead of a failure: nothing is seen, but soaked is
    // still called on time.
    engine::SpriteFrame* frame =
        static_cast<size_t>(pick) < frames.size() ? frames[static_cast<size_t>(pick)].get() : nullptr;
    engine::Sprite* splat = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
    if (!parent || !splat) return false;
    splat->setColor(npc.bloodColor);
    splat->setFlippedX(flipX);
    splat->setFlippedY(flipY);
    parent->addChild(splat, -1);
    splat->setPosition(npc.getPosition());
    splat->setOpacity(0);
    splat->runAction(engine::Sequence::create(engine::FadeTo::create(0.4f, 255), engine::DelayTime::create(0.7f),
                                              engine::CallFunc::create([soaked] {
                                                  if (soaked) soaked();
                                              }),
                                              engine::FadeTo::create(4.f, 0), engine::RemoveSelf::create()));
    return true;
}

void NpcBoss1Egg::goHurt() {
    if (skeleton) skeleton->setColor(kRed);
    // Each hit restarts the flash: hits at 0 and 0.15 s keep the egg red until 0.35 s, where the
    // first timer would have ended it at 0.2 s.
    unschedule(schedule_selector(NpcBoss1Egg::whiteBack));
    scheduleOnce(schedule_selector(NpcBoss1Egg::whiteBack), kFlash);
}

void NpcBoss1Egg::whiteBack(float) {
    if (skeleton) skeleton->setColor(kWhite);
}

bool NpcBoss1Egg::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    // The box is 72 px wide and rises 70 px from the egg's position. It ignores the scale, so a
    // half-grown egg is as easy to hit as a full one.
    return dy >= 0 && dy <= kBoxHeight && dx >= -kBoxHalfWidth && dx <= kBoxHalfWidth;
}
