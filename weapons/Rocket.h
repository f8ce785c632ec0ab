#pragma once
// A rocket of the player's side, a bullet that flies at 600 px/s along its
// firing line and blows up once it has covered the distance from its start
// to the aim point; and an explosion without flight (createBoom) for the
// air strike and the bosses. Flying rockets leave a trail of smoke puffs
// and show a red mark 29 px beyond the aim point, which shrinks towards
// half size as the rocket closes in. The battle world's zoom pulse
// (worldShake) and the world holder it scales live here too.
//
// The worker (one per rocket) measures the flight every 30 ms from the
// published position, stops the rocket when it has arrived, waits 16 ms,
// then collects under the registry's lock (try-lock, 4 ms between tries)
// every enemy within the blast radius plus the enemy's own hit radius,
// retaining each; once the list is whole it sets `exploded` (release
// store). The main thread reads `exploded` (acquire) in the next frame and
// deals the blast: one critical roll for all, numbers, the pull marked,
// the shake, the blast picture and its sound; it lets the victims go after
// their hits (the destructor lets go of any it never hit). The worker holds
// its reference 100 ms longer and gives it back. The remaining distance
// and the flight velocity the worker writes are atomic; the main thread
// moves the rocket by its own copy of the velocity, taken at each step.
//
// A rocket that leaves the stage before its blast (alive cleared) collects
// nothing and never explodes. One whose worker cannot start fades out
// without a blast. Lifetime and the count are the bullet base's.

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/Node.h"
#include "engine/NodeHandle.h"
#include "weapons/Bullet.h"

class Rocket : public Bullet {
public:
    // --- class-wide --------------------------------------------------------------
    // The battle world node; empty once it has left the stage.
    static inline engine::NodeHandle<engine::Node> _worldNode;
    // A new plain node, kept as the battle world; the caller places it.
    static engine::Node* createWorldHolder();
    // The battle world's zoom pulse: five scale steps of 0.03 s; a new one
    // cuts off the one running. Nothing without a world node.
    static void worldShake();
    static void setLocater(engine::SpriteFrame* frame) { _redLocater = frame; }

    static inline engine::RefPtr<engine::SpriteFrame> _redLocater;
    static inline engine::RefPtr<engine::SpriteFrame> smokeFrame;
    // Blast sounds: flying rockets, explosions without flight.
    static inline const char* const _effectNames[2] = {"sfx_b_explode", "sfx_item_plane_explode"};

    static constexpr float kSpeed = 600;
    static constexpr float kMarkBeyond = 29;
    static constexpr float kFieldHeight = 1136;
    static constexpr float kSmokeEvery = 0.016f;  // battle seconds
    static constexpr int kMarkZ = 2, kSmokeZ = 1136;
    static constexpr int kArriveWaitMs = 16, kRetryMs = 4, kHoldMs = 100;

    // A rocket animated by `flight` (nothing drawn without one) that shows
    // `blast` when it goes off. The maker's reference is the caller's.
    static Rocket* create(engine::Animation* flight, engine::Animation* blast);
    // An explosion at position without flight: no critical roll, the
    // automatic attackers' hits, drawn at scale 2.0. The caller adds it to
    // a parent in the same frame; the maker's reference is the caller's.
    static Rocket* createBoom(engine::Texture2D* texture, engine::Animation* blast, const engine::Vec2& position,
                              float damage, float radius);

    // --- one rocket --------------------------------------------------------------------
    engine::Vec2 targetPoint;
    float blastRadius = 0;
    float smokeTimer = 0;
    float blastScale = 1;
    std::vector<NPC*> victims;  // whole once exploded is set
    std::atomic<bool> exploded{false};
    engine::NodeHandle<engine::Sprite> targetMark;
    std::atomic<float> remainingDistance{0};

    // Launches a rocket that has a parent towards target along (sinA, cosA).
    void active(float damage, float sinA, float cosA, const engine::Vec2& target, float radius);
    // Starts an explosion without flight where the rocket stands.
    void active(float damage, float radius);

    // The per-frame step of a flying rocket.
    void motionLogic(float passS) override;
    // The per-frame step of an explosion without flight.
    void boomStep(float dt);

    // The flight velocity the worker may have stopped.
    engine::Vec2 flightVelocity() const;

protected:
    Rocket();
    ~Rocket() override;

private:
    // Where a rocket's worker stands between two turns. A flying rocket's
    // starts at Start, an explosion's at Collect.
    struct WorkerState {
        enum class Phase { Start, Fly, FlyPause, Arrive, Collect, Hold, Done };
        Phase phase = Phase::Start;
        engine::Vec2 start;
        float length = 0;
        PassPause pause;
    };
    // One turn of the worker.
    static engine::NextStep workerStep(Rocket* rocket, WorkerState& state);
    // The worker's collection while alive, then exploded is set; false when
    // the registry's lock was busy (try again).
    bool collectVictims();
    // The blast's common end: shake, depth, flip, picture, then its sound.
    void goOff(const char* sound);
    // A rocket or blast whose worker could not start leaves without a blast.
    void fadeAway();
    void setFlightVelocity(const engine::Vec2& v);

    std::atomic<uint64_t> _flightVelocity{0};
};
