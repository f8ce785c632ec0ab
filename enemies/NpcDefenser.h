#pragma once
// The shield bearer: a titan that walks down like one until the first body
// frame change below its shield line, then raises its shield (the shield
// frames), holds it for a drawn time (standing, the shield effect over it,
// every hit doing nothing though the bullet is spent), lowers it (the same
// frames backwards) and walks on for another drawn time before the next
// shield. Raising, lowering and walking can be hurt. Below y 160 it shields
// no more, gathers speed by 3 % a step and past y -160 takes its damage
// from the player and goes in that same step. Twenty coins; style 1 dies
// in the "boom_1_" burst 16 px above the body's base.
//
// A drawn time is (shortest + u (longest - shortest)) / 1000 s with u one
// raw draw of the engine's random engine times 2^-32, so equal bounds give
// exactly that time. The hit box and the shield's state are written after
// registering and reach the workers through the hit view only.
//
// Main thread only, apart from checkBullethit (see NPC).

#include "enemies/NpcTitan.h"

class NpcDefenser : public NpcTitan {
public:
    // The two looks and their shield effects (index = style), rebuilt by
    // each preloadStyles.
    static Styles& allStyles;
    static std::vector<engine::RefPtr<engine::Animation>>& allEffects;

    // Style, hit points, damage, speed, shield line (y), shortest and
    // longest walk (ms), shortest and longest hold (ms). Null with a log
    // line when the style is not one of the two loaded.
    static NpcDefenser* create(int style, float hp, float damage, float speed, int shieldLine, int walkMin,
                               int walkMax, int holdMin, int holdMax);
    // Once per battle load, after NpcTaller::preloadStyles.
    static void preloadStyles();

    using NpcTitan::init;
    bool init(int style, float hp, float damage, float speed, int shieldLine, int walkMin, int walkMax, int holdMin,
              int holdMax);

    bool checkBullethit(const engine::Vec2& point) override;
    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;
    void motionStep(float dt) override;
    void publishHitView() override;

    void activeDefense();
    void activeMove();
    void defenseStep(float dt);   // raising
    void defenseStep2(float dt);  // holding
    void defenseStep3(float dt);  // lowering
    void moveStep(float dt);      // walking on

    engine::RefPtr<engine::Animation> shieldAnim;
    engine::Sprite* shieldSprite = nullptr;  // over the body, shown while the shield is held
    float stateDuration = 0;  // s of the current hold or walk
    float defenceTimeMin = 0, defenceTimeMax = 0;  // ms, a walk between two shields
    float holdTimeMin = 0, holdTimeMax = 0;        // ms, a shield hold
    float stateTimer = 0;     // s spent in the current hold or walk
    float hitHalfWidth = 0;
    float hitHeight = 0;
    bool invulnerable = false;  // the shield is held

    // What the workers see of the box and the shield (under npcMutex).
    struct ShieldView {
        float hitHalfWidth = 0;
        float hitHeight = 0;
        bool invulnerable = false;
    };
    ShieldView shieldView;

protected:
    NpcDefenser() = default;
};
