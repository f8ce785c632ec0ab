#pragma once
// Boss 10, the missile spitter: four stacked sprites (body, a shaking head,
// a mouth, the missile it holds) with no picture on the boss node itself.
// It walks down to y 720, then paces between x 160 and 480; when its wait
// (drawn from its health phase's times) is over it stands, raises its mouth
// 56 px in 0.4 s, lets a missile (NpcBoss10Item) go 1 px below itself and
// lowers the mouth again. The kind of each missile comes from the phase's
// action table. A killed boss blasts once with its child damage at 0.2 s,
// shows its wreck, drops its 30 coins at 2.2 s and is gone at 2.6 s.
//
// Time: the steps get the scaled frame time; the head shakes on the battle
// clock; the flash and the death run on the engine's clock. Main thread
// only, apart from checkBullethit (see NPC).

#include <array>

#include "bosses/BossWander.h"
#include "enemies/NPC.h"
#include "ui/NpcHPView.h"

class NpcBoss10 : public NPC {
public:
    using Pair = boss_wander::Pair;
    using Factors = std::array<float, 4>;

    // The pairs and factors are read at once (null: zeros, factors 1); only
    // the first value of each AttackType pair is used. Null when the enemy
    // cannot be made.
    static NpcBoss10* create(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType0,
                             const Pair* attackType1, const Pair* attackType2, float childHp,
                             const Factors* childWeapon, float hitSpeed);
    // At every level load: the score, the frames (its own and the
    // missiles'), the blast animation.
    static void preloadStyles();
    // The class holds nothing that needs giving back.
    static void removeStyles() {}

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_head;
    static engine::RefPtr<engine::SpriteFrame> _frame_mouth;
    static engine::RefPtr<engine::SpriteFrame> _frame_dead;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 2> _frame_item;  // by missile kind
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92100;
    static constexpr float kStandY = 720;
    static constexpr float kSpriteY = 102;
    static constexpr float kMissileY = 45;

    using NPC::init;
    virtual bool init(float hp, float damage, float childDamage, float speed, const Pair* actionTime0,
                      const Pair* actionTime1, const Pair* actionTime2, const Pair* attackType0,
                      const Pair* attackType1, const Pair* attackType2, float childHp, const Factors* childWeapon,
                      float hitSpeed);

    bool checkBullethit(const engine::Vec2& point) override;
    int getHits(float damage, int weaponId) override;
    int getHitsByAI(float damage, int id) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override;
    void deactiveMotion() override;

    int hpPhase() const { return boss_wander::healthPhase(hp, maxHp); }

    // --- states ---------------------------------------------------------------
    void downStep(float dt);
    void motionStep(float dt);
    void activeAttack();
    void attackStep(float dt);
    void attackStep2(float dt);
    void headShake(float dt);
    void whiteBack(float dt);
    void deadBoom();
    void deadOut();

    // --- members, in order ----------------------------------------------------
    float moveSpeed = 0;  // px/s; its sign is the sideways heading
    float attackDamage = 0;
    engine::Sprite* bodySprite = nullptr;     // children, made by init
    engine::Sprite* headSprite = nullptr;
    engine::Sprite* mouthSprite = nullptr;
    engine::Sprite* missileSprite = nullptr;
    std::array<Pair, 3> phaseActionTimes{};
    float actionDelay = 0;  // s
    float stateTimer = 0;
    NpcHPView* hpBar = nullptr;  // a child
    float maxHp = 0;
    std::array<boss_wander::Table, 3> actionTable{};
    float childHp = 0;
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};
    float childDamage = 0;
    float hitSpeed = 0;  // px/s
    int missileKind = 0;

protected:
    NpcBoss10() = default;
};
