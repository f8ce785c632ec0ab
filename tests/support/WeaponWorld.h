#pragma once
// The weapons' world art as frames of chosen sizes on one empty texture,
// for the weapon tests and the bullet benchmark: the machine gun's bullets,
// muzzle flashes and hit effects, the damage digits and the laser's two
// frames, under the names the weapons' preloads ask for.

#include <string>

#include "WalkerWorld.h"
#include "enemies/NPC.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "weapons/GUN.h"

namespace holdline_test {

// One frame of w x h under that name.
inline void addFrame(engine::Texture2D* texture, const std::string& name, float w, float h) {
    engine::SpriteFrame* f = engine::SpriteFrame::create(texture, engine::Rect(0, 0, w, h));
    f->setName(name);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(f, name);
}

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
    return world;
}

}  // namespace holdline_test
