#pragma once
// A soldier of a commander's ring. It keeps a fixed offset in its ring, an
// invisible node on the commander that turns, so it walks down with its
// commander while its ring turns; it never moves by itself and never
// arrives. It rises out of the ground when made, can be shot one by one
// (a kill under the id of the walker look it wears) and does not count
// towards the battle's enemies. When its commander dies or arrives it is
// forced to die with it: the full death show and its coin, but no kill
// record and no score.
//
// squad is the commander's list of living soldiers; the soldier leaves it
// at its death, and at its destruction should it go some other way. A
// commander that goes first unlinks its remaining soldiers.

#include <memory>
#include <vector>

#include "enemies/NpcWalker.h"

class NpcSoldier : public NpcWalker {
public:
    // Five looks shared with the walker's styles 16, 15, 2, 5 and 4.
    static std::vector<std::shared_ptr<const WalkerStyle>>& allStyles;

    // Style index, hit points, and a speed that soldiers do not use. Null
    // with a log line when the style is not one of the five loaded.
    static NpcSoldier* create(int style, float hp, float speed);
    // Once per battle load, after NpcWalker::preloadStyles.
    static void preloadStyles();

    bool setIndex(int style, float hp, float speed);
    void setCommander(engine::Node* ring, const engine::Vec2& offset, std::vector<NpcSoldier*>* squadList);
    // Out of the registry without a kill, then the death.
    void forceDeath();
    void goDeath() override;

    // Follows the ring, then bubbles and sway.
    void soldierStep(float dt);

    engine::RefPtr<engine::Node> ringNode;
    engine::Vec2 ringOffset;
    std::vector<NpcSoldier*>* squad = nullptr;

protected:
    NpcSoldier() = default;
    ~NpcSoldier() override;
    const std::vector<std::shared_ptr<const WalkerStyle>>& styleList() const override { return allStyles; }
    const char* familyName() const override { return "soldier"; }

private:
    void leaveSquad();
};
