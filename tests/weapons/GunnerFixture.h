#pragma once
// The weapon field with a bridge at the origin (so bridge, world and batch
// coordinates agree) and gunners that count their destruction: how many
// went, whether one went off the main thread, and whether its worker had
// ended by then.

#include <atomic>

#include "WeaponFixture.h"
#include "engine/Director.h"
#include "weapons/AutoMachineGun.h"

namespace weapon_test {

template <class Kind>
class CountedGunner : public Kind {
public:
    static CountedGunner* create() { return Kind::template make<CountedGunner>(); }
    CountedGunner() { ++alive; }
    ~CountedGunner() override {
        --alive;
        if (!engine::isMainThread()) ++destroyedOffMain;
        if (!this->workerIdle.load()) ++destroyedWithWorker;
    }
    static inline std::atomic<int> alive{0};
    static inline std::atomic<int> destroyedOffMain{0};
    static inline std::atomic<int> destroyedWithWorker{0};
};

using BridgeGunner = CountedGunner<AutoMachineGun>;
using NormalGunner = CountedGunner<AutoNormalMachineGun>;
using SuperGunner = CountedGunner<AutoSuperMachineGun>;

class GunnerFixture : public WeaponFixture {
protected:
    void SetUp() override {
        WeaponFixture::SetUp();
        LogicTimer::setTimerAvailable(true);
        AutoMachineGun::preload();
        bridge = engine::Node::create();
        world->addChild(bridge, 5);
        BridgeGunner::alive = NormalGunner::alive = SuperGunner::alive = 0;
        BridgeGunner::destroyedOffMain = NormalGunner::destroyedOffMain = SuperGunner::destroyedOffMain = 0;
        BridgeGunner::destroyedWithWorker = NormalGunner::destroyedWithWorker = SuperGunner::destroyedWithWorker = 0;
    }
    void TearDown() override {
        LogicTimer::setTimerAvailable(false);
        WeaponFixture::TearDown();
        EXPECT_EQ(BridgeGunner::alive + NormalGunner::alive + SuperGunner::alive, 0) << "every gunner went";
        EXPECT_EQ(BridgeGunner::destroyedOffMain + NormalGunner::destroyedOffMain + SuperGunner::destroyedOffMain, 0);
        EXPECT_EQ(BridgeGunner::destroyedWithWorker + NormalGunner::destroyedWithWorker +
                      SuperGunner::destroyedWithWorker, 0);
    }
    // A gunner of that kind centred at (x, y) on the bridge.
    template <class Gunner>
    Gunner* place(float x, float y) {
        Gunner* g = Gunner::create();
        if (!g) return nullptr;
        g->setPositionCenter(engine::Vec2(x, y));
        bridge->addChild(g);
        return g;
    }
    // An enemy published at once, with that much hit points.
    TestEnemy* target(float x, float y, float hp = 1e9f) {
        TestEnemy* e = enemy(x, y, hp);
        NPC::publishHitViews();
        return e;
    }

    engine::Node* bridge = nullptr;
};

}  // namespace weapon_test
