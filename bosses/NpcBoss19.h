#pragma once
// Boss 19, the fortress: it hangs from the top of the screen (H the visible
// height when it is made), the boss node at x 320 with no picture of its
// own and every layer on its body, (0, H - 185) from it. It slides 560 px
// down into place in about 1.8 s, whatever its spawn point, and stays. Two
// rocket pods and two guns (NpcBoss19Item) guard it: while any of them
// stands its doors stay shut and its core swallows every hit (nothing
// lost, no combo, no flash). When its wait is over it fires a burst (10
// volleys 0.15 s apart, one falling shot, NpcBoss19Bullet, from each
// living gun) or four weaving rockets (NpcBoss19Rocket) from each living
// pod. Once the fourth part falls the doors open in the next step, the
// core takes hits, no more bursts or rockets start, and 2 s later the main
// gun fires a shot every 0.0666 s until the end. Killed, it drops 100
// coins at mid-screen and rises burning out of view, removed after the
// rise. The wave's "Speed", "BlockerHp" and "BlockerWeapon" have no effect.
//
// Time: the steps get the scaled frame time; shots keep due times on the
// battle clock; the doors, bob, flashes and death run on the engine's
// clock. Main thread only, apart from checkBullethit (see NPC).

#include <array>

#include "bosses/BossWander.h"
#include "enemies/NPC.h"
#include "ui/NpcHPView.h"

class NpcBoss19Item;

class NpcBoss19 : public NPC {
public:
    using Pair = boss_wander::Pair;
    using Factors = std::array<float, 4>;

    // Boss 8's arguments in the same order (null pointers: zeros, factors 1).
    // Null when the enemy cannot be made.
    static NpcBoss19* create(float hp, float damage, float speed, const Pair* actionTime0, const Pair* actionTime1,
                             const Pair* actionTime2, const Pair* attackType0, const Pair* attackType1,
                             const Pair* attackType2, float blockerHp, const Factors* blockerWeapon, float sideHp,
                             const Factors* sideWeapon, float rocketHp, const Factors* rocketWeapon,
                             float rocketDamage);
    static void preloadStyles();
    // The class holds nothing that needs giving back.
    static void removeStyles() {}

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::SpriteFrame> _frame_center;
    static engine::RefPtr<engine::SpriteFrame> _frame_main_gun;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 2> _frame_boss;  // whole, wreck
    static std::array<engine::RefPtr<engine::SpriteFrame>, 2> _frame_door;  // left, right
    static std::array<std::array<engine::RefPtr<engine::SpriteFrame>, 2>, 2> _frame_side;  // (frame, dead) by side
    static std::array<std::array<engine::RefPtr<engine::SpriteFrame>, 2>, 2> _frame_gun;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 5> _frame_no_use;  // decorations
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::Animation> _fire_effect;
    static engine::RefPtr<engine::Animation> _anim_boom;

    static constexpr int kEnemyId = 92190;
    static constexpr float kEntrance = 560;
    static constexpr float kCentreX = 320;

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
    void attack0();  // a burst
    void attack1();  // rockets
    // One shot of gun i (0 left, 1 right), or of the main gun.
    void gunShot(int i);
    void mainGunShot();
    void whiteBack(float dt);
    void boomStep(float dt);
    void deadOut();

    // --- members, in order ----------------------------------------------------
    float attackDamage = 0;  // what one shot takes from the player
    bool doorsOpen = false;
    engine::Sprite* bossSprite = nullptr;  // on bodySprite, as the layers
    engine::Sprite* bodySprite = nullptr;  // a child
    engine::Sprite* mainGunSprite = nullptr;
    engine::Sprite* gunHatchSprite = nullptr;
    std::array<engine::Sprite*, 2> doorSprites{};
    std::array<NpcBoss19Item*, 2> sides{};  // left, right
    std::array<NpcBoss19Item*, 2> guns{};
    float rocketHp = 0;
    float rocketDamage = 0;
    std::array<Pair, 3> phaseActionTimes{};
    float actionDelay = 0;  // s
    float stateTimer = 0;
    NpcHPView* hpBar = nullptr;  // a child
    float maxHp = 0;
    std::array<boss_wander::Table, 3> actionTable{};
    Factors rocketWeaponFactors{1.f, 1.f, 1.f, 1.f};
    float screenHeight = 0;  // H
    float entranceOffset = kEntrance;
    bool firing = false;
    float nextShotTime = 0;  // on LogicTimer::currentS
    int shotsLeft = 0;

protected:
    NpcBoss19() = default;

private:
    bool allPartsDown() const;
    void openDoors();
    void shotFrom(float x, float b);
    engine::Sprite* layer(engine::SpriteFrame* frame, int z);
    NpcBoss19Item* addPart(const std::array<engine::RefPtr<engine::SpriteFrame>, 2>& frames, const engine::Rect& rect,
                           float hp, const Factors& factors, int z);
};
