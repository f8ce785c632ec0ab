/*
 * Builds numbered frame names and turns a list of names into an animation, using the frames the
 * cache returns.
 */
#include "ui/NumberedFrames.h"

#include "engine/SpriteFrameCache.h"

std::vector<std::string> numberedFrameNames(const std::string& stem, int first, int last) {
    std::vector<std::string> names;
    // Both ends are included; first greater than last gives an empty list.
    for (int i = first; i <= last; ++i) names.push_back(stem + std::to_string(i) + ".png");
    return names;
}

engine::Animation* cachedFramesAnimation(const std::vector<std::string>& names, float delay, MissingFrame missing,
                                         unsigned loops) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    bool complete = true;
    for (const std::string& name : names) {
        if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name))
            frames.push_back(frame);
        else
            complete = false;
    }
    // Checked after the loop, so each name has been looked up even when the result is refused.
    if (!complete && missing == MissingFrame::kRefuse) return nullptr;
    // Under kSkip later frames move up: three names with one missing, at 0.05 s, play for 0.1 s a
    // loop.
    return engine::Animation::createWithSpriteFrames(frames, delay, loops);
}
