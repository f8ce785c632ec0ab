#pragma once
// A projectile of the player's side. It moves on the main thread once per
// frame by the scaled battle step; its hit test runs on a step worker of
// its own (engine/Clock.h: a thread in real time, the frame's own thread in
// stepped time), whose step every 30 ms takes the enemy registry's lock (try-lock, 2 ms
// between tries), tests the living enemies' hit views at the bullet's last
// published position, and records the first enemy it finds. The main
// thread applies the hit in the bullet's next step: critical roll, damage,
// the floating number, the hit effect. The worker never changes an enemy.
//
// Shared between the two threads, all atomic: alive (the worker keeps
// testing while set), flewOut (the worker saw the bullet leave the field),
// hitNpc (stored before alive is cleared) and the published position,
// written after every move. The worker retains the enemy it records while
// it holds the registry's lock; the main thread lets it go after the hit,
// or the destructor does.
//
// Lifetime. The maker's reference is never given back and the bullet never
// enters the release pool; the parent and the worker hold one each (the
// scheduler and actions one while they run), and a release that leaves
// fewer than 2 destroys the bullet, whichever thread lets go last. The
// object is always deleted on the main thread: a last release on a worker
// thread goes through the engine's deferred-delete queue. A worker that
// cannot be started gives its reference back at once; the bullet then
// leaves as flown out at its next step.
//
// A bullet without a frame is an empty sprite of the world texture; one
// without a hit effect is removed at once when it hits.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/LogicTimer.h"
#include "engine/Animation.h"
#include "engine/Clock.h"
#include "engine/Sprite.h"
#include "weapons/GunShoot.h"

class NPC;

class Bullet : public engine::Sprite, public LogicTimer {
public:
    static Bullet* create(engine::SpriteFrame* frame, engine::Animation* hitAnimation);
    // A point in one word, for a value two threads share.
    static uint64_t packPoint(const engine::Vec2& p);
    static engine::Vec2 unpackPoint(uint64_t v);

    // Critical chance in percent; the critical fury skill adds 1000.
    static int _crity_chance;
    static engine::RefPtr<engine::Texture2D> _bigTexture;

    // The field: a bullet beyond these has flown out (there is no lower bound).
    static constexpr float kRight = 660, kLeft = -20, kTop = 1160;
    static constexpr int kPassMs = 30, kRetryMs = 2;
    static constexpr float kCritFactor = 1.5f;

    // Shared with the gun's list, so a bullet still in flight when the list
    // is cleared writes its own copy, not freed memory.
    std::shared_ptr<GunShoot> shoot = std::make_shared<GunShoot>();
    float damage = 0;
    engine::Vec2 velocity;
    engine::RefPtr<engine::Animation> hitAnimation;
    std::atomic<bool> alive{true};
    std::atomic<bool> flewOut{false};
    std::atomic<NPC*> hitNpc{nullptr};
    int weaponId = 0;
    float boost = 0;
    // Seconds flown; written by the main thread, read by some kinds' workers.
    RelaxedValue<float> flightTime{0.f};

    void setEffect(engine::Animation* animation) { hitAnimation = animation; }
    // Damage and velocity; starts both steps and the worker. Position,
    // rotation and parent are set before.
    void active(float damage, float vx, float vy);

    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    // The position the worker tests: the one published after the last move.
    engine::Vec2 publishedPosition() const;

    bool init() override;
    virtual bool init(engine::SpriteFrame* frame);
    // The main-thread step after each move: applies a recorded hit.
    virtual void motionLogic(float passS);
    // The worker's test, with the registry's lock held.
    virtual void LoopHit();
    // The worker, after it has let go of the lock.
    virtual void LoopHitEnd() {}
    // The bullet has left the field.
    virtual void flyOut();
    // Run by active on the main thread right before the worker starts.
    virtual void activeStarts() {}

    void motionStep(float dt);
    void normalStep(float dt);

protected:
    Bullet() = default;
    ~Bullet() override;

    // The common end of every bullet kind's create: the frame (the world
    // texture's empty sprite without one) and the hit effect. The maker's
    // reference is the caller's; null when the allocation failed.
    template <class Kind>
    static Kind* finish(Kind* bullet, engine::SpriteFrame* frame, engine::Animation* hitAnimation) {
        if (!bullet) return nullptr;
        bullet->init(frame);
        bullet->setEffect(hitAnimation);
        return bullet;
    }

    void retainAction() override;
    void releaseAction() override;
    void autoreleaseAction() override {}
    void onExit() override;

    // The enemy under point in registration order, or null; lock held.
    // Friendly enemies are skipped when asked.
    static NPC* firstHit(const engine::Vec2& point, bool skipFriendly);
    // Records npc (retained) unless one is recorded; then ends the tests.
    void record(NPC* npc);
    // The recorded enemy, now the caller's reference; null when none.
    NPC* takeRecord() { return hitNpc.exchange(nullptr, std::memory_order_acq_rel); }
    // The damage number at the bullet, on its parent.
    void showDamage(int value, int style) { showDamageAt(value, style, getPosition()); }
    void showDamageAt(int value, int style, const engine::Vec2& at);
    // One critical roll against _crity_chance.
    static bool rollCritical();
    // A player's hit of that kind on npc: the damage (1.5 times when
    // critical) and the weapon id; what the enemy shows.
    int strike(NPC* npc, int kind, bool critical);
    // The recorded enemy's hit of that kind: the record marked, a roll, the
    // number, the enemy let go, the hit effect.
    void hitRecorded(NPC* npc, int kind);
    // Both steps and all actions stop; the hit effect plays, then the bullet goes.
    void endWithHit();
    // Takes the worker's reference and runs step on a step worker of its
    // own, which gives the reference back when the step ends (or throws);
    // false, with the reference given back at once, when no worker could be
    // started.
    bool startWorkerHolding(std::function<engine::NextStep()> step);

    // A worker's wait between two passes, taken as sleeps of its step. In
    // stepped time it is one sleep of the whole wait; in real time it sleeps
    // in short slices and ends early once alive is cleared.
    struct PassPause {
        int steppedMs = 0;  // stepped time: the sleep still to take
        bool timed = false; // real time: waiting until `until`
        std::chrono::steady_clock::time_point until;
    };
    void startPause(PassPause& pause, int ms) const;
    // While the pause goes on, its next sleep and true; false once it is over.
    bool pauseGoesOn(PassPause& pause, engine::NextStep& sleep) const;

private:
    // One turn of the hit-test worker.
    static engine::NextStep checkHitStep(Bullet* bullet, PassPause& pause);

    std::atomic<uint64_t> _published{0};
    std::atomic<bool> _destroying{false};
};
