#pragma once
// The big walker of the big waves: a large zombie that plays a walk cycle
// frame by frame (a new frame on each step that brings more than 0.032 s),
// carries a health bar, is hit in a box 56 px wide and 80 px tall on its
// position, never moves back when hurt, dies with the big death sound and
// its own death animation "zombie_dead_size_0" (which the titans take from
// the animation cache) and drops three coins. Walking, arrival and the
// death show are the walker's.

#include <memory>
#include <utility>
#include <vector>

#include "enemies/NpcWalker.h"

class NpcTaller : public NpcWalker {
public:
    // The five big-walker looks, rebuilt by each preloadStyles.
    static std::vector<std::shared_ptr<const WalkerStyle>>& allStyles;
    // Background and bar of the health bars.
    static std::pair<engine::RefPtr<engine::SpriteFrame>, engine::RefPtr<engine::SpriteFrame>>& _hp_frames;

    // Style index, hit points, damage, speed (px/s). Null with a log line
    // when the style is not one of the five loaded.
    static NpcTaller* create(int style, float hp, float damage, float speed);
    // Once per battle load, after NpcWalker::preloadStyles and before the
    // titans' preloads.
    static void preloadStyles();

    bool checkBullethit(const engine::Vec2& point) override;
    bool init(int style, float hp, float damage, float speed) override;
    void walkStep(float dt) override;
    // The bar goes when the death show starts.
    void deadStep(float dt) override;

protected:
    NpcTaller() = default;
    const std::vector<std::shared_ptr<const WalkerStyle>>& styleList() const override { return allStyles; }
    const char* familyName() const override { return "big walker"; }
};
