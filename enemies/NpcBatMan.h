#pragma once
// The frame-animated final boss: the one boss drawn with sprite frames
// instead of a skeleton. Its own sprite is the ground shadow; a child sprite
// shows the body, hovering 16 px up and down around 192 px above the shadow,
// with the health bar on top. It comes in from the top edge and then, for
// the rest of its life, picks one of three actions from a table of ten
// slots: a free move across the middle of the field, an attack that flashes
// three rings and then drops its children (BatmanItem) from the top edge
// 0.2 s apart, or a defence whose held part makes it immune to hits. It
// never reaches the defence line; belts never carry it.
//
// Time. Its steps and its children's run on LogicTimer::currentPassLogic
// (slow motion does not slow them); the drop schedule, the hover, the
// flashes and the death run on the engine's clock. Body frames are stepped
// by hand: a frame tick comes when the frame timer passes 0.032 s, and
// move bounds are tested on ticks only.
//
// The hit box is 72 px wide, from 128 to 32 px below the body's hovering
// centre. Main thread only, apart from checkBullethit (see NPC), which
// reads the published view of the body's height.

#include <array>
#include <vector>

#include "data/EnemyInfo.h"
#include "enemies/NPC.h"
#include "ui/NpcHPView.h"

class NpcBatMan : public NPC {
public:
    using Pair = std::array<int, 2>;
    using Frames = std::vector<engine::RefPtr<engine::SpriteFrame>>;

    // --- class-wide art, filled by preloadStyles --------------------------
    static Frames& _animMove;     // 21 frames
    static Frames& _animAtk;      // 21 frames
    static Frames& _animDefense;  // 9 frames
    static engine::RefPtr<engine::Animation>& _animDead;  // 57 frames, "zombie_boss_fie_batman"
    static engine::RefPtr<engine::SpriteFrame>& _frame_shadow;
    static engine::RefPtr<engine::SpriteFrame>& _frame_circle;
    static engine::RefPtr<engine::SpriteFrame>& _frame_hp_bar;
    static engine::RefPtr<engine::SpriteFrame>& _frame_hp_back;
    static EnemyInfo& einfo;  // row 41049

    // Hit points, speed (px/s), the damage of each child, the wave's
    // "ActionTime", "HoldTime" and "AttackDefence" pairs (pointers into the
    // wave; read during create only), children per attack, their hit
    // points and fall speed. Null when any pair is missing or the set-up
    // fails.
    static NpcBatMan* create(float hp, float speed, float damage, const Pair* actionTime, const Pair* holdTime,
                             const Pair* attackDefence, int childNumber, float childHp, float childSpeed);
    // Once per battle load, after NpcWalker::preloadStyles (whose death
    // "zombie_dead_size_1" the children play); ends with
    // BatmanItem::preloadStyles.
    static void preloadStyles();

    using NPC::init;
    virtual bool init(float hp, float speed, float damage, const Pair* actionTime, const Pair* holdTime,
                      const Pair* attackDefence, int childNumber, float childHp, float childSpeed);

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
    void publishHitView() override;

    // Steps: each reads LogicTimer::currentPassLogic, not its argument.
    void motionStep(float);
    void moveStep(float);
    void attackStep(float);
    void defenseStep(float);
    void defenseStep2(float);
    void defenseStep3(float);
    // State entries.
    void activeMove();
    void activeAttack();
    void activeDefense();
    // A slot of the action table drawn and its action entered.
    void pickAction();
    // A new move direction of length moveSpeed.
    void reSpeed();
    // Every 0.2 s of engine time: one child of the last attack, if any is
    // still to come.
    void createChild(float);
    void whiteBack(float);
    void deadStep(float);
    // One ring over the body, growing and fading.
    void flashCircle();

    float moveSpeed = 0;
    engine::Vec2 velocity;
    engine::Sprite* bodySprite = nullptr;
    float frameTimer = 0;
    int frameIndex = 0;
    float stateDuration = 0;
    int actionTimeMax = 0;
    int holdTimeMax = 0;
    int actionTimeMin = 0;
    int holdTimeMin = 0;
    float stateTimer = 0;
    bool invulnerable = false;
    int childNumber = 0;
    int childrenToDrop = 0;
    float childHp = 0;
    float attackDamage = 0;
    NpcHPView* hpBar = nullptr;
    float maxHp = 0;
    std::array<int, 10> actionTable{};
    float childSpeed = 0;
    float bodyViewY = 0;  // the body's height at the last publication (npcMutex)

protected:
    NpcBatMan() = default;

    // Adds dt to the frame timer; true (timer back to 0, body white) when
    // it passes a frame's time.
    bool frameTick(float dt);
    void showFrame(const Frames& frames, int index);
};
