/*
 * Adds bosses 2, 3, 4 and 12 to the base boss field. The base SetUp must come first, since it
 * makes the enemy table, the strict cache and the world used here; TearDown lets go of the world
 * before the base leaves the stage, then releases the static art.
 */
#include "CentreBossFixture.h"

#include "data/EnemyInfo.h"
#include "weapons/Rocket.h"

namespace boss_test {

// Releases first, so a repeated call loads the art afresh.
void CentreBossFixture::preloadCentreBosses() {
    removeCentreBosses();
    NpcBoss2::preloadStyles();
    NpcBoss3::preloadStyles();
    NpcBoss4::preloadStyles();
    NpcBoss12::preloadStyles();
}

void CentreBossFixture::removeCentreBosses() {
    NpcBoss2::removeStyles();
    NpcBoss3::removeStyles();
    NpcBoss4::removeStyles();
    NpcBoss12::removeStyles();
}

void CentreBossFixture::SetUp() {
    BossFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    addEnemyRow(92020, kBoss2Point);
    addEnemyRow(92030, kBoss3Point);
    addEnemyRow(92120, kBoss12Point);
    preloadCentreBosses();
    for (const std::string& line : log.lines) ADD_FAILURE() << "loading the package: " << line;
    log.clear();
    Rocket::_worldNode = engine::NodeHandle<engine::Node>(world);
}

void CentreBossFixture::TearDown() {
    Rocket::_worldNode = engine::NodeHandle<engine::Node>();
    BossFixture::TearDown();
    removeCentreBosses();
    NpcBoss2::_frame_hp_back.reset();
    NpcBoss2::_frame_hp_bar.reset();
    NpcBoss3::_frame_hp_back.reset();
    NpcBoss3::_frame_hp_bar.reset();
    NpcBoss4::_frame_hp_back.reset();
    NpcBoss4::_frame_hp_bar.reset();
    NpcBoss12::_frame_hp_back.reset();
    NpcBoss12::_frame_hp_bar.reset();
    NpcBoss12::_frame_ground.reset();
    NpcBoss2Child::_light_frame.reset();
    NpcBoss3ChildStone::_light_frame.reset();
    NpcBoss12Child::_light_frame.reset();
}

// Reads the name before each frame, so the state after the last frame is not recorded. Readings a,
// a, b, a give a, b, a: only neighbouring repeats merge, and n of 0 gives an empty list.
std::vector<std::string> CentreBossFixture::playedOver(engine::SkeletonNode* skeleton, int n) {
    std::vector<std::string> played;
    for (int i = 0; i < n; ++i) {
        const std::string now = skeleton->getCurrentAnimation(0);
        if (played.empty() || played.back() != now) played.push_back(now);
        frame();
    }
    return played;
}

}  // namespace boss_test
