#pragma once
// A fleeing civilian among the zombies: a walker that the automatic gunners
// leave alone (isFriendly) while the player's weapons, rockets, the fury
// laser and the train still hit it. Below y 150 it is safe: it leaves the
// registry, and the battle's enemy counter drops then; it walks on and at
// the defence line it earns its points, then takes its damage like every
// walker. A civilian that the player kills gives its damage back to the
// player (the levels give civilians a negative damage, so the kill costs
// hit points) and shows the kill warning. The rescue flyer can claim one
// (it stops where it stands and cannot be hit), lift it, carry it off and
// deliver it, which counts like an arrival without the points.
//
// allCivilians holds the registered civilians, under NPC::npcMutex like
// NPC::LivingNPCs: a civilian enters and leaves both lists together, and
// its destructor takes it out of allCivilians too, so no list keeps a
// civilian that is gone. Main thread only, apart from the hit tests.

#include <memory>
#include <vector>

#include "enemies/NpcWalker.h"

class NpcCivilian : public NpcWalker {
public:
    // The five civilian looks, rebuilt by each preloadStyles.
    static std::vector<std::shared_ptr<const WalkerStyle>>& allStyles;
    // The civilians still registered, in registration order; guarded by
    // NPC::npcMutex like NPC::LivingNPCs.
    static std::vector<NpcCivilian*>& allCivilians;
    static std::vector<engine::RefPtr<engine::SpriteFrame>>& _civilian_pops;
    static engine::RefPtr<engine::SpriteFrame>& _warning_frame;

    // Style index, hit points, damage, speed (px/s). Null with a log line
    // when the style is not one of the five loaded.
    static NpcCivilian* create(int style, float hp, float damage, float speed);
    // Once per battle load, after NpcWalker::preloadStyles, whose death
    // animation it takes from the animation cache.
    static void preloadStyles();
    // Empties allCivilians (battle activation, restart, next level, quit).
    static void resetList();
    static bool haveLivingNpc();
    // Claims a random registered civilian for the rescue flyer: it stops,
    // leaves the registry and counts as gone from the enemies to come. None
    // when there is no civilian.
    static NpcCivilian* saveAnCivilian();

    // The flyer is above the claimed civilian: it hangs under that node from
    // now on, its body lifted and spinning, drawn in front of every enemy.
    void FlowUp(engine::Node* flyer);
    // The flyer has carried it off: the player loses its damage and the
    // civilian goes. No points.
    void getSaved();

    void removeFromLivingNpc() override;
    void pushInStep() override;
    void showPop() override;
    void goDeath() override;
    bool isFriendly() override { return true; }
    bool init(int style, float hp, float damage, float speed) override;
    void touchTarget() override;
    void walkStep(float dt) override;

    // The carried state's step.
    void savingStep(float dt);

    engine::RefPtr<engine::Node> beamNode;  // the flyer it hangs under, once lifted

protected:
    NpcCivilian() = default;
    ~NpcCivilian() override;
    const std::vector<std::shared_ptr<const WalkerStyle>>& styleList() const override { return allStyles; }
    const char* familyName() const override { return "civilian"; }

private:
    void leaveCivilianList();
};
