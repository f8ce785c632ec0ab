/*
 * Extends the enemy field with the other walker families. SetUp lets the base build its world
 * first, since that step empties the frame cache, then adds frames and rows, and loads the styles
 * after both. The civilian list is reset on the way in and again on the way out.
 */
#include "FamilyFixture.h"

#include "data/EnemyInfo.h"
#include "engine/SpriteFrameCache.h"
#include "support/WalkerWorld.h"

namespace enemy_test {

namespace {

// Each frame starts at the same corner of the shared texture, so only its name and size tell it
// apart. NPC::_textureBIG must already be set.
void addFrame(const std::string& name, float w, float h) {
    engine::SpriteFrame* f = engine::SpriteFrame::create(NPC::_textureBIG.get(), engine::Rect(0, 0, w, h));
    f->setName(name);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(f, name);
}

void addFamilyFrames() {
    addFrame("shadow_size_3.png", kRunnerShadowW, kRunnerShadowH);
    for (int i = 0; i < 6; ++i) addFrame("quick_" + std::to_string(i) + "_0.png", kBodyW, kBodyH);
    addFrame("shadow_size_1.png", kBigShadowW, kBigShadowH);
    for (int k = 0; k < 3; ++k) addFrame("blood_size_1_" + std::to_string(k) + ".png", 96, 60);
    for (int k = 0; k < 16; ++k) addFrame("dead_size_0_" + std::to_string(k) + ".png", 96, 96);
    // Frame counts differ by style: the first has big_0_0 to big_0_15, the last big_4_0 to
    // big_4_23.
    const int walkFrames[] = {16, 18, 18, 24, 24};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < walkFrames[i]; ++k)
            addFrame("big_" + std::to_string(i) + "_" + std::to_string(k) + ".png", kBigW, kBigH);
    addFrame("monster_common_hp_back.png", kBarBackW, kBarBackH);
    addFrame("monster_common_hp_bar.png", 56, 6);
    for (int i = 0; i < 5; ++i) addFrame("civilian_" + std::to_string(i) + "_0.png", kBodyW, kBodyH);
    for (int k = 0; k < 10; ++k) addFrame("pop_civilian_" + std::to_string(k) + ".png", 72, 48);
    addFrame("battle_ui_warning_kill.png", 160, 48);
    for (int i = 0; i < 5; ++i) addFrame("boss_group_" + std::to_string(i) + "_0.png", kCommanderW, kCommanderH);
}

void addFamilyRows() {
    // Points follow from the id: 21020 gives 20, 41035 gives 35.
    holdline_test::addEnemyRows(21020, 5);
    holdline_test::addEnemyRows(31025, 6);
    holdline_test::addEnemyRows(41035, 5);
    holdline_test::addEnemyRows(61056, 5);
}

}  // namespace

void FamilyFixture::preloadFamily() {
    NpcCivilian::preloadStyles();
    NpcRunner::preloadStyles();
    NpcTaller::preloadStyles();
    NpcCommander::preloadStyles();
    NpcSoldier::preloadStyles();
}

void FamilyFixture::SetUp() {
    EnemyFixture::SetUp();
    addFamilyFrames();
    addFamilyRows();
    preloadFamily();
    NpcCivilian::resetList();
}

void FamilyFixture::TearDown() {
    EnemyFixture::TearDown();
    // Reset after the base has cleared the stage, so the next test starts with a fresh list.
    NpcCivilian::resetList();
}

}  // namespace enemy_test
