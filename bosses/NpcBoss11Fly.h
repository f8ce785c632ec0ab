#pragma once
// An escort of boss 11: a flyer with its shadow that circles the boss 120 px
// out, clockwise once every 3 s from its own place on the ring (0 is
// straight above the boss, 90 to its right). When its wait (drawn from the
// level's "ChildActionTime") is over and it is below the boss, it fires a
// burst of four bullets 0.15 s apart, then waits again. Bullets hit it 92
// to 164 px above its position and 36 px to either side; killed it bursts
// and the boss has one escort less. It never counts as an enemy of the
// wave; no moving floor carries it.
//
// The escort holds its boss from its init and gives it back once: when it
// leaves the stage, or, if it never entered it, when it goes. Main thread
// only, apart from checkBullethit (see NPC).

#include "bosses/BossShot.h"
#include "bosses/SpriteBoss.h"

class NpcBoss11;

class NpcBoss11Fly : public BossShot {
public:
    using Pair = boss_wander::Pair;

    // childActionTime is read at once (null: 0 ms). Null when the enemy
    // cannot be made.
    static NpcBoss11Fly* create(float hp, float damage, const Pair* childActionTime, float orbitOffset,
                                NpcBoss11* owner);

    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::Animation> _anim_boom;
    static engine::RefPtr<engine::Animation> _fire_effect;

    static constexpr int kEnemyId = 92111;
    static constexpr float kRing = 120;  // px
    static constexpr float kBodyY = 128;
    static constexpr int kBurst = 4;

    using NPC::init;
    virtual bool init(float hp, float damage, const Pair* childActionTime, float orbitOffset, NpcBoss11* owner);

    void onExit() override;
    bool checkBullethit(const engine::Vec2& point) override;
    void goDeath() override;

    void motionStep(float dt);
    // Its place on the ring around the boss now.
    void placeOnRing();

    // --- members, in order ----------------------------------------------------
    float orbitOffset = 0;  // degrees
    engine::Sprite* shadowSprite = nullptr;
    NpcBoss11* owner = nullptr;  // held (see above)
    SpriteBoss::Volley burst;
    float fireDelay = 0;  // s
    float fireTimer = 0;
    Pair childActionTime{};

protected:
    NpcBoss11Fly() = default;
    ~NpcBoss11Fly() override;
    // The class's art and id.
    virtual engine::SpriteFrame* bodyFrame() const { return _frame_body.get(); }
    virtual engine::SpriteFrame* shadowFrame() const { return _frame_shadow.get(); }
    virtual engine::Animation* fireEffect() const { return _fire_effect.get(); }
    virtual int escortId() const { return kEnemyId; }
    engine::Animation* blastAnimation() const override { return _anim_boom.get(); }
    // The escort flashes its own node.
    engine::Sprite* flashedSprite() override { return this; }

private:
    void letOwnerGo();
    bool _ownerHeld = false;
    bool _countedOut = false;  // the boss has one escort less
};
