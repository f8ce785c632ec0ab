#pragma once
// The enemy field of FamilyFixture with the titan family loaded: its frames
// at the sample package's sizes (support/TitanWorld.h), its enemy rows and
// the four titan-family preloads in the battle's order.

#include <string>

#include "FamilyFixture.h"
#include "enemies/NpcDefenser.h"
#include "enemies/NpcStander.h"
#include "enemies/NpcThrower.h"
#include "enemies/NpcTitan.h"
#include "enemies/StandSider.h"
#include "enemies/ThrowerItem.h"

namespace enemy_test {

class TitanFixture : public FamilyFixture {
protected:
    void SetUp() override;

    static void preloadTitans();

    NpcTitan* titan(float x, float y, int style = 0, float hp = 100, float damage = 40, float speed = 0) {
        return place(NpcTitan::create(style, hp, damage, speed), x, y);
    }
    struct Shield {
        int line = 600;
        int walkMin = 1000, walkMax = 1000;  // ms
        int holdMin = 500, holdMax = 500;    // ms
    };
    NpcDefenser* defenser(float x, float y, int style, float speed, const Shield& s, float hp = 100,
                          float damage = 40) {
        return place(NpcDefenser::create(style, hp, damage, speed, s.line, s.walkMin, s.walkMax, s.holdMin, s.holdMax),
                     x, y);
    }
    // With its bar on the world.
    NpcStander* copier(float x, float y, int copies, float speed = 0, int line = 900, float walkMin = 2000,
                       float walkMax = 2000, float hp = 600, int style = 0, float damage = 40) {
        NpcStander* c = place(NpcStander::create(style, hp, speed, damage, line, walkMin, walkMax, copies), x, y);
        if (c) c->viewHP(world);
        return c;
    }
    struct Throw {
        int strafeMin = 1000, strafeMax = 1000;  // ms
        float itemHp = 20, itemSpeed = 100;
    };
    NpcThrower* thrower(float x, float y, int style, float speed, const Throw& t, float hp = 100, float damage = 7) {
        return place(NpcThrower::create(style, hp, damage, speed, 0, t.strafeMin, t.strafeMax, t.itemHp, t.itemSpeed),
                     x, y);
    }

    // The world's sprites at z -1: the stains.
    std::vector<engine::Sprite*> stains() const;
    BattleRunningData& run = BattleRunningData::data;
};

}  // namespace enemy_test
