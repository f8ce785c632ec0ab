#pragma once
// The skeletal boss: a boss shown by a skeleton node and a health bar, both
// its children. It wanders in the middle of the field, turning at random
// times and bouncing off the box 160..480 x 480..900; after a wait that its
// remaining health sets it takes its next action; a hit flashes it red and
// moves the bar; a kill plays a fixed death (red, 0.2 s later the death
// animation, coins at 2.2 s, a fade, gone at 2.6 s) without a sound.
//
// Each boss class derives from this one, keeps its own class-wide data
// (skeleton objects, bar frames, score) and hands them to initBoss with its
// values. States a class does not enter cost it nothing.
//
// Time: the steps get the scaled frame time; flashes, the death sequence
// and removal run on the engine's clock. Main thread only, apart from
// checkBullethit (see NPC).

#include <array>
#include <string>
#include <vector>

#include "enemies/NPC.h"
#include "engine/SkeletonNode.h"
#include "ui/NpcHPView.h"

class SkeletalBoss : public NPC {
public:
    using Pair = std::array<int, 2>;  // ms: shortest, longest (either order)

    // What differs between the boss classes, apart from their data.
    struct Values {
        int hitRadius = 70;
        int enemyId = 0;
        unsigned coinCount = 30;
        float barY = 160;          // the bar's place above the position
        float boxBottom = 0;       // the hit box: boxBottom to boxHeight above the position,
        float boxHeight = 192;
        float boxHalfWidth = 70;   // this far either side
        // A round hit area instead, when the radius is above 0: a point hits
        // within the radius of (0, hitCircleY) from the position.
        float hitCircleY = 0;
        float hitCircleRadius = 0;
        float wanderBottom = 480;  // the wander's bounds in y (x: 160..480)
        float wanderTop = 900;
        // A bounce off the wander's top or bottom takes the place of that
        // frame's turn, and the one off the top restarts the turn timer.
        bool bounceSkipsTurn = false;
        float hurtFlash = 0.1f;    // s
        std::string moveAnimation;  // queued looping at init; none when empty
        std::string attackAnimation = "xiadan";
        std::string waitAnimation = "daiji";
        std::vector<std::string> attack2Animations{"gongji_1", "gongji_2"};
        std::vector<std::string> healAnimations{"huixue1", "huixue2", "huixue3"};
        std::string downAnimation = "siwang";
        std::string deathAnimation = "siwang";
        std::string deathTrack1Animation;  // set once on track 1 with the death animation; none when empty
        bool barShownInDeath = false;
        // The death animation is queued behind what plays on track 0, at
        // time scale 1, instead of replacing it.
        bool deathQueued = false;
        bool deathShakes = false;  // coins, a world shake and the removal at once, no fade
        // The first turn is the one the first wander draws, not the one
        // after 300 px of way.
        bool firstTurnFromWander = false;
        // The death shows at full opacity: a fade still running on the
        // skeleton stops.
        bool deathOpaque = false;
        // The hurt flash ends only while the boss is active: a killed boss
        // stays red until its death animation.
        bool whiteOnlyWhileActive = false;
    };

    // The class-wide data a boss is made from; none of it is owned.
    struct ClassData {
        engine::SkeletonData* skeletonData = nullptr;
        engine::SkeletonStateData* stateData = nullptr;
        engine::SpriteFrame* barBack = nullptr;
        engine::SpriteFrame* bar = nullptr;
        int bossScore = 0;
    };

    bool checkBullethit(const engine::Vec2& point) override;
    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;
    // Also what hittableNow says, for checkBullethit.
    void publishHitView() override;

    // 0, 1 or 2: the integer part of maxHp / hp, limited to 0..2; no hit
    // points left (or a count that makes no sense) is phase 2.
    int hpPhase() const;

    // --- states ---------------------------------------------------------------
    void motionStep(float dt);
    void reSpeed();
    virtual void activeAttack();
    void attackStep(float dt);
    void activeWait();
    void waitStep(float dt);
    void activeAttack2();
    void attackStep2(float dt);
    void activeHeal();
    void healStep(float dt);
    void activeDown();
    void downStep(float dt);
    void whiteBack(float dt);
    void deadBoom();
    void deadOut();

    // --- members, in order ----------------------------------------------------
    float moveSpeed = 0;  // px/s
    engine::Vec2 velocity;  // px/s
    float attackDamage = 0;
    engine::SkeletonNode* skeleton = nullptr;  // a child; null only when its data failed to load
    std::array<Pair, 3> phaseActionTimes{};
    float turnInterval = 0;  // s
    float turnTimer = 0;
    float actionDelay = 0;
    float stateTimer = 0;
    NpcHPView* hpBar = nullptr;  // a child
    float maxHp = 0;
    std::array<int, 10> actionTable{};
    bool actionDone = false;

protected:
    SkeletalBoss() = default;

    // The template's init steps for the class's values and data. The three
    // pairs may be null (0 ms); attackType's first value (none: 0) is how
    // many of the ten action slots are 0.
    bool initBoss(const Values& values, const ClassData& data, float hp, float damage, float speed,
                  const Pair* actionTime0, const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType);

    // A uniform draw in [pair's two values] ms, as seconds.
    static float drawSeconds(const Pair& pair);
    // The wander's movement of a frame: the timers, the move and the
    // bounces in the class's bounds, then the turn when due.
    void wanderMove(float dt);
    // position += velocity x dt, then x bounces back into 160..480 and y
    // into bottom..top when moving out: -1 for a bounce off the bottom, 1
    // off the top, else 0.
    int moveAndBounce(float dt, float bottom, float top);
    // When the turn timer is past the interval: a new interval of 0 to
    // longestCentis hundredths of a second, the timer restarted, true (the
    // caller picks the heading).
    bool turnDue(int longestCentis);
    // The wander's new heading at a turn.
    virtual void turnHeading() { reSpeed(); }
    // Every wander frame after the movement: by default the next action
    // once the wait is over.
    virtual void wanderActs(float) {
        if (stateTimer > actionDelay) nextAction();
    }
    // The next action after a wander: the attack, unless a class says otherwise.
    virtual void nextAction() { activeAttack(); }
    // The attack's 1 s is over: back to the wander, unless a class says otherwise.
    virtual void attackFinished() { activeMotion(); }
    // The moment of the second attack's strike.
    virtual void strike() {}
    // Every wait frame, after the timers: by default, once the wait is
    // over, a slot of the action table picks activeAttack (0) or
    // activeAttack2 (anything else).
    virtual void waitDecides(float dt);
    // The down state's time is over: the wait, unless a class says otherwise.
    virtual void downFinished() { activeWait(); }
    // Whether bullets can hit the boss now (published with the position).
    virtual bool hittableNow() const { return true; }

    void setTrack0(const std::vector<std::string>& names, const std::string& loopAfter, bool setFirst);
    // A step of a walk straight down the centre line (x 320) at moveSpeed;
    // once below standBelow the wait animation loops and the wait begins.
    void walkDownCentre(float dt, float standBelow);
    void updateBar();

    const Values* _values = nullptr;
    bool _hittableView = false;  // hittableNow at the last publication; under npcMutex
};
