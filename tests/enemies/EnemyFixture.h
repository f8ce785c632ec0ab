#pragma once
// A battle field for enemy tests: a fresh engine in stepped mode, the world
// art as frames of chosen sizes on one texture, the walkers' enemy rows, the
// walker styles loaded, fresh running data (100 of 100 hit points), empty
// kill lists and registry, and a world node on stage.
//
// frame(dt) is one battle frame (support/BattleFrameFixture.h).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/NPC.h"
#include "enemies/NpcWalker.h"
#include "engine/Node.h"
#include "support/BattleFrameFixture.h"
#include "support/LogCapture.h"

namespace enemy_test {

// Sizes of the frames the fixture registers.
constexpr float kBodyW = 36, kBodyH = 64;
constexpr float kShadowW = 48, kShadowH = 24;

class EnemyFixture : public holdline_test::BattleFrameFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A walker of that style at (x, y) on the world, already published.
    NpcWalker* walker(float x, float y, int style = 0, float hp = 100, float damage = 5, float speed = 0);
    // Children of the world showing that frame.
    size_t shown(const std::string& frameName) const;

    engine::Node* world = nullptr;
    holdline_test::LogCapture log;
};

}  // namespace enemy_test
