#pragma once
// A battle field for boss tests on the built sample package: the world
// atlas, the walker styles and boss 1's class data loaded from it with the
// sprite-frame cache strict (a missing frame or skeleton fails the test),
// the enemy rows the bosses and hatchlings read, fresh running data (100 of
// 100 hit points), empty kill lists and registry, and a world node on stage.
//
// frame(dt) is one battle frame (support/BattleFrameFixture.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

#include "bosses/NpcBoss1.h"
#include "bosses/NpcBoss1Egg.h"
#include "engine/Node.h"
#include "support/BattleFrameFixture.h"
#include "support/LogCapture.h"

namespace boss_test {

constexpr int kBossPoint = 1100;  // "point" of the boss-1 row

class BossFixture : public holdline_test::BattleFrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    struct BossArgs {
        float hp = 1000, damage = 50, speed = 0;
        SkeletalBoss::Pair actionTime0{100000, 100000}, actionTime1{100000, 100000}, actionTime2{100000, 100000};
        float childHp = 40, childSpeed = 30;
        NpcBoss1::Factors childWeapon{0.5f, 0.6f, 0.7f, 0.8f};
        SkeletalBoss::Pair attackType{7, 0}, eggTime{2000, 2000};
    };
    // A boss 1 at (x, y) on the world at its draw order, published.
    NpcBoss1* boss(float x, float y, const BossArgs& args);
    NpcBoss1* boss(float x, float y) { return boss(x, y, BossArgs()); }
    // An egg at (x, y) on the world at its draw order, published.
    NpcBoss1Egg* egg(float x, float y, int kind, float hp = 40, float damage = 50, float speed = 30,
                     float hatchTime = 2);
    // The world's children of that type, in child order.
    template <class T>
    std::vector<T*> onWorld() const {
        std::vector<T*> found;
        for (engine::Node* child : world->getChildren())
            if (T* t = dynamic_cast<T*>(child)) found.push_back(t);
        return found;
    }
    // The world's children of exactly that class.
    template <class T>
    std::vector<T*> exactlyOnWorld() const {
        std::vector<T*> found;
        for (T* t : onWorld<T>())
            if (typeid(*t) == typeid(T)) found.push_back(t);
        return found;
    }

    std::filesystem::path buildDir;
    engine::Node* world = nullptr;
    holdline_test::LogCapture log;

private:
    std::vector<std::string> _oldPaths;
};

}  // namespace boss_test
