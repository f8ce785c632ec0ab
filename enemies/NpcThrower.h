#pragma once
// The thrower: a titan that never reaches the defence line. It walks down
// to a stop line drawn at random (a multiple of 10 from 540 to 800, whatever
// its wave says), and from the first body frame change below it on stands
// to throw (its attack frames; the frame change that brings the frame index
// to the look's throw frame releases one ThrowerItem at its feet) and
// strafes sideways for a drawn time, turning at x 120 and 520 and on a
// 1-in-101 draw at each frame change. It hurts the player only through its
// items. Ten coins.
//
// A drawn time is (shortest + u (longest - shortest)) / 1000 s with u one
// raw draw of the engine's random engine times 2^-32.
//
// The hit box is 50 px wide and 92 px tall. Main thread only, apart from
// checkBullethit (see NPC).

#include "enemies/NpcTitan.h"

class NpcThrower : public NpcTitan {
public:
    // The thrower's four looks, rebuilt by each preloadStyles.
    static Styles& allStyles;

    // Style, hit points, damage (of its items), speed (down, then the
    // strafe's), stop line (drawn over), shortest and longest strafe (ms),
    // item hit points, item fall speed. Null with a log line when the style
    // is not one of the four loaded.
    static NpcThrower* create(int style, float hp, float damage, float speed, int stopLine, int strafeMin,
                              int strafeMax, float itemHp, float itemSpeed);
    // Once per battle load, after NpcTaller::preloadStyles; loads the
    // items' looks too.
    static void preloadStyles();

    using NpcTitan::init;
    bool init(int style, float hp, float damage, float speed, int stopLine, int strafeMin, int strafeMax,
              float itemHp, float itemSpeed);

    bool checkBullethit(const engine::Vec2& point) override;
    void activeMotion() override;
    void deactiveMotion() override;
    void motionStep(float dt) override;

    void activeAttack();
    void activeMove();
    void attackStep(float dt);  // the attack frames and the throw
    void moveStep(float dt);    // strafing

    int styleIndex = 0;   // its items wear the item look of this number
    float itemSpeed = 0;  // px/s
    float stateDuration = 0;  // s of the current strafe
    float itemHp = 0;
    float itemDamage = 0;
    float attackTimeMin = 0, attackTimeMax = 0;  // ms
    float stateTimer = 0;  // s spent in the current strafe

protected:
    NpcThrower() = default;

private:
    // One item at the thrower's feet on its parent; none without a parent
    // or where it cannot be made.
    void throwItem();
};
