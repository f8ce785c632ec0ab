/*
 * Fills and empties the shared sprite-frame and texture caches. Loading settles on one texture
 * file first and then gives that texture to the frame cache, so the frames and the returned
 * pointer agree. Dropping removes the frames before the textures, because frames still in the
 * cache would count as users of their texture.
 */
#include "ui/UiAtlas.h"

#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

engine::Texture2D* loadUiAtlas(const std::string& plist, const std::string& texture) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const bool given = !texture.empty() && engine::FileUtils::getInstance()->isFileExist(texture);
    const std::string file = given ? texture : engine::SpriteFrameCache::textureFileOfList(plist);
    engine::Texture2D* loaded = file.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(file);
    // Asked only after the texture lookup, so a repeated call still returns the texture without
    // reading the list again.
    if (cache->isSpriteFramesWithFileLoaded(plist)) return loaded;
    if (!loaded) {
        cache->addSpriteFramesWithFile(plist);  // logs what is missing
        return nullptr;
    }
    return cache->addSpriteFramesWithFile(plist, loaded) ? loaded : nullptr;
}

void dropUiAtlas(const std::string& plist, const std::string& texture) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(plist);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->removeTextureForKey(texture);
    textures->removeUnusedTextures();
}

void dropAllArt() {
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}
