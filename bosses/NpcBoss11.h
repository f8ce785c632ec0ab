#pragma once
// Boss 11, the guarded fortress: a hull with a pulsing core, floating 128 px
// over its shadow, that wanders in 160..480 x 480..900. Four escorts
// (NpcBoss11Fly) circle it; while any of them lives its doors stay shut and
// no hit of any kind hurts it (nothing lost, no combo, no flash). The last
// escort's death opens the doors (each 44 px out, the guns 88 px, in 0.8 s);
// from then on, after a pause, it fires volleys of 11 twin shots
// (NpcBoss11Bullet) 0.15 s apart. The first pause comes from ActionTime2,
// later ones from the pair of its health phase. Killed, its core goes red,
// then dark with a splash, the hull sinks onto its shadow in 0.8 s and
// bursts: coins at 2.0 s, gone at 2.4 s, no sound.
//
// Boss 21 (NpcBoss21) is this boss with its own art and ids, eight escorts,
// 21 twin shots a volley and 50 coins: it hands its values and art over
// through the protected hooks below.
//
// Boss and escorts hold each other: the boss holds its escorts from its
// init and gives them back once, when it leaves the stage or, if it never
// entered it, when it goes. Main thread only, apart from checkBullethit.

#include <array>
#include <string>
#include <vector>

#include "bosses/SpriteBoss.h"

class NpcBoss11Fly;
class NpcBoss11Bullet;

class NpcBoss11 : public SpriteBoss {
public:
    // The pairs and factors are read at once (null: 0 ms, factors 1);
    // skin is not used. Null when the enemy cannot be made.
    static NpcBoss11* create(float hp, float damage, float speed, int skin, const Pair* actionTime0,
                             const Pair* actionTime1, const Pair* actionTime2, float childHp, float childDamage,
                             const Factors* childWeapon, const Pair* childActionTime);
    // At every level load: the score and the art of the boss, its escorts
    // and bullets.
    static void preloadStyles();
    // The class holds nothing that needs giving back.
    static void removeStyles() {}

    static int bossScore;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_hp_bar;
    static engine::RefPtr<engine::SpriteFrame> _frame_body;
    static engine::RefPtr<engine::SpriteFrame> _frame_dead;
    static std::array<engine::RefPtr<engine::SpriteFrame>, 2> _frame_door;  // left, right
    static engine::RefPtr<engine::SpriteFrame> _frame_heart;
    static engine::RefPtr<engine::SpriteFrame> _frame_back;
    static engine::RefPtr<engine::SpriteFrame> _frame_gun;
    static engine::RefPtr<engine::SpriteFrame> _frame_shadow;
    static engine::RefPtr<engine::Animation> _fire_effect;
    static engine::RefPtr<engine::Animation> _blood_effect;
    static engine::RefPtr<engine::Animation> _boom_effect;

    static constexpr int kEnemyId = 92110;
    static constexpr float kBodyY = 128, kBarY = 240;
    static constexpr float kDoorTime = 0.8f;

    // What boss 21 sets otherwise.
    struct Values {
        int enemyId = kEnemyId;
        unsigned coinCount = 30;
        int escorts = 4;
        int twinShots = 11;
    };
    // The art of one fortress class (none of it owned).
    struct Art {
        engine::SpriteFrame* body = nullptr;
        engine::SpriteFrame* dead = nullptr;
        engine::SpriteFrame* doorLeft = nullptr;
        engine::SpriteFrame* doorRight = nullptr;
        engine::SpriteFrame* heart = nullptr;
        engine::SpriteFrame* back = nullptr;
        engine::SpriteFrame* gun = nullptr;
        engine::SpriteFrame* shadow = nullptr;
        engine::SpriteFrame* barBack = nullptr;
        engine::SpriteFrame* bar = nullptr;
        engine::Animation* fire = nullptr;
        engine::Animation* blood = nullptr;
        engine::Animation* boom = nullptr;
        int bossScore = 0;
    };

    using NPC::init;
    virtual bool init(float hp, float damage, float speed, int skin, const Pair* actionTime0, const Pair* actionTime1,
                      const Pair* actionTime2, float childHp, float childDamage, const Factors* childWeapon,
                      const Pair* childActionTime);

    void onExit() override;
    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;

    void addfly(float dt);
    void motionStep(float dt);
    void deadBoom() override;
    void deadOut();
    void finalDeath();
    // A bullet of this boss's class (its escorts fire them too); null when
    // it cannot be made.
    virtual NpcBoss11Bullet* makeBullet(float damage) const;

    // --- members, in order (besides the template's) ----------------------------
    std::vector<NpcBoss11Fly*> escorts;  // held (see above)
    engine::Sprite* bodySprite = nullptr;  // the hull, a child
    engine::Sprite* heartSprite = nullptr;  // on the hull
    std::array<engine::Sprite*, 2> doorSprites{};
    std::array<engine::Sprite*, 2> gunSprites{};
    engine::Sprite* shadowSprite = nullptr;
    float childHp = 0;
    Factors childWeaponFactors{1.f, 1.f, 1.f, 1.f};
    bool doorsOpen = false;
    int escortCount = 0;  // escorts still alive
    float orbitAngle = 0;  // degrees

protected:
    NpcBoss11() = default;
    ~NpcBoss11() override;
    bool hitsCount() const override { return doorsOpen; }
    // The class's numbers, art and escorts.
    virtual const Values& values() const;
    virtual Art art() const;
    virtual NpcBoss11Fly* makeEscort(float hp, float damage, const Pair* childActionTime, float orbitOffset);

    // The art held by class C's statics.
    template <class C>
    static Art artOf();
    // Fills the statics of class C, its escort class and its bullet class
    // from the cache: the frames named "boss_hazx_..." + suffix + ".png".
    template <class C, class Fly, class Bullet>
    static void preloadOf(const std::string& suffix);

private:
    void letEscortsGo();
    void twinShot();
    bool _escortsHeld = false;
};

template <class C>
NpcBoss11::Art NpcBoss11::artOf() {
    Art a;
    a.body = C::_frame_body.get();
    a.dead = C::_frame_dead.get();
    a.doorLeft = C::_frame_door[0].get();
    a.doorRight = C::_frame_door[1].get();
    a.heart = C::_frame_heart.get();
    a.back = C::_frame_back.get();
    a.gun = C::_frame_gun.get();
    a.shadow = C::_frame_shadow.get();
    a.barBack = C::_frame_hp_back.get();
    a.bar = C::_frame_hp_bar.get();
    a.fire = C::_fire_effect.get();
    a.blood = C::_blood_effect.get();
    a.boom = C::_boom_effect.get();
    a.bossScore = C::bossScore;
    return a;
}
