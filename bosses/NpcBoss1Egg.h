#pragma once
// Boss 1's egg: it lies where it was laid and grows from half size to full
// over its hatch time, then breaks and lets out a hatchling: a walker
// (style 20, the egg's hit points and speed) from a kind-0 egg, a runner
// (style 5, half the hit points, twice the speed) from a kind-1 egg. A shot
// egg breaks without hatching. Either way the break plays the small death
// sound, drops one coin and leaves a stain, and the egg goes 1.1 s later.
// Neither eggs nor hatchlings count as enemies of the wave.

#include <array>
#include <functional>
#include <vector>

#include "enemies/NPC.h"
#include "engine/SkeletonNode.h"

class NpcBoss1Egg : public NPC {
public:
    enum Kind { Walker = 0, Runner = 1 };

    // Hit points, damage, speed handed to the hatchling (px/s), kind (0 or
    // 1), hatch time (s). Null when the kind is neither or the enemy cannot
    // be made.
    static NpcBoss1Egg* create(float hp, float damage, float speed, int kind, float hatchTime);
    // Loads once: the stain frames and both kinds' skeletons.
    static void preloadStyles();
    // Gives back both kinds' skeleton references; eggs on the field keep theirs.
    static void removeStyles();
    // The stain a broken egg (or a shot brood child) leaves where the enemy
    // stands: one of the three frames at random, in the enemy's blood
    // colour, flipped at random either way, on its parent at z -1. It fades
    // in over 0.4 s, stays 0.7 s, calls soaked (may be empty), fades out
    // over 4 s and goes. False, and nothing made, off a parent.
    static bool bloodSplat(NPC& npc, const std::vector<engine::RefPtr<engine::SpriteFrame>>& frames,
                           const std::function<void()>& soaked);

    static std::vector<engine::RefPtr<engine::SpriteFrame>> _sfBlood;
    static std::array<engine::SkeletonAtlas*, 2> _atlas;
    static std::array<engine::SkeletonAttachmentLoader*, 2> _attachmentLoader;
    static std::array<engine::SkeletonData*, 2> _skeletonData;
    static std::array<engine::SkeletonStateData*, 2> _stateData;

    using NPC::init;
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    void goDeath() override;
    void activeMotion() override {}
    void deactiveMotion() override;
    virtual bool init(float hp, float damage, float speed, int kind, float hatchTime);

    void bornStep(float dt);
    void boomOut();
    void whiteBack(float dt);

    engine::SkeletonNode* skeleton = nullptr;  // a child; null only when its data failed to load
    float moveSpeed = 0;
    int eggKind = Walker;
    float stateTimer = 0;  // s since laying
    float hatchTime = 0;   // s
    float maxHp = 0;

protected:
    NpcBoss1Egg() = default;
    void hatch();
};
