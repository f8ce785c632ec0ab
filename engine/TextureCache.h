#pragma once
// Textures loaded from image assets, shared by name. Each cached texture
// holds one reference of the cache; sprites and frames add their own, so a
// texture removed from the cache lives on while something still shows it.
//
// Keys are the full paths of the files (FileUtils::fullPathForFilename);
// lookups and removals also accept the asset name the texture was loaded by.
// Main thread only.

#include <map>
#include <mutex>
#include <string>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class Image;

class TextureCache {
public:
    static TextureCache* getInstance();
    // Drops the cache and its references (tests; shutdown).
    static void destroyInstance();

    // The cached texture of an image asset, loading it on first use (PNG,
    // PVR, ".pvr.ccz"). Null with a log line when missing or unreadable.
    Texture2D* addImage(const std::string& name);
    // Caches a texture made from a decoded image under `key` (replacing
    // what was there). Null for an empty image or key.
    Texture2D* addImage(const Image& image, const std::string& key);
    // The texture cached under a key or asset name; null when none.
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();

    size_t getTextureCount() const;

private:
    TextureCache() = default;
    ~TextureCache();
    // The map key for a key or asset name ("" when nothing is cached so).
    std::string findKey(const std::string& keyOrName) const;

    mutable std::recursive_mutex _mutex;
    std::map<std::string, RefPtr<Texture2D>> _textures;
};

// Points Sprite's file and frame loaders at the texture and frame caches.
// Runs at start-up; the caches call it too so it is never left out.
void installResourceHooks();

}  // namespace engine
