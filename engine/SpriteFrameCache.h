#pragma once
// Sprite frames by name, from texture-atlas property lists (XML ".plist"
// in the formats 0 to 3 that atlas packers write). Each atlas list names
// its texture in its metadata (textureFileName / realTextureFileName,
// relative to the list's folder) unless the caller gives one.
//
// A name that no atlas provides yields a placeholder frame (a 64 x 64
// magenta and black checker, one texture shared by all placeholders) and
// one warning per name, so the game runs on partial art; in strict mode it
// is an error and the result is null. Main thread only.

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Drops the cache, its frames, placeholders and warnings (tests; shutdown).
    static void destroyInstance();

    // Adds the frames of an atlas list. A frame whose entry lacks a key or
    // holds a bad value is skipped with a log line; the others are added.
    // False (with a log line) when the list or its texture cannot be read
    // or its format is unknown. A list already added is not read again.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;
    // The texture file the list names in its metadata, else the list's own
    // name with ".png": what addSpriteFramesWithFile(plist) loads. Empty
    // when none of them exists (or is not a safe name); a list that cannot
    // be read or parsed names only the ".png".
    static std::string textureFileOfList(const std::string& plist);
    // Adds (or replaces) one frame under a name.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // The frame of that name, else a placeholder (strict: null).
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // The frame of that name or null; never a placeholder, never a log line.
    SpriteFrame* findSpriteFrame(const std::string& name) const;

    // Removes the frames that atlas list added (and not since replaced).
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();
    void removeSpriteFrameByName(const std::string& name);

    void setStrict(bool strict);
    bool isStrict() const;
    size_t getSpriteFrameCount() const;

private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string plist;  // the list that added it; empty for addSpriteFrame
    };

    SpriteFrameCache() = default;
    bool addFromList(const std::string& plist, Texture2D* texture, const std::string& textureFile);
    SpriteFrame* placeholderFor(const std::string& name);

    mutable std::recursive_mutex _mutex;
    std::map<std::string, Entry> _frames;
    std::set<std::string> _loadedLists;
    std::map<std::string, RefPtr<SpriteFrame>> _placeholders;  // one per missing name, warned once
    RefPtr<Texture2D> _placeholderTexture;
    bool _strict = false;
};

}  // namespace engine
