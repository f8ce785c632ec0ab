#pragma once
// The battle scene, so far only the pointer to the running one and the two
// map hooks the smoke and factory-belt waves call, which keep what they
// were given. The scene's set-up, frame step and map grow here.

#include <array>
#include <vector>

namespace engine {
class Node;
}

class BattleScene {
public:
    static inline BattleScene* runningBattle = nullptr;
    // The battle's world layer (origin at the screen point (320, 480)); the
    // item effects and the fury beam are added to it.
    static inline engine::Node* _worldHolder = nullptr;

    // The fury skills' bridge gunners: a pair of automatic machine gunners,
    // a pair of super gunners. Counted until the gunners come.
    void addNormalSoldiers() { ++normalSoldierCalls; }
    void addSuperSoldiers() { ++superSoldierCalls; }
    int normalSoldierCalls = 0;
    int superSoldierCalls = 0;

    // Frame index, chance, life minimum and maximum, y minimum and maximum,
    // drift.
    void setSceneSmoke(int frame, int chance, int lifeMin, int lifeMax, int yMin, int yMax, int drift) {
        smokeCalls.push_back({frame, chance, lifeMin, lifeMax, yMin, yMax, drift});
    }
    // The speeds of the factory map's belts 0, 1 and 2.
    void createRunningFoot(const std::array<float, 3>& speeds) { beltCalls.push_back(speeds); }

    std::vector<std::array<int, 7>> smokeCalls;
    std::vector<std::array<float, 3>> beltCalls;
};
