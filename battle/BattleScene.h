#pragma once
// The campaign battle layer. So far the scene factory, the pointer to the
// running battle, its world layer and the hooks the smoke and factory-belt
// waves and the fury skills call, which keep or count what they were
// given. The layer takes its set-up from the profile's battle set-up; its
// set-up, frame step and map grow here. Main thread only.

#include <array>
#include <functional>
#include <vector>

#include "engine/Layer.h"
#include "engine/Scene.h"

class BattleScene : public engine::Layer {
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

    // A new scene holding one new campaign battle layer; null when either
    // cannot be made.
    static engine::Scene* createScene();
    static BattleScene* create();

    BattleScene() = default;
    ~BattleScene() override = default;

    // Frame index, chance, life minimum and maximum, y minimum and maximum,
    // drift.
    void setSceneSmoke(int frame, int chance, int lifeMin, int lifeMax, int yMin, int yMax, int drift) {
        smokeCalls.push_back({frame, chance, lifeMin, lifeMax, yMin, yMax, drift});
    }
    // The speeds of the factory map's belts 0, 1 and 2.
    void createRunningFoot(const std::array<float, 3>& speeds) { beltCalls.push_back(speeds); }

    // What runs once the menu scene has replaced the battle; the result
    // panels replace it before they quit (a menu page to open).
    std::function<void()> afterQuitAction = [] {};

    std::vector<std::array<int, 7>> smokeCalls;
    std::vector<std::array<float, 3>> beltCalls;

protected:
    // A new scene holding `layer`, or null (the layer is then dropped).
    static engine::Scene* sceneWith(engine::Layer* layer);
};
