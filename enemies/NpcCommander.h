#pragma once
// The commander of a group wave: a zombie leader with a health bar and up
// to two rings of soldiers. A ring is an invisible node on the commander,
// centred under its shadow; the outer ring turns clockwise and the inner
// one counter-clockwise, 8 degrees a second each, and every soldier keeps
// its offset in its ring. The soldiers are made 0.1 s after the commander,
// from one of ten formations (five styles, two rings). The commander walks
// down like a walker, without push-back; when it dies or arrives (below
// y -100, costing the player its own damage only) every remaining soldier
// dies with it, and a commander that goes before its soldiers exist never
// makes them. It drops twenty coins.

#include <memory>
#include <utility>
#include <vector>

#include "enemies/NpcSoldier.h"
#include "enemies/NpcWalker.h"

class NpcCommander : public NpcWalker {
public:
    static std::vector<std::shared_ptr<const WalkerStyle>>& allStyles;
    static std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>& _hp_frames;
    // The formations by style: offsets from the ring's centre, in the order
    // the soldiers are made. allGroups_0 is the outer ring.
    static std::vector<std::vector<engine::Vec2>>& allGroups_0;
    static std::vector<std::vector<engine::Vec2>>& allGroups_1;

    // Style, outer ring on, inner ring on, speed (px/s), hit points, damage,
    // each soldier's hit points and a speed the soldiers do not use. Null
    // with a log line when the style is not one of the five loaded.
    static NpcCommander* create(int style, bool ring0, bool ring1, float speed, float hp, float damage,
                                float soldierHp, float soldierSpeed);
    // Once per battle load, after NpcWalker::preloadStyles: the looks and the
    // ten formations.
    static void preloadStyles();

    bool setIndex(int style, bool ring0, bool ring1, float speed, float hp, float damage, float soldierHp,
                  float soldierSpeed);
    void goDeath() override;

    // The walking state's step: turns the rings, walks.
    void motionStep(float dt);
    // Makes the soldiers of both rings; scheduled once at creation.
    void setSoldiers(float dt);

    bool ring0On = false;
    engine::Node* ring0Node = nullptr;  // a child of the commander
    bool ring1On = false;
    engine::Node* ring1Node = nullptr;
    std::vector<NpcSoldier*> soldiers;  // the living soldiers, in creation order
    int styleIndex = 0;
    float soldierHp = 0;
    float soldierSpeed = 0;

protected:
    NpcCommander() = default;
    ~NpcCommander() override;
    const std::vector<std::shared_ptr<const WalkerStyle>>& styleList() const override { return allStyles; }
    const char* familyName() const override { return "commander"; }

private:
    engine::Node* makeRing();
    // Every remaining soldier dies, without a kill; no soldier is made after.
    void killSoldiers();
};
