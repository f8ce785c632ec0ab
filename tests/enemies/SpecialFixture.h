#pragma once
// The enemy field of FamilyFixture with the final boss, the item carrier and
// the train loaded: their frames at the sample package's sizes
// (support/SpecialWorld.h), their enemy rows and their three preloads.

#include <array>
#include <string>

#include "FamilyFixture.h"
#include "enemies/BatmanItem.h"
#include "enemies/NpcBatMan.h"
#include "enemies/NpcItemUfo.h"
#include "enemies/NpcTrain.h"
#include "enemies/UfoSmoke.h"

namespace enemy_test {

class SpecialFixture : public FamilyFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    static void preloadSpecials();

    struct Boss {
        NpcBatMan::Pair actionTime{100000, 100000};  // ms: moves last long
        NpcBatMan::Pair holdTime{500, 500};
        NpcBatMan::Pair attackDefence{0, 0};
        int childNumber = 4;
        float childHp = 20, childSpeed = 100;
        float hp = 1000, speed = 0, damage = 9;
    };
    NpcBatMan* batman(float x, float y) { return batman(x, y, Boss{}); }
    NpcBatMan* batman(float x, float y, const Boss& b) {
        return place(NpcBatMan::create(b.hp, b.speed, b.damage, &b.actionTime, &b.holdTime, &b.attackDefence,
                                       b.childNumber, b.childHp, b.childSpeed),
                     x, y);
    }
    BatmanItem* child(float x, float y, float speed = 100, float hp = 20, float damage = 9) {
        return place(BatmanItem::create(hp, damage, speed), x, y);
    }
    NpcItemUfo* ufo(float x, float y, float stay = 100, float speed = 60, float switchTime = 100,
                    std::array<int, 3> t = {25, 50, 75}) {
        return place(NpcItemUfo::create(stay, speed, switchTime, t[0], t[1], t[2]), x, y);
    }
    NpcTrain* train(int cars = 0, float speed = 0, float damage = 10, int lane = 600) {
        return place(NpcTrain::create(speed, cars, damage, lane), 320, 1140);
    }
    // The train started (as 1 s after creation) and standing at x.
    NpcTrain* runningTrain(float x, int cars = 0, float speed = 0, float damage = 10, int lane = 600);
    // A carrier landed and wandering at (x, y), its ball shootable.
    NpcItemUfo* landedUfo(float x, float y, float stay = 100);

    // The kinds collected, in order.
    std::vector<int> granted;
};

}  // namespace enemy_test
