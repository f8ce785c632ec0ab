#pragma once
// The walker's world art as frames of chosen sizes on one empty texture,
// for the enemy tests and the enemy benchmark: the coins, the speech
// bubbles, the stains, the death, the 21 bodies and the shadow, under the
// names the walker's preload asks for.

#include <string>

#include "data/EnemyInfo.h"
#include "enemies/NPC.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"

namespace holdline_test {

// One frame of w x h under that name.
inline void addFrame(engine::Texture2D* texture, const std::string& name, float w, float h) {
    engine::SpriteFrame* f = engine::SpriteFrame::create(texture, engine::Rect(0, 0, w, h));
    f->setName(name);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(f, name);
}

// Frames "<stem><k>.png" for k below count, each w x h.
inline void addFrames(engine::Texture2D* texture, const std::string& stem, int count, float w, float h) {
    for (int k = 0; k < count; ++k) addFrame(texture, stem + std::to_string(k) + ".png", w, h);
}

// The world texture (also NPC::_textureBIG) with the walker's frames.
inline void addWalkerWorld(float bodyW, float bodyH, float shadowW, float shadowH) {
    engine::Texture2D* world = engine::Texture2D::createEmpty(256, 256, engine::PixelFormat::RGBA8888, "world");
    NPC::_textureBIG = world;
    addFrames(world, "battle_object_coin_", 10, 24, 24);
    addFrames(world, "pop_monster_", 10, 72, 48);
    addFrames(world, "blood_size_2_", 3, 64, 40);
    addFrames(world, "dead_size_1_", 16, 64, 64);
    for (int i = 0; i < 21; ++i) addFrames(world, "normal_" + std::to_string(i) + "_", 1, bodyW, bodyH);
    engine::SpriteFrame* shadow = engine::SpriteFrame::create(world, engine::Rect(0, 0, shadowW, shadowH));
    shadow->setName("shadow_size_2.png");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(shadow, "shadow_size_2.png");
}

// The enemy table as the walker's 21 looks alone (ids 11000 to 11020), look
// i worth basePoint + pointPerLook * i points.
inline void setWalkerRows(int basePoint = 0, int pointPerLook = 0) {
    EnemyInfo::infoList.clear();
    EnemyInfo::searchMap.clear();
    for (int i = 0; i < 21; ++i) {
        EnemyInfo row;
        row.id = 11000 + i;
        row.point = basePoint + pointPerLook * i;
        EnemyInfo::searchMap[row.id] = static_cast<int>(EnemyInfo::infoList.size());
        EnemyInfo::infoList.push_back(row);
    }
}

// Rows first .. first + count - 1 added to the enemy table, each worth its
// id % 100 points.
inline void addEnemyRows(int first, int count) {
    for (int i = 0; i < count; ++i) {
        EnemyInfo row;
        row.id = first + i;
        row.point = row.id % 100;
        EnemyInfo::searchMap[row.id] = static_cast<int>(EnemyInfo::infoList.size());
        EnemyInfo::infoList.push_back(row);
    }
}

}  // namespace holdline_test
