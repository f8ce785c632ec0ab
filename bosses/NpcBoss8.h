#pragma once
// Boss 8, the aircraft: its shadow is the boss node (304 x 237, anchored in
// the middle); the body hangs 128 px up from the shadow's lower-left corner
// and bobs 8 px down and back every 0.2 s, carrying the cockpit, seven
// parts (NpcBoss8Item: two wings that drop rockets, two invisible armour
// plates beside the core column and three steel blockers stacked under the
// core) and the laser beams. Only the core, a 56 x 64 box 128 px above the
// position, takes the boss's hit points; while blockers stand, shots
// straight up the core column end on the lowest of them. It wanders in
// 160..480 x 480..900 and, whenever its wait is over, fires its two-beam
// laser (20 ticks of a twentieth of its damage) or drops a rocket
// (NpcBoss8Rocket) under each living wing. A core hit stops it for 0.12 s;
// it then flies off in a new direction. Killed, it drops onto its shadow
// and explodes in five blasts of 700 that hurt every enemy nearby; coins
// and removal come 1.2 s after the killing hit.
//
// Time: the steps get the scaled frame time; the bob, the laser, the
// flashes and the death run on the engine's clock. Main thread only, apart
// from checkBullethit (see NPC).

#include <array>

#include "bosses/BossWander.h"
#include "enemies/NPC.h"
#include "ui/NpcHPView.h"

class NpcBoss8Item;

class NpcBoss8 : public NPC {
public:
    using Pair = boss_wander::Pair;
    using Factors = std::array<float, 4>;

    // The pairs and factors are read at once (null: zeros, factors 1); only
    // the first value of each AttackType pair is used. Null when the enemy
    // cannot be made.
    static NpcBoss8* create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                            const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                            const Pair* attackType2, float blockerHp, const Factors* blockerWeapon, float sideHp,
                            const Factors* sideWeapon, float rocketHp, const Factors* rocketWeapon,
                            float rocketDamage);
    // At every level load: the score, the frames, the laser animations
    // (registered by name), the blast animations.
    static void preloadStyles();
    // The class holds nothing that needs giving back.
    static void removeStyles() {}

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::SpriteFrame> _frame_center;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 2> _frame_boss;  // whole, wrecked
    // Left and right: the wing and its broken form.
    static std::array<std::array<engine::RefPtr<engine::SpriteFrame>, 2>, 2> _frame_side;
    static engine::RefPtr<engine::SpriteFrame> _frame_blocker;
    static engine::RefPtr<engine::SpriteFrame> _frame_empty;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::Animation> _anim_light_ball;
    static engine::RefPtr<engine::Animation> _anim_light_line;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92080;
    static constexpr float kBodyY = 128;
    static constexpr float kCornerX = 152, kCornerY = 118.5f;  // the shadow's lower-left corner
    static constexpr float kDeathDamage = 700, kBlastRadius = 140, kBlastRing = 80;
    static constexpr int kLaserTicks = 10;  // per beam

    using NPC::init;
    virtual bool init(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                      const Pair* attackType2, float blockerHp, const Factors* blockerWeapon, float sideHp,
                      const Factors* sideWeapon, float rocketHp, const Factors* rocketWeapon, float rocketDamage);

    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;

    int hpPhase() const { return boss_wander::healthPhase(hp, maxHp); }

    void motionStep(float dt);
    void reSpeed() { velocity = boss_wander::randomHeading(moveSpeed); }
    // The laser (nothing while one runs) and the rockets.
    void attack0();
    void attack1();
    void whiteBack(float dt);
    void deadOut();

    // --- members, in order ----------------------------------------------------
    float moveSpeed = 0;  // px/s
    engine::Vec2 velocity;
    float attackDamage = 0;  // what one whole laser takes from the player
    engine::Sprite* bossSprite = nullptr;  // on bodySprite
    engine::Sprite* bodySprite = nullptr;  // a child
    std::array<NpcBoss8Item*, 3> blockers{};  // on bodySprite, lowest first
    std::array<NpcBoss8Item*, 2> sides{};     // left, right
    std::array<NpcBoss8Item*, 2> bodyPlates{};
    float rocketHp = 0;
    float rocketDamage = 0;
    std::array<Pair, 3> phaseActionTimes{};
    float turnInterval = 0;  // s
    float turnTimer = 0;
    float actionDelay = 0;
    float stateTimer = 0;
    NpcHPView* hpBar = nullptr;  // a child
    float maxHp = 0;
    std::array<boss_wander::Table, 3> actionTable{};
    Factors rocketWeaponFactors{1.f, 1.f, 1.f, 1.f};
    bool laserActive = false;

protected:
    NpcBoss8() = default;

private:
    // One part on bodySprite; null (logged) when it cannot be made.
    NpcBoss8Item* addPart(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame, const engine::Rect& rect,
                          float hp, const Factors& factors, const engine::Vec2& at, const engine::Vec2& anchor);
    void fireBeam(const engine::Vec2& at, float tick);
};
