#pragma once
// The automatic gunners on the bridge: the level's bridge gunners
// (AutoMachineGun) and the pairs the fury skills and the item carrier
// summon for 10 battle seconds (AutoNormalMachineGun with machine-gun
// bullets, AutoSuperMachineGun with piercing rifle bullets).
//
// A gunner is a gun nobody drives: every frame it wanders along the bridge
// within 36 px of where it was put, turns its gun towards the aim and fires
// when the gun is close to it. The aim comes from a step worker of the
// gunner's own (engine/Clock.h), which every 64 ms takes the enemy registry's lock (try-lock,
// 32 ms between tries), picks a candidate (sticking to the last one most of
// the time) and checks a few enemies' published positions: a target must be
// more than 30 degrees above the horizontal seen from the pivot, between
// y 160 and a ceiling drawn from 900 to 1100, and not friendly. The worker
// hands back only an angle and a has-target flag; it never fires, moves a
// node or deals damage. Its draws come from the shared random engine.
//
// Shared between the two threads, all atomic: the run flag, the worker-idle
// flag, the aim angle, the has-target flag, the pivot and the count.
//
// Lifetime. The maker's reference is never given back and the gunner never
// enters the release pool; the parent and the worker hold one each, and a
// release that leaves fewer than 2 destroys the gunner, whichever thread
// lets go last. A last release on a worker thread goes through the
// engine's deferred-delete queue, so the gunner is always deleted on the
// main thread. A gunner whose worker cannot start stays idle and never fires.

#include <atomic>
#include <cstdint>

#include "engine/Clock.h"
#include "weapons/GUN.h"

class Bullet;

class AutoMachineGun : public GUN {
public:
    static AutoMachineGun* create();
    // The gunners' frames and animations, after the machine gun's and the
    // sniper rifle's art; once per battle load.
    static void preload();

    static engine::RefPtr<engine::SpriteFrame> _body_frame;
    static engine::RefPtr<engine::SpriteFrame> _gun_frame;
    static engine::RefPtr<engine::SpriteFrame> bulletFrame;
    static engine::RefPtr<engine::Animation> effectAnimation;
    static engine::RefPtr<engine::Animation> fireAnimation;

    static constexpr float kHalfRange = 36;   // wandering, px either side
    static constexpr float kWander = 50;      // px per battle second
    static constexpr float kBodyY = 41;
    static constexpr float kTurnRate = 6;     // per second
    static constexpr float kFireWithin = 4;   // degrees
    static constexpr float kIdleAim = -60;
    static constexpr float kSummonLife = 10;  // battle seconds
    static constexpr int kFirstWaitMs = 998, kNapMs = 16, kNaps = 4, kBusyMs = 32;
    static constexpr int kFlashZ = 2;
    // The gunner's pivot in its own space.
    static const engine::Vec2 kPivot;
    // The muzzle on the gun sprite.
    static const engine::Vec2 kMuzzle;

    // Centred on p in the bridge's coordinates; wanders within 36 px of it.
    void setPositionCenter(const engine::Vec2& p);
    // Seconds between shots and damage per shot of a bridge gunner.
    void setForce(float interval, float damage);
    // Starts the worker unless one runs.
    void activeAI();
    // Stops firing at once; the gunner turns away, fades and leaves its
    // parent after 0.4 s.
    virtual void closeAI();

    bool init() override;
    void motionStep(float dt) override;
    void onExit() override;

    // --- the worker's side (its candidate index by reference) -------------------------
    // Where the worker stands between two turns: the first wait of about a
    // second in naps, then rounds of four naps and a search.
    struct AiState {
        enum class Phase { FirstWait, Pick, Round, Naps, Search };
        Phase phase = Phase::FirstWait;
        int waited = 0;  // ms of the first wait
        int naps = 0;    // taken in this round
        int index = 0;   // the candidate
    };
    // One turn of the worker.
    engine::NextStep aiStep(AiState& state);
    // One search under the registry's lock; false when the lock was busy.
    bool aiSearch(int& index);
    // The worker's end: idle, no target, its reference given back.
    engine::NextStep endWorker();
    bool aiSearchfirst(int& index);
    void confirmShoot(int& index);

    float fireDamage = 0;  // a bridge gunner's damage per shot
    float summonDamage = 0;
    engine::Sprite* gunSprite = nullptr;
    float leftBound = 0, rightBound = 0;
    float wanderSpeed = 0;
    float nextFireTime = 0;
    float lifetime = 0, lifeElapsed = 0;
    std::atomic<bool> hasTarget{false};
    std::atomic<bool> running{false};
    std::atomic<bool> workerIdle{true};
    std::atomic<float> aimAngle{0};
    // Searches the worker has run; shots fired (main thread).
    std::atomic<uint32_t> searches{0};
    int shots = 0;

    engine::Vec2 pivot() const;

protected:
    AutoMachineGun() = default;
    ~AutoMachineGun() override;

    template <class Kind>
    static Kind* make() {
        Kind* gunner = new (std::nothrow) Kind;
        if (!gunner) return nullptr;
        if (!gunner->init()) {
            gunner->release();
            return nullptr;
        }
        return gunner;  // never pooled: the maker's reference stays
    }

    void retainAction() override;
    void releaseAction() override;
    void autoreleaseAction() override {}

    // The common set-up with the kind's frames.
    bool setUp(engine::SpriteFrame* body, engine::SpriteFrame* gun);
    // The kind's bullet, speed and damage.
    virtual Bullet* newBullet();
    virtual float bulletSpeed() const { return 1200; }
    virtual float shotDamage() const { return fireDamage; }
    // The summoned kinds' countdown, after the frame's other steps.
    void lifeStep(float passS);

private:
    void fire();

    std::atomic<uint64_t> _pivot{0};
    std::atomic<bool> _destroying{false};
    bool _closing = false;
};

class AutoNormalMachineGun : public AutoMachineGun {
public:
    static AutoNormalMachineGun* create() { return make<AutoNormalMachineGun>(); }
    static constexpr float kInterval = 0.15f;

    bool init() override;
    void motionStep(float dt) override;

protected:
    AutoNormalMachineGun() = default;
    ~AutoNormalMachineGun() override = default;
    float shotDamage() const override { return summonDamage; }
    friend class AutoMachineGun;
};

class AutoSuperMachineGun : public AutoMachineGun {
public:
    static AutoSuperMachineGun* create() { return make<AutoSuperMachineGun>(); }
    static void preload();
    static constexpr float kInterval = 0.25f;

    static engine::RefPtr<engine::SpriteFrame> _body_frame;
    static engine::RefPtr<engine::SpriteFrame> _gun_frame;
    static engine::RefPtr<engine::Animation> bulletAnimation;
    static engine::RefPtr<engine::Animation> fireAnimation;

    bool init() override;
    void motionStep(float dt) override;

protected:
    AutoSuperMachineGun() = default;
    ~AutoSuperMachineGun() override = default;
    Bullet* newBullet() override;
    float bulletSpeed() const override { return 1600; }
    float shotDamage() const override { return summonDamage; }
    friend class AutoMachineGun;
};
