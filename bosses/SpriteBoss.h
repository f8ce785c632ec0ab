#pragma once
// The sprite boss template that bosses 11, 21, 14 and 15 share: a boss
// built from sprites on its node (no skeleton), with a health bar, that
// wanders and fires. Its named steps live here once:
//   - the wander: move, bounce back into the box (x 160..480 unless a class
//     narrows it, y 480..900), and a new heading at random times (the first
//     turn 2 s after creation);
//   - the volley clock: once stateTimer passes actionDelay, a volley of
//     shots 0.15 s apart (at most one a frame), then a new pause;
//   - the muzzle flash: an empty sprite playing a flash once, then gone;
//   - the sprite hurt flash: one sprite red for 0.1 s;
//   - the final explosion: a wreck frame, a blast twice the size with a
//     world shake, coins 1 s later, a 0.4 s fade and the removal.
// The falling shot is BossShot. Each class keeps its own class-wide data
// (frames, animations, score) and values; hits change nothing while
// hitsCount says so.
//
// Time: the steps get the scaled frame time; shots keep due times on the
// battle clock; flashes and deaths run on the engine's clock. Main thread
// only, apart from checkBullethit (see NPC).

#include <array>

#include "bosses/BossWander.h"
#include "enemies/NPC.h"
#include "ui/NpcHPView.h"

class SpriteBoss : public NPC {
public:
    using Pair = boss_wander::Pair;
    using Factors = std::array<float, 4>;

    // Shots 0.15 s apart on the battle clock.
    struct Volley {
        static constexpr float kEvery = 0.15f;
        bool firing = false;
        float nextShotTime = 0;  // on LogicTimer::currentS
        int shotCount = 0;       // fired in this volley

        // A volley begins; its first shot is 0.15 s away.
        void start();
        // Whether a shot is due now; a due one is counted and the next one
        // set 0.15 s later (shots that fell behind follow one a frame).
        bool shotDue();
    };

    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    void goHurt() override;
    // Out of the steps and the registry, every action and the flash
    // stopped, then the class's deadBoom.
    void goDeath() override;
    void deactiveMotion() override { destoryUpdate(); }

    int hpPhase() const { return boss_wander::healthPhase(hp, maxHp); }
    // A new heading of moveSpeed, drawn from the whole degrees.
    void reSpeed() { velocity = boss_wander::randomHeading(moveSpeed); }
    void whiteBack(float dt);

    // The flash of a gun: an empty sprite on parent at z playing the
    // animation once, then removed; mirrored in x at random, in y when
    // asked, tinted when given a colour. False (logged) when it cannot be
    // made.
    static bool muzzleFlash(engine::Node* parent, engine::Texture2D* texture, engine::Animation* flash,
                            const engine::Vec2& at, int z, bool mirrorY, const engine::Color3B* tint = nullptr);
    // A shot just made (null: logged as `what`) put at `at` on parent at z.
    static bool launch(engine::Node* parent, NPC* shot, const engine::Vec2& at, int z, const char* what);

    // --- members shared by the template's bosses --------------------------------
    float moveSpeed = 0;  // px/s
    engine::Vec2 velocity;
    float attackDamage = 0;  // each of its own shots
    std::array<Pair, 3> phaseActionTimes{};
    float turnInterval = 2;  // s
    float turnTimer = 0;
    float actionDelay = 0;
    float stateTimer = 0;
    NpcHPView* hpBar = nullptr;  // a child; null when its frames are missing
    float maxHp = 0;
    Volley volley;

protected:
    SpriteBoss() = default;

    // The values every template boss sets in its init: hit points, score,
    // speed and heading (straight down), damage, the pairs (null: 0 ms),
    // the step, the first turn 2 s away, the timers at 0.
    void initTemplate(int enemyId, int bossScore, float hp, float damage, float speed, const Pair* actionTime0,
                      const Pair* actionTime1, const Pair* actionTime2, StepFunc step);
    // The wander of one frame: move, bounce back into left..right x
    // 480..900, turn when due.
    void wanderStep(float dt, float left = boss_wander::kLeft, float right = boss_wander::kRight);
    // The volley clock of one frame after stateTimer has moved: true when
    // one shot is to be fired now. After the last of `shots` the next pause
    // is drawn from `pause` and stateTimer restarts.
    bool volleyStep(int shots, const Pair& pause);
    // The flash of a shot from this boss (see muzzleFlash), on its parent.
    void flashAt(engine::Animation* flash, const engine::Vec2& at, int z, bool mirrorY,
                 const engine::Color3B* tint = nullptr);
    // The final explosion on body: the wreck frame, the blast, coins after
    // 1 s, a 0.4 s fade, then the boss removed.
    void finalExplosion(engine::Sprite* body, engine::SpriteFrame* wreck, engine::Animation* blast);
    // The class's own death, after goDeath's common steps.
    virtual void deadBoom() = 0;
    // Whether a hit counts now; one that does not changes nothing.
    virtual bool hitsCount() const { return true; }
    // After a hit that counted: the bar shows what is left.
    virtual void afterHit();

    engine::Sprite* flashSprite = nullptr;  // what the hurt flash colours
};
