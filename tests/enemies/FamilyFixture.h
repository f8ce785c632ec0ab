#pragma once
// The enemy field of EnemyFixture with the rest of the walker family loaded:
// the runner, big walker, civilian, commander and soldier frames at chosen
// sizes, their enemy rows (each id's point is id % 100, so scores show which
// row a kill used) and the five preloads in the battle's order.

#include <string>

#include "EnemyFixture.h"
#include "enemies/NpcCivilian.h"
#include "enemies/NpcCommander.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcSoldier.h"
#include "enemies/NpcTaller.h"

namespace enemy_test {

constexpr float kRunnerShadowW = 40, kRunnerShadowH = 20;
constexpr float kBigShadowW = 72, kBigShadowH = 32;
constexpr float kBigW = 56, kBigH = 80;
constexpr float kBarBackW = 60, kBarBackH = 10;
constexpr float kCommanderW = 48, kCommanderH = 72;

class FamilyFixture : public EnemyFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Made by its class's create, at (x, y) on the world, already published.
    template <class T>
    T* place(T* npc, float x, float y) {
        if (!npc) return nullptr;
        npc->setPosition(x, y);
        world->addChild(npc, NPC::depthOrder(y));
        NPC::publishHitViews();
        return npc;
    }
    NpcRunner* runner(float x, float y, int style = 0, float hp = 100, float damage = 5, float speed = 0) {
        return place(NpcRunner::create(style, hp, damage, speed), x, y);
    }
    NpcTaller* big(float x, float y, int style = 0, float hp = 100, float damage = 5, float speed = 0) {
        return place(NpcTaller::create(style, hp, damage, speed), x, y);
    }
    NpcCivilian* civilian(float x, float y, int style = 0, float hp = 50, float damage = -10, float speed = 0) {
        return place(NpcCivilian::create(style, hp, damage, speed), x, y);
    }
    NpcCommander* commander(float x, float y, int style, bool ring0, bool ring1, float hp = 1000,
                            float damage = 30, float speed = 0, float soldierHp = 20) {
        return place(NpcCommander::create(style, ring0, ring1, speed, hp, damage, soldierHp, 0), x, y);
    }
    // Children of the world of that class.
    template <class T>
    size_t count() const {
        size_t n = 0;
        for (engine::Node* child : world->getChildren()) n += dynamic_cast<T*>(child) != nullptr;
        return n;
    }
    // The name of the frame the sprite shows; empty for none.
    static std::string frameOf(engine::Sprite* s) {
        return s && s->getSpriteFrame() ? s->getSpriteFrame()->getName() : "";
    }
    // Loads the five families again (after a cache change).
    static void preloadFamily();
};

}  // namespace enemy_test
