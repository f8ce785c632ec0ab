#pragma once
// Animations by name, shared by everything that plays them. The cache
// retains what it holds; destroyInstance empties it (the next getInstance
// starts a new, empty cache).

#include <string>
#include <unordered_map>

#include "engine/Animation.h"

namespace engine {

class AnimationCache {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    // Replaces an animation of the same name.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none of that name.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    size_t size() const { return _animations.size(); }

private:
    AnimationCache() = default;
    std::unordered_map<std::string, RefPtr<Animation>> _animations;
};

}  // namespace engine
