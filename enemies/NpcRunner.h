#pragma once
// The runner of the quick waves: a walker that sways twice as fast once its
// first swing is done (80 degrees per second, the first swing at the
// walker's 40), talks every 3 to 20 s from 72 px up, dies with the small
// death sound and drops one coin. It has no health bar; its hit box, hurt
// flash, push-back, arrival and death show are the walker's.

#include <memory>
#include <vector>

#include "enemies/NpcWalker.h"

class NpcRunner : public NpcWalker {
public:
    // The six runner looks, rebuilt by each preloadStyles.
    static std::vector<std::shared_ptr<const WalkerStyle>>& allStyles;

    // Style index, hit points, damage, speed (px/s). Null with a log line
    // when the style is not one of the six loaded.
    static NpcRunner* create(int style, float hp, float damage, float speed);
    // Once per battle load, after NpcWalker::preloadStyles, whose death
    // animation it takes from the animation cache.
    static void preloadStyles();

    bool init(int style, float hp, float damage, float speed) override;
    void walkStep(float dt) override;

protected:
    NpcRunner() = default;
    const std::vector<std::shared_ptr<const WalkerStyle>>& styleList() const override { return allStyles; }
    const char* familyName() const override { return "runner"; }
};
