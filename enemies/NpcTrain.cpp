#include "enemies/NpcTrain.h"

#include <new>
#include <string>
#include <vector>

#include "app/SoundFunctions.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "weapons/DamageView.h"

namespace {
constexpr const char* kTag = "enemies";
constexpr float kHeadLength = 552;  // engine and tail
constexpr float kCarLength = 220;
constexpr float kHeadX = 156, kFirstCarX = 422, kTailBack = 120, kPieceY = 73;
constexpr float kStartX = 644;
constexpr float kBandGap = 0.04;
constexpr float kBandLow = -4, kBandHigh = 100;
constexpr float kBoxLow = 4, kBoxHigh = 146;
constexpr int kNumberZ = 1250;
constexpr const char* kStartKey = "activeMotion";

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}
}  // namespace

engine::RefPtr<engine::SpriteFrame>& NpcTrain::_head_frame = *new engine::RefPtr<engine::SpriteFrame>;
engine::RefPtr<engine::SpriteFrame>& NpcTrain::_body_frame = *new engine::RefPtr<engine::SpriteFrame>;
engine::RefPtr<engine::SpriteFrame>& NpcTrain::_end_frame = *new engine::RefPtr<engine::SpriteFrame>;

NpcTrain* NpcTrain::create(float speed, int cars, float damage, int laneY) {
    auto* npc = new (std::nothrow) NpcTrain;
    return engine::finishCreate(npc, npc && npc->init(speed, cars, damage, laneY));
}

void NpcTrain::preloadStyles() {
    _head_frame = frameNamed("bg_city_train_head.png");
    _body_frame = frameNamed("bg_city_train_body.png");
    _end_frame = frameNamed("bg_city_train_end.png");
}

bool NpcTrain::init(float speed, int cars, float d, int lane) {
    if (cars < 0 || cars > kMostCars) {
        engine::logError(kTag, "a train of " + std::to_string(cars) + " cars runs with " +
                                   std::to_string(cars < 0 ? 0 : kMostCars));
        cars = cars < 0 ? 0 : kMostCars;
    }
    if (!NPC::init()) return false;
    laneY = lane;
    countsAsEnemy = true;
    enemyId = -1;
    score = 0;
    trainLength = kCarLength * static_cast<float>(cars) + kHeadLength;
    moveSpeed = speed;
    damage = d;
    hp = 9e7f;
    auto piece = [this](engine::SpriteFrame* frame, float x) {
        engine::Sprite* s = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
        if (!s) return;
        s->setPosition(x, kPieceY);
        addChild(s);
    };
    piece(_head_frame.get(), kHeadX);
    for (int i = 0; i < cars; ++i) piece(_body_frame.get(), kFirstCarX + kCarLength * static_cast<float>(i));
    piece(_end_frame.get(), trainLength - kTailBack);
    scheduleOnce([this](float dt) { activeMotion(dt); }, 1.f, kStartKey);
    PLAY_EFFECT("sfx_train_in");
    setVisible(false);
    return true;
}

void NpcTrain::activeMotion(float) {
    setPosition(kStartX, static_cast<float>(laneY));
    setVisible(true);
    if (getParent()) getParent()->reorderChild(this, depthOrder(getPositionY()));
    bandTimer = 0;
    stepFunc = static_cast<StepFunc>(&NpcTrain::motionStep);
    schedule(schedule_selector(NpcTrain::soundLoop), 0.1f);
}

void NpcTrain::soundLoop(float) { PLAY_EFFECT("sfx_train_hold"); }

void NpcTrain::motionStep(float dt) {
    bandTimer += dt;
    setPositionX(getPositionX() - moveSpeed * dt);
    if (static_cast<double>(bandTimer) > kBandGap) {
        bandTimer = 0;
        laneTest();
    } else if (getPositionX() < -trainLength) {
        PLAY_EFFECT("sfx_train_out");
        pushOut();
        goDeath();
    }
}

void NpcTrain::laneTest() {
    const engine::Vec2 at = getPosition();
    std::vector<engine::RefPtr<NPC>> victims;
    {
        RegistryLock lock;
        for (NPC* npc : LivingNPCs) {
            if (npc == this || !npc->hitView.published) continue;
            const float dy = npc->hitView.position.y - at.y;
            const float dx = npc->hitView.position.x - at.x;
            if (kBandLow < dy && dy < kBandHigh && 0 < dx && dx < trainLength) victims.emplace_back(npc);
        }
    }
    for (const engine::RefPtr<NPC>& victim : victims) {
        // One that an earlier hit of this test took away is left alone.
        if (!victim->isActive) continue;
        victim->hitKind = 3;
        const int n = victim->getHitsByAI(damage, -1);
        engine::Node* parent = getParent();
        if (!parent) continue;
        if (DamageView* number = DamageView::create(n, 0, victim->getPosition())) parent->addChild(number, kNumberZ);
    }
}

void NpcTrain::publishHitView() {
    NPC::publishHitView();
    // Before it starts the train is hidden and stops no bullet.
    hitView.published = hitView.published && isVisible();
    lengthView = trainLength;
}

bool NpcTrain::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published) return false;
    const float dy = point.y - hitView.position.y;
    const float dx = point.x - hitView.position.x;
    return kBoxLow <= dy && dy <= kBoxHigh && 0 <= dx && dx <= lengthView;
}

void NpcTrain::deactiveMotion() {
    unschedule(kStartKey);
    unschedule(schedule_selector(NpcTrain::soundLoop));
    destoryUpdate();
}

void NpcTrain::goDeath() {
    deactiveMotion();
    for (engine::Node* child : getChildren()) child->runAction(engine::FadeTo::create(0.6f, 0));
    scheduleOnce([this](float) { removeAllChildrenWithCleanup(true); }, 1.f, "clearCars");
}
