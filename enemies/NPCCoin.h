#pragma once
// A gold coin of a killed enemy: it jumps out, bounces on the spot at the
// height it was released from while it spins (2.4 to 4.0 s), then flies to
// the coin counter at the gun, gathering speed, and vanishes with a clink.
// Coins created after a defeat fly off the top of the field instead. All
// on logic time: slow motion does not slow them, a quit speeds them up.
//
// The coin sounds share a limit that the battle's frame pulse lifts every
// 0.032 s (NPC::unlockEffectPlay); a sound inside it is dropped.
//
// Main thread only.

#include "app/LogicTimer.h"
#include "engine/Sprite.h"

class NPCCoin : public engine::Sprite, public LogicTimer {
public:
    using EndAction = void (NPCCoin::*)();

    static const engine::Vec2 _end_pos;  // the coin counter, (320, 143)
    // The end of the bounce given to new coins: clearOut, clearOutF after
    // NPC::gameEnd.
    static EndAction clearFunc;
    static bool _ableToPlayEffect;

    // At position, in the release pool. The texture is not used: a coin
    // shows NPC::_gold_coin_frame; null when there is none.
    static NPCCoin* create(engine::Texture2D* texture, const engine::Vec2& position);

    // The jump: a clink, a speed of (-60..60, 480) px/s, the bounce.
    void startJump();
    // The bounce, every frame.
    void update(float dt) override;
    // The flight to the counter: at 1000 px/s of distance in height, at
    // least 0.2 s.
    void clearOut();
    // The flight off the top (y 1160) at 500 px/s; a coin already there goes
    // at once.
    void clearOutF();
    // A flight's frame: start + acceleration x t^2; removed at its end.
    void clearStep(float dt);

    engine::Vec2 velocity;  // px/s while bouncing; px/s^2 in the flight
    engine::Vec2 startPos;  // the floor of the bounce, then the flight's start
    float lifeTimer = 0;    // logic s in the current phase
    float lifeTime = 0;     // length of the current phase
    EndAction endAction = nullptr;

protected:
    NPCCoin() = default;
    ~NPCCoin() override = default;
    bool init(const engine::Vec2& position);
    void playClink(const char* sound);
};
