#pragma once
// A battle field for weapon tests: a fresh engine in stepped mode, the
// world art as frames of known sizes on one texture (bullets, flashes, hits,
// digits, the laser, a body), the machine gun's art registry loaded, fresh
// running data, empty shot records and registry, and a world node on stage
// holding the world batch at the origin (so batch coordinates are screen
// coordinates).
//
// The art registries of every gun are loaded too, in the battle's order.
//
// frame(dt) is one battle frame (support/BattleFrameFixture.h), without
// opening the enemies' sound gate.
//
// TestEnemy is an enemy with a rectangle hit box centred on its published
// position, an optional scripted walk and a friendly switch; it leaves the
// field at once when it dies. TestEnemy::alive counts the ones not yet
// destroyed, so tests can see that every enemy went exactly once.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "enemies/NPC.h"
#include "engine/Node.h"
#include "support/BattleFrameFixture.h"
#include "support/LogCapture.h"
#include "weapons/Bullet.h"
#include "weapons/GUN.h"
#include "weapons/PlainGun.h"
#include "weapons/WeaponController.h"

namespace weapon_test {

constexpr float kDigitW = 16, kCritDigitW = 22;
constexpr const char* kBody = "role_1000_2.png";

class TestEnemy : public NPC {
public:
    static TestEnemy* create(float x, float y, float hp = 100, float w = 40, float h = 40);

    bool checkBullethit(const engine::Vec2& point) override;
    bool isFriendly() override { return friendly; }
    void goDeath() override;

    static inline std::atomic<int> alive{0};
    static inline std::atomic<int> destroyedOffMain{0};

    engine::Vec2 walk;  // px per battle second
    bool friendly = false;
    float halfW = 20, halfH = 20;

protected:
    TestEnemy() { ++alive; }
    ~TestEnemy() override;
    void walkStep(float passS);
};

// A bullet that counts how many are alive and where they were destroyed.
class ProbeBullet : public Bullet {
public:
    static ProbeBullet* create(engine::SpriteFrame* frame = nullptr, engine::Animation* hit = nullptr);
    static inline std::atomic<int> alive{0};
    static inline std::atomic<int> destroyed{0};
    static inline std::atomic<int> destroyedOffMain{0};

protected:
    ProbeBullet() { ++alive; }
    ~ProbeBullet() override;
};

// A gun base that keeps the angle of every pellet it is asked to fire.
class FanGun : public PlainGun<FanGun> {
public:
    void gunFire(float sinA, float cosA, float angle, const std::shared_ptr<GunShoot>& shoot, const engine::Vec2& firePoint) override;
    std::vector<float> angles;
    std::vector<float> pullTimes;  // logic time of every pull
    void openFireType() override;
};

// A table slot of a machine gun: 600 pulls a minute, one bullet, no spread,
// no heat, damage 10, the first bullet and flash keys.
WeaponData machineGunSlot();
// The same for the other guns (types 1 to 3, families 201, 301, 401), with
// their own first bullet and flash keys; range (the shotgun's range, the
// rocket's blast radius) as given.
WeaponData gunSlot(int type, float range = 0);

class WeaponFixture : public holdline_test::BattleFrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The enemies' sound gate stays as the test set it.
    WeaponFixture() : BattleFrameFixture(false) {}

    TestEnemy* enemy(float x, float y, float hp = 100);
    // A weapon controller on the world at the gun pivot, listening.
    WeaponController* placeController();
    // A still bullet of the machine gun's first art at p (a probe), active.
    ProbeBullet* bulletAt(const engine::Vec2& p, float damage = 10, const engine::Vec2& velocity = engine::Vec2());
    // Children of the batch of the given class.
    template <class T>
    std::vector<T*> inBatch() const {
        std::vector<T*> out;
        for (engine::Node* n : batch->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
        return out;
    }
    // A seed after which the engine's next draw from 0 to 99 is `roll`.
    static void seedForRoll(int roll);
    // Steps frames until no worker is left (bullets have let go).
    void settleWorkers();
    // One real-time frame: the frame, then the rest of 1/60 s asleep.
    void realFrame();
    // An enemy of hp at a random place with y from yLow to yHigh, walking
    // down and to a random side.
    TestEnemy* walkingEnemy(float hp, int yLow, int yHigh);
    // The first test enemy on the world leaves the field without dying.
    void oneEnemyLeaves();
    // The field goes; every worker ends and every enemy is freed once, on
    // the main thread.
    void expectFieldGoesClean();
    static void touch(int phase, int id, float x, float y);
    static void down(int id, float x, float y) { touch(0, id, x, y); }
    static void move(int id, float x, float y) { touch(1, id, x, y); }
    static void up(int id, float x, float y) { touch(2, id, x, y); }

    engine::Node* world = nullptr;
    engine::Node* batch = nullptr;
    holdline_test::LogCapture log;
};

}  // namespace weapon_test
