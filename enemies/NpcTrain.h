#pragma once
// The train hazard: a street train that crosses the field from right to
// left along a horizontal lane, 1 s after it is made. It cannot be damaged
// (hits deal nothing and report 0), stops the bullets that hit it, and every
// 0.04 s of scaled time hits each registered enemy standing in its band
// (from 4 px below to 100 px above the lane, along its length) as an
// automatic attacker with kind 3, showing a damage number each time. It
// counts as an enemy of its wave and leaves the count once its tail is off
// the left edge. Its steps follow the scaled battle time, so slow motion
// slows it; its hold sound keeps a 0.1 s period of engine time.
//
// The body is 146 px tall, standing 4 px above the position, from the
// position to the right along its length: 552 px plus 220 px a car.
//
// Main thread only, apart from checkBullethit (see NPC), which reads the
// published view. The lane test takes npcMutex only to read its victims'
// published views, and hits them after letting go.

#include "enemies/NPC.h"

class NpcTrain : public NPC {
public:
    static engine::RefPtr<engine::SpriteFrame>& _head_frame;
    static engine::RefPtr<engine::SpriteFrame>& _body_frame;
    static engine::RefPtr<engine::SpriteFrame>& _end_frame;

    // At most this many cars: the level's number sizes the train.
    static constexpr int kMostCars = 100;

    // Speed (px/s, leftwards), number of cars, damage per lane test, lane y.
    static NpcTrain* create(float speed, int cars, float damage, int laneY);
    // Once per battle load.
    static void preloadStyles();

    using NPC::init;
    virtual bool init(float speed, int cars, float damage, int laneY);

    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    int getHits(float, int) override { return 0; }
    int getHitsByAI(float, int) override { return 0; }
    void goHurt() override {}
    void goDeath() override;
    void deactiveMotion() override;
    void publishHitView() override;

    using NPC::activeMotion;
    // The start, scheduled once 1 s after creation.
    void activeMotion(float);
    void motionStep(float dt);
    // Every 0.1 s while running: the hold sound.
    void soundLoop(float);
    // The enemies in the band, hit after the lock is let go.
    void laneTest();

    float moveSpeed = 0;
    float trainLength = 0;
    float bandTimer = 0;
    int laneY = 0;
    float lengthView = 0;  // trainLength at the last publication (npcMutex)

protected:
    NpcTrain() = default;
};
