#pragma once
// A child of boss 5's brood: it scatters from the boss for 0.4 s at 200 px/s
// in a random direction, its figure dropping from 200 px above it onto its
// position (not hittable meanwhile), then falls straight down, faster and
// faster below y 240, and past y -100 costs the player its damage (gone
// 0.1 s later, no shake). Shot, it plays the walker's death in its blood
// colour and leaves the egg's stain. It scores 1, drops no coin and never
// counts as an enemy of the wave; moving floors do not carry it.

#include <vector>

#include "enemies/NPC.h"
#include "engine/SkeletonNode.h"

class NpcBoss5Child : public NPC {
public:
    // Hit points, damage, fall speed (px/s). Null when the enemy cannot be made.
    static NpcBoss5Child* create(float hp, float damage, float speed);
    // The stain frames and the death animation every time; the skeleton once.
    static void preloadStyles();
    // Gives back the skeleton references; children on the field keep theirs.
    static void removeStyles();

    static std::vector<engine::RefPtr<engine::SpriteFrame>> _sfBlood;
    static engine::RefPtr<engine::Animation> _animBoom;
    static engine::SkeletonAtlas* _atlas;
    static engine::SkeletonAttachmentLoader* _attachmentLoader;
    static engine::SkeletonData* _skeletonData;
    static engine::SkeletonStateData* _stateData;

    using NPC::init;
    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;
    void publishHitView() override;
    virtual bool init(float hp, float damage, float speed);

    void bornStep(float dt);
    void motionStep(float dt);
    void boomOut();
    void whiteBack(float dt);

    engine::SkeletonNode* skeleton = nullptr;  // a child; null only when its data failed to load
    float fallSpeed = 0;                       // px/s
    bool hittable = false;                     // the scatter is over
    engine::Vec2 scatterVelocity;              // px/s
    float timer = 0;                           // s since the release

protected:
    NpcBoss5Child() = default;

private:
    bool _hittableView = false;  // hittable at the last publication; under npcMutex
};
