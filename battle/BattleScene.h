#pragma once
// The battle scene, so far only the pointer to the running one and the two
// map hooks the smoke and factory-belt waves call, which keep what they
// were given. The scene's set-up, frame step and map grow here.

#include <array>
#include <vector>

class BattleScene {
public:
    static inline BattleScene* runningBattle = nullptr;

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
