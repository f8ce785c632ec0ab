#pragma once
// The item carrier: a friendly flying saucer with a coloured ball. It glides
// in from the top (its body and ball 640 px above its shadow), lands 144 px
// above the shadow in 1.6 s once the shadow is below y 900, and wanders in
// the upper middle of the field, its ball changing kind every switch time,
// until its stay time is over and it flies off. A first accepted hit knocks
// the ball off (the saucer flies away, the ball hovers where it was); a
// second one collects it and hands its kind to _skill_call_back, which the
// battle HUD sets. It cannot be killed by damage, never hurts the player,
// is never counted among the enemies left and is friendly (automatic
// gunners skip it), yet it stays in the registry until it leaves or its
// ball is collected, so the victory waits for a hovering ball. Its exhaust
// is a stream of UfoSmoke puffs.
//
// Time. Its steps and the smoke follow the scaled battle time
// (LogicTimer::currentPassS); landing, fly-off, drop and hover are engine
// actions.
//
// Main thread only, apart from checkBullethit (see NPC), which reads the
// published ball view.

#include <array>
#include <functional>
#include <utility>

#include "enemies/NPC.h"

class NpcItemUfo : public NPC {
public:
    // What the HUD runs with the kind of a collected item; empty until the
    // HUD sets it.
    static inline std::function<void(int)> _skill_call_back;
    static void setItemCall(std::function<void(int)> call) { _skill_call_back = std::move(call); }

    static engine::RefPtr<engine::SpriteFrame>& _body_frame;
    static engine::RefPtr<engine::SpriteFrame>& _shadow_frame;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 4>& _ball_frame;  // by kind
    static std::array<engine::RefPtr<engine::SpriteFrame>, 4>& _ball_mask;   // by kind
    static engine::RefPtr<engine::Animation>& _fire_foot;  // "special_item_ufo_fire_foot"

    // Stay time (s), speed (px/s), switch time (s) and the cumulative
    // percent limits of ball kinds 0, 1 and 2.
    static NpcItemUfo* create(float stayTime, float speed, float switchTime, int itemType0, int itemType1,
                              int itemType2);
    // Once per battle load.
    static void preloadStyles();

    using NPC::init;
    virtual bool init(float stayTime, float speed, float switchTime, int t0, int t1, int t2);
    // The wander step.
    virtual void walkStep(float dt);

    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;
    bool isFriendly() override { return true; }
    void publishHitView() override;

    // The entry step, until the shadow is below y 900.
    void motionStep(float dt);
    // Every frame: two puffs per more than 0.033 s of scaled time.
    void smokeStep(float);
    // End of the landing: the ball can be shot.
    void activeMove();
    // End of the ball's drop: the hovering ball can be shot.
    void ballReady();
    // A new ball kind drawn against the thresholds.
    void resetType();
    // A new wander direction, at least half of it sideways.
    void newDirection();
    void deadStep(float);

    float moveSpeed = 0;
    engine::Vec2 velocity;
    engine::Sprite* bodySprite = nullptr;
    engine::Sprite* ballSprite = nullptr;
    engine::Sprite* shadowSprite = nullptr;
    bool ballShootable = false;
    std::array<int, 3> typeThresholds{};
    float hitHalfWidth = 0;
    float hitHalfHeight = 0;
    float switchTime = 0;
    float stayTime = 0;
    float stayTimer = 0;
    float switchTimer = 0;
    float smokeTimer = 0;
    int ballKind = 0;
    bool ballReleased = false;
    engine::Sprite* maskSprite = nullptr;

    // What checkBullethit reads, written under npcMutex.
    struct BallView {
        float ballY = 0;
        float halfWidth = 0, halfHeight = 0;
        bool shootable = false;
    } ballView;

protected:
    NpcItemUfo() = default;
};
