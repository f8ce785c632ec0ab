#pragma once
// Battle art whose frames are numbered: "stem" + i + ".png". Main thread
// only (the sprite-frame cache).

#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/SpriteFrameCache.h"

// The names stem + i + ".png" for i from first to last.
inline std::vector<std::string> numberedFrameNames(const std::string& stem, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(stem + std::to_string(i) + ".png");
    return names;
}

// The cache's frames stem + i + ".png" for i from first to last, delay s
// each, as one animation; null when a frame is missing.
inline engine::Animation* numberedAnimation(const std::string& stem, int first, int last, float delay) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& name : numberedFrameNames(stem, first, last)) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame) return nullptr;
        frames.push_back(frame);
    }
    return engine::Animation::createWithSpriteFrames(frames, delay);
}
