#pragma once
// The art of the final boss, the item carrier and the train as frames of
// the sample package's sizes on the world texture (NPC::_textureBIG, made by
// addWalkerWorld), for the enemy tests and the enemy benchmark, under the
// names their three preloads ask for, and their enemy rows.

#include <string>

#include "WalkerWorld.h"
#include "enemies/NPC.h"

namespace holdline_test {

constexpr float kFinalBodyW = 393, kFinalBodyH = 216;
constexpr float kUfoW = 122, kUfoH = 84;

inline void addSpecialWorld() {
    engine::Texture2D* world = NPC::_textureBIG.get();
    addFrame(world, "shadow_size_0.png", 96, 40);
    addFrame(world, "boss_final_hp_bar_back.png", 160, 20);
    addFrame(world, "boss_final_hp_bar.png", 152, 12);
    addFrames(world, "boss_final_0_move_", 21, kFinalBodyW, kFinalBodyH);
    addFrames(world, "boss_final_0_attack_", 21, kFinalBodyW, kFinalBodyH);
    addFrames(world, "boss_final_0_defense_", 9, kFinalBodyW, kFinalBodyH);
    addFrames(world, "boss_final_0_die_", 57, kFinalBodyW, kFinalBodyH);
    addFrames(world, "boss_final_0_item_", 8, 50, 50);
    addFrames(world, "boss_final_0_shadow_", 8, 40, 20);
    addFrame(world, "boss_final_atk_flash.png", 160, 160);
    addFrame(world, "special_ufo_body.png", kUfoW, kUfoH);
    for (int k = 0; k < 4; ++k) {
        addFrame(world, "special_ufo_type_" + std::to_string(k) + ".png", kUfoW, kUfoH);
        addFrame(world, "special_ufo_type_" + std::to_string(k) + "_1.png", kUfoW, kUfoH);
    }
    addFrames(world, "special_ufo_foot_", 2, 24, 32);
    addFrame(world, "bg_city_train_head.png", 312, 146);
    addFrame(world, "bg_city_train_body.png", 220, 146);
    addFrame(world, "bg_city_train_end.png", 240, 146);
    addFrame(world, "bullet_b_smoke.png", 32, 32);
}

// The boss's row 41049 and its children's 51055, each worth id % 100 points.
inline void addSpecialRows() {
    addEnemyRows(41049, 1);
    addEnemyRows(51055, 1);
}

}  // namespace holdline_test

#include "enemies/BatmanItem.h"
#include "enemies/NpcBatMan.h"
#include "enemies/NpcItemUfo.h"
#include "enemies/NpcTrain.h"
#include "enemies/UfoSmoke.h"

namespace holdline_test {

// Lets the class-wide art of the three go (while a renderer still stands).
inline void dropSpecialArt() {
    NpcBatMan::_animMove.clear();
    NpcBatMan::_animAtk.clear();
    NpcBatMan::_animDefense.clear();
    NpcBatMan::_animDead.reset();
    for (auto* f : {&NpcBatMan::_frame_shadow, &NpcBatMan::_frame_circle, &NpcBatMan::_frame_hp_bar,
                    &NpcBatMan::_frame_hp_back, &NpcItemUfo::_body_frame, &NpcItemUfo::_shadow_frame,
                    &UfoSmoke::smokeFrame, &NpcTrain::_head_frame, &NpcTrain::_body_frame, &NpcTrain::_end_frame})
        f->reset();
    BatmanItem::_animObj.reset();
    BatmanItem::_animShadow.reset();
    BatmanItem::_animBoom.reset();
    for (auto& f : BatmanItem::_sfBlood) f.reset();
    for (auto& f : NpcItemUfo::_ball_frame) f.reset();
    for (auto& f : NpcItemUfo::_ball_mask) f.reset();
    NpcItemUfo::_fire_foot.reset();
}

}  // namespace holdline_test
