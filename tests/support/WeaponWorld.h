#pragma once
// The weapons' world art as frames of chosen sizes on one empty texture,
// for the weapon tests and the benchmarks: the guns' bullets, muzzle
// flashes and hit effects, the rockets' flight, mark, smoke and blasts, the
// damage digits and the laser's two frames, under the names the weapons'
// preloads ask for.

#include <string>

#include "WalkerWorld.h"
#include "enemies/NPC.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "weapons/GUN.h"

namespace holdline_test {

// The world texture (also GUN::bulletTexture and NPC::_textureBIG) with the
// weapons' frames; digits are digitW or critDigitW wide. The caller may add
// frames of its own to the texture it returns.
inline engine::Texture2D* addWeaponWorld(float digitW, float critDigitW) {
    engine::Texture2D* world = engine::Texture2D::createEmpty(256, 256, engine::PixelFormat::RGBA8888, "world");
    GUN::bulletTexture = world;
    NPC::_textureBIG = world;
    for (int i = 0; i <= 8; ++i) addFrames(world, "bullet_m_" + std::to_string(i) + "_", 1, 8, 24);
    for (int i = 0; i <= 4; ++i) addFrames(world, "fire_m_" + std::to_string(i) + "_", 4, 24, 40);
    const int hitFrames[] = {5, 7, 6, 15, 15};
    for (int h = 0; h < 5; ++h) addFrames(world, "hit_" + std::to_string(h) + "_", hitFrames[h], 40, 40);
    addFrames(world, "battle_score_", 10, digitW, 24);
    addFrames(world, "battle_score_crit_", 10, critDigitW, 32);
    addFrame(world, "battle_object_crazy_light_001.png", 48, 128);
    addFrame(world, "battle_object_crazy_light_002.png", 48, 128);
    for (int i = 0; i <= 8; ++i) {
        addFrames(world, "bullet_s_" + std::to_string(i) + "_", 1, 12, 12);
        addFrames(world, "bullet_r_" + std::to_string(i) + "_", 1, 6, 80);
        addFrames(world, "bullet_b_" + std::to_string(i) + "_", 2, 16, 40);
    }
    for (int i = 0; i <= 4; ++i) {
        addFrames(world, "fire_s_" + std::to_string(i) + "_", 11, 32, 40);
        addFrames(world, "fire_r_" + std::to_string(i) + "_", 4, 24, 48);
        addFrames(world, "fire_b_" + std::to_string(i) + "_", 8, 32, 48);
    }
    addFrames(world, "bullet_r_npc_", 2, 6, 80);
    addFrames(world, "bullet_b_ai_", 2, 16, 40);
    addFrame(world, "target_bazuka_red_mark.png", 40, 40);
    addFrame(world, "bullet_b_smoke.png", 32, 32);
    addFrames(world, "boom_1_", 28, 128, 128);
    addFrames(world, "boom_0_", 29, 128, 128);
    for (int i = 1; i <= 14; ++i) addFrame(world, std::string("boss_fj_boom") + (i < 10 ? "0" : "") + std::to_string(i) + ".png", 128, 128);
    addFrame(world, "game_play_npc.png", 40, 56);
    addFrame(world, "game_play_npc_1.png", 40, 56);
    addFrame(world, "game_play_npc_gun.png", 48, 96);
    addFrame(world, "game_play_npc_gun_1.png", 48, 96);
    addFrame(world, "bullet_m_ai.png", 8, 24);
    addFrame(world, "item_effect_air.png", 160, 200);
    addFrame(world, "item_effect_ufo.png", 120, 64);
    addFrame(world, "item_effect_ufo_light.png", 100, 200);
    return world;
}

}  // namespace holdline_test
