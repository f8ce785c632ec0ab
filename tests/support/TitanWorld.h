#pragma once
// The titan family's world art as frames of chosen sizes on the world
// texture (NPC::_textureBIG, made by addWalkerWorld), for the enemy tests
// and the enemy benchmark, under the names the four titan-family preloads
// ask for, and the family's enemy rows. The sizes are the sample package's:
// bodies as large as their hit boxes.

#include <string>

#include "data/EnemyInfo.h"
#include "enemies/NPC.h"
#include "WalkerWorld.h"

namespace holdline_test {

constexpr float kTitanShadowW = 96, kTitanShadowH = 40;
constexpr float kTitanW = 72, kTitanH = 118;
constexpr float kSlimW = 50, kSlimH = 92;  // copier and thrower bodies
constexpr float kShieldBodyW[2] = {50, 92}, kShieldBodyH[2] = {236, 180};

// Move, second-set and die frame counts of each look, as the preloads ask.
struct TitanLookFrames {
    int move, action, die;
};
constexpr TitanLookFrames kTitanFrames[5] = {{18, 0, 20}, {16, 0, 19}, {16, 0, 20}, {18, 0, 20}, {24, 0, 22}};
constexpr TitanLookFrames kShieldFrames[2] = {{24, 9, 25}, {32, 21, 49}};
constexpr TitanLookFrames kCopierFrames[2] = {{11, 24, 13}, {12, 28, 17}};
constexpr TitanLookFrames kThrowerFrames[4] = {{16, 18, 23}, {17, 27, 34}, {11, 24, 34}, {12, 12, 16}};
constexpr int kItemFrames[4] = {7, 8, 8, 6};

inline void addTitanWorld() {
    engine::Texture2D* world = NPC::_textureBIG.get();
    engine::SpriteFrame* shadow = engine::SpriteFrame::create(world, engine::Rect(0, 0, kTitanShadowW, kTitanShadowH));
    shadow->setName("shadow_size_0.png");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(shadow, "shadow_size_0.png");
    addFrames(world, "blood_size_0_", 2, 128, 80);
    for (int i = 0; i < 5; ++i) {
        const std::string stem = "boss_big_" + std::to_string(i);
        addFrames(world, stem + "_move_", kTitanFrames[i].move, kTitanW, kTitanH);
        addFrames(world, stem + "_die_", kTitanFrames[i].die, kTitanW, kTitanH);
    }
    for (int i = 0; i < 2; ++i) {
        const std::string stem = "boss_defense_" + std::to_string(i);
        addFrames(world, stem + "_move_", kShieldFrames[i].move, kShieldBodyW[i], kShieldBodyH[i]);
        addFrames(world, stem + "_defense_", kShieldFrames[i].action, kShieldBodyW[i], kShieldBodyH[i]);
        addFrames(world, stem + "_die_", kShieldFrames[i].die, kShieldBodyW[i], kShieldBodyH[i]);
        addFrames(world, stem + "_shield_", i == 0 ? 4 : 2, 96, 96);
    }
    addFrames(world, "boom_1_", 28, 96, 96);
    for (int i = 0; i < 2; ++i) {
        const std::string stem = "boss_shadow_" + std::to_string(i);
        addFrames(world, stem + "_move_", kCopierFrames[i].move, kSlimW, kSlimH);
        addFrames(world, stem + "_shadow_", kCopierFrames[i].action, kSlimW, kSlimH);
        addFrames(world, stem + "_die_", kCopierFrames[i].die, kSlimW, kSlimH);
    }
    for (int i = 0; i < 4; ++i) {
        const std::string stem = "boss_attack_" + std::to_string(i);
        addFrames(world, stem + "_move_", kThrowerFrames[i].move, kSlimW, kSlimH);
        addFrames(world, stem + "_attack_", kThrowerFrames[i].action, kSlimW, kSlimH);
        addFrames(world, stem + "_die_", kThrowerFrames[i].die, kSlimW, kSlimH);
        addFrames(world, stem + "_item_", kItemFrames[i], 50, 50);
        addFrames(world, stem + "_shadow_", kItemFrames[i], 40, 20);
    }
    addFrames(world, "item_die_", 15, 96, 96);
}

// The family's rows added to the enemy table: titans 41030 to 41034,
// throwers 41041 to 41044, shield bearers 41045 and 41046, copiers 41047
// and 41048, items 51051 to 51054; each worth id % 100 points, so a score
// shows which row a kill used.
inline void addTitanRows() {
    addEnemyRows(41030, 5);
    addEnemyRows(41041, 8);
    addEnemyRows(51051, 4);
}

}  // namespace holdline_test
