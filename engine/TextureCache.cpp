/*
 * Keeps one shared texture per image file and hands out plain pointers to it. A request by name
 * goes through findKey first, and only a miss reads and decodes the file, after which the texture
 * is stored under its full path. The public methods that use the map take the mutex, and removal
 * only gives up the cache's own reference.
 */
#include "engine/TextureCache.h"

#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {
namespace {
const char* const kTag = "textures";
TextureCache* g_instance = nullptr;
}  // namespace

TextureCache* TextureCache::getInstance() {
    installResourceHooks();
    if (!g_instance) g_instance = new TextureCache;
    return g_instance;
}

void TextureCache::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::~TextureCache() { removeAllTextures(); }

// Takes no lock, so callers must hold _mutex. The exact key is tried first, which also finds
// textures cached under a key that is no file path. For a texture stored as "/res/a.png", the name
// "a.png" misses there and is found once resolved to its full path.
std::string TextureCache::findKey(const std::string& keyOrName) const {
    if (keyOrName.empty()) return std::string();
    if (_textures.count(keyOrName)) return keyOrName;
    FileUtils* files = FileUtils::getInstance();
    if (!files->isSafeName(keyOrName)) return std::string();
    std::string full = files->fullPathForFilename(keyOrName);
    return !full.empty() && _textures.count(full) ? full : std::string();
}

Texture2D* TextureCache::addImage(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (name.empty()) {
        logError(kTag, "no image name given");
        return nullptr;
    }
    std::string key = findKey(name);
    if (!key.empty()) return _textures[key].get();

    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    if (full.empty()) {
        logError(kTag, "no image file '" + name + "'");
        return nullptr;
    }
    Image image;
    if (!image.initWithImageFile(full)) {
        logError(kTag, "cannot load texture '" + name + "'");
        return nullptr;
    }
    // Storing by full path lets different names of one file share a texture. The overload locks
    // again, which the recursive mutex allows.
    return addImage(image, full);
}

Texture2D* TextureCache::addImage(const Image& image, const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (key.empty()) {
        logError(kTag, "no key given for a texture");
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(image, PixelFormat::Auto, key);
    if (!texture) return nullptr;
    // The map's RefPtr takes the cache's reference; a texture replaced under this key loses it.
    _textures[key] = texture;
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::string found = findKey(key);
    // This method is const, so it needs at(); operator[] could insert and is not const.
    return found.empty() ? nullptr : _textures.at(found).get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    RefPtr<Texture2D> dropped;  // released after the lock, in case it was the last reference
    // Must stay declared after dropped: locals are destroyed in reverse order, so the mutex is
    // unlocked before the texture is released.
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second.get() == texture) {
            dropped = it->second;
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    std::string found = findKey(key);
    if (!found.empty()) _textures.erase(found);
}

void TextureCache::removeUnusedTextures() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference; one sprite holding the texture makes it 2 and
        // keeps it cached.
        if (it->second->getReferenceCount() == 1)
            it = _textures.erase(it);
        else
            ++it;
    }
}

void TextureCache::removeAllTextures() {
    std::map<std::string, RefPtr<Texture2D>> dropped;
    {
        std::lock_guard<std::recursive_mutex> lock(_mutex);
        // Swapping empties the cache under the lock, and the textures are released after it, when
        // dropped goes out of scope.
        dropped.swap(_textures);
    }
}

size_t TextureCache::getTextureCount() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _textures.size();
}

}  // namespace engine
