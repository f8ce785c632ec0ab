// Sprite loads its files and frames through two hooks so that the scene
// graph does not depend on the caches; this file points them at the caches.

#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

void installResourceHooks() {
    static const bool installed = [] {
        Sprite::setTextureLoader([](const std::string& name) { return TextureCache::getInstance()->addImage(name); });
        Sprite::setFrameLookup(
            [](const std::string& name) { return SpriteFrameCache::getInstance()->getSpriteFrameByName(name); });
        return true;
    }();
    (void)installed;
}

namespace {
// Installs the hooks at start-up, before any scene is built.
const bool g_hooksAtStartup = (installResourceHooks(), true);
}  // namespace

}  // namespace engine
