#include "ui/UiAtlas.h"

#include <pugixml.hpp>

#include <cstring>

#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {

// The texture a list names in its metadata, else the list's own name with
// ".png", as the sprite-frame cache reads it; empty when none exists.
std::string textureOfList(const std::string& plist) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string text = files->getStringFromFile(plist);
    const size_t slash = plist.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : plist.substr(0, slash + 1);
    std::vector<std::string> candidates;
    pugi::xml_document doc;
    if (!text.empty() && doc.load_buffer(text.data(), text.size())) {
        pugi::xml_node root = doc.child("plist").child("dict");
        for (pugi::xml_node key = root.child("key"); key; key = key.next_sibling("key")) {
            if (std::strcmp(key.child_value(), "metadata") != 0) continue;
            pugi::xml_node metadata = key.next_sibling();
            for (const char* name : {"textureFileName", "realTextureFileName"}) {
                for (pugi::xml_node k = metadata.child("key"); k; k = k.next_sibling("key")) {
                    pugi::xml_node v = k.next_sibling();
                    if (std::strcmp(k.child_value(), name) == 0 && std::strcmp(v.name(), "string") == 0 &&
                        *v.child_value())
                        candidates.push_back(folder + v.child_value());
                }
            }
        }
    }
    if (candidates.empty()) {
        const size_t dot = plist.rfind('.');
        candidates.push_back((dot == std::string::npos || dot < folder.size() ? plist : plist.substr(0, dot)) +
                             ".png");
    }
    for (const std::string& c : candidates)
        if (files->isSafeName(c) && files->isFileExist(c)) return c;
    return std::string();
}

}  // namespace

engine::Texture2D* loadUiAtlas(const std::string& plist, const std::string& texture) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    const bool given = !texture.empty() && engine::FileUtils::getInstance()->isFileExist(texture);
    const std::string file = given ? texture : textureOfList(plist);
    engine::Texture2D* loaded = file.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(file);
    if (cache->isSpriteFramesWithFileLoaded(plist)) return loaded;
    if (!loaded) {
        cache->addSpriteFramesWithFile(plist);  // logs what is missing
        return nullptr;
    }
    return cache->addSpriteFramesWithFile(plist, loaded) ? loaded : nullptr;
}

void dropAllArt() {
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
}
