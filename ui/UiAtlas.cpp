#include "ui/UiAtlas.h"

#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"

bool loadUiAtlas(const std::string& plist, const std::string& texture) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (cache->isSpriteFramesWithFileLoaded(plist)) return true;
    if (!texture.empty() && engine::FileUtils::getInstance()->isFileExist(texture))
        return cache->addSpriteFramesWithFile(plist, texture);
    return cache->addSpriteFramesWithFile(plist);
}
