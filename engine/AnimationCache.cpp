/*
 * Keeps one lazily created map from names to retained animations; a lookup hands out the stored
 * pointer without retaining it for the caller.
 */
#include "engine/AnimationCache.h"

#include "engine/Log.h"

namespace engine {
namespace {

AnimationCache* g_cache = nullptr;

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!g_cache) g_cache = new AnimationCache();
    return g_cache;
}

void AnimationCache::destroyInstance() {
    AnimationCache* cache = g_cache;
    // Cleared before the delete, so a getInstance call made during destruction starts a new cache
    // instead of reaching the dying one.
    g_cache = nullptr;
    delete cache;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation || name.empty()) {
        logError("animation", "addAnimation needs an animation and a name; ignored");
        return;
    }
    _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) { _animations.erase(name); }

}  // namespace engine
