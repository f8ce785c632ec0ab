#include "ui/NumberedFrames.h"

#include "engine/SpriteFrameCache.h"

std::vector<std::string> numberedFrameNames(const std::string& stem, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) names.push_back(stem + std::to_string(i) + ".png");
    return names;
}

engine::Animation* numberedAnimation(const std::string& stem, int first, int last, float delay) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    for (const std::string& name : numberedFrameNames(stem, first, last)) {
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame) return nullptr;
        frames.push_back(frame);
    }
    return engine::Animation::createWithSpriteFrames(frames, delay);
}
