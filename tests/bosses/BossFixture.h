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
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "battle/EnemyWave.h"
#include "bosses/NpcBoss1.h"
#include "bosses/NpcBoss1Egg.h"
#include "engine/Node.h"
#include "engine/Geometry.h"
#include "support/BattleFrameFixture.h"
#include "support/LogCapture.h"

namespace boss_test {

constexpr int kBossPoint = 1100;  // "point" of the boss-1 row

// An enemy row of that id and "point" added to the table.
void addEnemyRow(int id, int point);

// A sample boss level: its file, the boss class's skeleton data that its
// wave loads, and a check of the wave and of the boss it makes.
struct SampleBossLevel {
    const char* level;
    engine::SkeletonData* const* data;
    std::function<void(EnemyWave*, NPC*)> check;
};

class BossFixture : public holdline_test::BattleFrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The walker styles and boss 1's art loaded again.
    static void preloadArt();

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
    // The enemy at (x, y) on the world at its draw order, published.
    template <class T>
    T* place(T* npc, float x, float y) {
        if (!npc) return nullptr;
        npc->setPosition(x, y);
        world->addChild(npc, NPC::depthOrder(y));
        NPC::publishHitViews();
        return npc;
    }
    // Whether a bullet at p, as the workers test it now, hits the enemy.
    static bool bulletHits(NPC* npc, float x, float y) {
        NPC::publishHitViews();
        NPC::RegistryLock lock;
        return npc->checkBullethit(engine::Vec2(x, y));
    }
    // Takes the world's children of that type off (with cleanup).
    template <class T>
    void removeAll() {
        for (T* t : onWorld<T>()) t->removeFromParentAndCleanup(true);
    }
    // Whether the world runs its shake now.
    bool shaking() const { return world->getNumberOfRunningActions() > 0; }
    // Frames until the world shakes, at most limit; how many ran.
    int framesUntilShake(int limit) {
        return framesUntil([this] { return shaking(); }, limit);
    }
    // A hit of that kind by the player's weapons (automatic: by a gunner or a blast).
    static int hit(NPC* npc, float damage, int kind = 0, bool automatic = false) {
        npc->hitKind = kind;
        return automatic ? npc->getHitsByAI(damage, -1) : npc->getHits(damage, 1);
    }
    // Each level read as a battle reads it, after removeArt: its last wave
    // loads the boss class's data from the package (no placeholder) and
    // makes a boss that passes the check; clearing the waves releases the
    // data. Nothing logged.
    void expectSampleLevels(const std::vector<SampleBossLevel>& levels, void (*removeArt)());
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
