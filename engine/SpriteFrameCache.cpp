/*
 * Reads property-list atlases into a table of named sprite frames and answers lookups from it. The
 * addSpriteFramesWithFile overloads meet in addFromList, which parses the XML, checks the format,
 * obtains the texture and then stores each readable frame under its name and aliases, together
 * with the list it came from. _loadedLists makes a repeated add do nothing until something from
 * that list is removed. getSpriteFrameByName falls back to a placeholder unless strict mode is on.
 * One mutex guards the tables; it is recursive because a locked method calls another that locks.
 */
#include "engine/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

const char* const kTag = "frames";
SpriteFrameCache* g_instance = nullptr;

// --- property-list values -------------------------------------------------

// The value element that follows <key>name</key> in a <dict>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* name) {
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key"))
        if (std::strcmp(key.child_value(), name) == 0) return key.next_sibling();
    // A null pugixml node answers queries with empty results, so callers can chain lookups: with
    // no metadata, a search for its format simply finds nothing.
    return pugi::xml_node();
}

// The whole text must be one finite number, apart from surrounding whitespace: "12 " passes, while
// "12px", "inf" and "nan" fail. On failure *out is left as it was.
bool parseNumber(const std::string& text, float* out) {
    if (text.empty()) return false;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
    if (!end || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Numbers are also accepted inside <string> elements.
bool numberValue(pugi::xml_node node, float* out) {
    std::string kind = node.name();
    if (kind != "real" && kind != "integer" && kind != "string") return false;
    return parseNumber(node.child_value(), out);
}

bool boolValue(pugi::xml_node node, bool* out) {
    std::string kind = node.name();
    // A property-list boolean is an element such as <true/>, so its value is the element's name.
    // Below, the same value is also accepted as text, including 1 and 0.
    if (kind == "true" || kind == "false") {
        *out = kind == "true";
        return true;
    }
    std::string text = node.child_value();
    if (kind == "string" || kind == "integer") {
        if (text == "true" || text == "1") return *out = true, true;
        if (text == "false" || text == "0") return *out = false, true;
    }
    return false;
}

// Lets the exact bracket matching below accept spaced text such as "{ 1, 2 }".
std::string withoutSpaces(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
    return out;
}

// "{a,b}"
bool parsePair(const std::string& s, float* a, float* b) {
    // Five characters is the shortest pair, as in "{1,2}".
    if (s.size() < 5 || s.front() != '{' || s.back() != '}') return false;
    std::string inner = s.substr(1, s.size() - 2);
    size_t comma = inner.find(',');
    // Exactly one comma is allowed, so "{1,2,3}" is refused.
    if (comma == std::string::npos || inner.find(',', comma + 1) != std::string::npos) return false;
    // *a may already be written when the second number fails, so the outputs count only if the
    // result is true.
    return parseNumber(inner.substr(0, comma), a) && parseNumber(inner.substr(comma + 1), b);
}

bool pointValue(pugi::xml_node node, Vec2* out) {
    if (std::strcmp(node.name(), "string") != 0) return false;
    return parsePair(withoutSpaces(node.child_value()), &out->x, &out->y);
}

bool sizeValue(pugi::xml_node node, Size* out) {
    if (std::strcmp(node.name(), "string") != 0) return false;
    return parsePair(withoutSpaces(node.child_value()), &out->width, &out->height);
}

// "{{x,y},{w,h}}"
bool rectValue(pugi::xml_node node, Rect* out) {
    if (std::strcmp(node.name(), "string") != 0) return false;
    std::string s = withoutSpaces(node.child_value());
    size_t middle = s.find("},{");
    // The shortest valid text, "{{1,2},{3,4}}", has 13 characters.
    if (s.size() < 13 || s.compare(0, 2, "{{") != 0 || s.compare(s.size() - 2, 2, "}}") != 0 ||
        middle == std::string::npos)
        return false;
    // Cuts out both pairs with their braces. In "{{2,4},{30,16}}", 15 characters long, middle is
    // 5: the first piece is 5 characters from index 1, "{2,4}", and the second is 15 - 5 - 3 = 7
    // characters from index 7, "{30,16}".
    return parsePair(s.substr(1, middle), &out->origin.x, &out->origin.y) &&
           parsePair(s.substr(middle + 2, s.size() - middle - 3), &out->size.width, &out->size.height);
}

// --- frames of one list ---------------------------------------------------

struct ParsedFrame {
    Rect rect;
    // Stays false when the list gives no rotation key; format 0 has none.
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    // Extra names for the same frame, filled only from format 3.
    std::vector<std::string> aliases;
};

// Reads one frame entry; on failure names the key that is missing or bad.
bool parseFrame(pugi::xml_node dict, int format, ParsedFrame* out, std::string* badKey) {
    auto need = [&](const char* key) {
        pugi::xml_node v = dictValue(dict, key);
        if (!v) *badKey = key;
        return v;
    };
    auto fail = [&](const char* key) {
        *badKey = key;
        return false;
    };
    if (format == 0) {
        // The order of the keys fixes the indices used to fill the frame below.
        static const char* const keys[] = {"x",       "y",       "width",         "height",
                                           "offsetX", "offsetY", "originalWidth", "originalHeight"};
        float v[8];
        for (int i = 0; i < 8; ++i) {
            pugi::xml_node node = need(keys[i]);
            if (!node || !numberValue(node, &v[i])) return fail(keys[i]);
        }
        out->rect = Rect(v[0], v[1], v[2], v[3]);
        out->offset = Vec2(v[4], v[5]);
        // A negative original size is taken by its magnitude, so -64 becomes 64.
        out->originalSize = Size(std::fabs(v[6]), std::fabs(v[7]));
        return true;
    }
    if (format == 1 || format == 2) {
        // All three keys are looked up before any is checked, so badKey may hold the last missing
        // one; fail then sets it to the first bad key in checking order.
        pugi::xml_node frame = need("frame"), offset = need("offset"), source = need("sourceSize");
        if (!frame || !rectValue(frame, &out->rect)) return fail("frame");
        if (!offset || !pointValue(offset, &out->offset)) return fail("offset");
        if (!source || !sizeValue(source, &out->originalSize)) return fail("sourceSize");
        // Rotation is optional, but a value that is present and unreadable rejects the frame.
        if (pugi::xml_node rotated = dictValue(dict, "rotated"))
            if (!boolValue(rotated, &out->rotated)) return fail("rotated");
        return true;
    }
    // format 3
    pugi::xml_node rect = need("textureRect"), offset = need("spriteOffset"), source = need("spriteSourceSize");
    if (!rect || !rectValue(rect, &out->rect)) return fail("textureRect");
    if (!offset || !pointValue(offset, &out->offset)) return fail("spriteOffset");
    if (!source || !sizeValue(source, &out->originalSize)) return fail("spriteSourceSize");
    // When present, spriteSize replaces the size read from textureRect; the origin is kept.
    if (pugi::xml_node size = dictValue(dict, "spriteSize"))
        if (!sizeValue(size, &out->rect.size)) return fail("spriteSize");
    if (pugi::xml_node rotated = dictValue(dict, "textureRotated"))
        if (!boolValue(rotated, &out->rotated)) return fail("textureRotated");
    if (pugi::xml_node aliases = dictValue(dict, "aliases")) {
        if (std::strcmp(aliases.name(), "array") != 0) return fail("aliases");
        for (pugi::xml_node a = aliases.child("string"); a; a = a.next_sibling("string"))
            if (*a.child_value()) out->aliases.push_back(a.child_value());
    }
    return true;
}

// Keeps the slash, so a file name can be appended directly: "ui/menu.plist" gives "ui/", and a
// bare name gives an empty string.
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The texture a list names in its metadata, else the list's own name with
// ".png"; empty when none of them exists.
std::string textureNamedBy(const std::string& plist, pugi::xml_node metadata, std::string* tried) {
    std::vector<std::string> candidates;
    for (const char* key : {"textureFileName", "realTextureFileName"}) {
        pugi::xml_node v = dictValue(metadata, key);
        if (v && std::strcmp(v.name(), "string") == 0 && *v.child_value())
            candidates.push_back(folderOf(plist) + v.child_value());
    }
    // The list's own name is tried only when the metadata names no texture. A named texture that
    // does not exist leads to an empty result, not to this fallback.
    if (candidates.empty()) {
        // A dot counts as the start of an extension only after the last slash: "ui/menu.plist"
        // becomes "ui/menu.png", while "v1.2/menu" becomes "v1.2/menu.png".
        size_t dot = plist.rfind('.');
        candidates.push_back((dot == std::string::npos || dot < folderOf(plist).size() ? plist
                                                                                      : plist.substr(0, dot)) +
                             ".png");
    }
    *tried = candidates.front();
    FileUtils* files = FileUtils::getInstance();
    // The first candidate that passes both tests wins, so textureFileName goes before
    // realTextureFileName.
    for (const std::string& c : candidates)
        if (files->isSafeName(c) && files->isFileExist(c)) return c;
    return std::string();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    // Runs on every access, not just the first, so it has to tolerate repeated calls.
    installResourceHooks();
    if (!g_instance) g_instance = new SpriteFrameCache;
    return g_instance;
}

void SpriteFrameCache::destroyInstance() {
    delete g_instance;
    // Lets the next getInstance build a new, empty cache.
    g_instance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return addFromList(plist, nullptr, ""); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    // addFromList reads an empty name as a request to search the metadata, so an empty argument is
    // refused here instead of silently changing the meaning of the call.
    if (textureFile.empty()) {
        logError(kTag, "atlas '" + plist + "': no texture file given");
        return false;
    }
    return addFromList(plist, nullptr, textureFile);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    // Refused for the same reason: a null texture would make addFromList look for one itself.
    if (!texture) {
        logError(kTag, "atlas '" + plist + "': no texture given");
        return false;
    }
    return addFromList(plist, texture, "");
}

std::string SpriteFrameCache::textureFileOfList(const std::string& plist) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(plist);
    pugi::xml_document doc;
    pugi::xml_node metadata;
    // If the list is unreadable or not valid XML, metadata stays null and the answer comes from
    // the list's own name with ".png". No frames are loaded and the cache is not touched.
    if (!text.empty() && doc.load_buffer(text.data(), text.size()))
        metadata = dictValue(doc.child("plist").child("dict"), "metadata");
    std::string tried;
    return textureNamedBy(plist, metadata, &tried);
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _loadedLists.count(plist) != 0;
}

bool SpriteFrameCache::addFromList(const std::string& plist, Texture2D* texture, const std::string& textureFile) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // A list already loaded counts as success, and the texture arguments are then ignored; to give
    // it another texture, remove its frames first.
    if (_loadedLists.count(plist)) return true;
    std::string text = FileUtils::getInstance()->getStringFromFile(plist);
    // Every failure return from here on comes before the tables are changed, so a failed list adds
    // nothing and can be tried again.
    if (text.empty()) {
        logError(kTag, "cannot read atlas '" + plist + "'");
        return false;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        logError(kTag, "atlas '" + plist + "' is not valid XML (" + parsed.description() + " at byte " +
                           std::to_string(parsed.offset) + ")");
        return false;
    }
    pugi::xml_node root = doc.child("plist").child("dict");
    pugi::xml_node frames = dictValue(root, "frames");
    if (!root || std::strcmp(frames.name(), "dict") != 0) {
        logError(kTag, "atlas '" + plist + "' has no frames dictionary");
        return false;
    }
    pugi::xml_node metadata = dictValue(root, "metadata");
    float formatValue = 0.f;
    // A missing format means 0. One that is present but not a number becomes -1, which the range
    // check below rejects.
    if (pugi::xml_node f = dictValue(metadata, "format"); f && !numberValue(f, &formatValue)) formatValue = -1.f;
    int format = int(formatValue);
    // Comparing with the truncated value rejects fractions: 2.5 becomes 2 and no longer matches.
    if (formatValue != float(format) || format < 0 || format > 3) {
        logError(kTag, "atlas '" + plist + "' has unknown format '" +
                           std::string(dictValue(metadata, "format").child_value()) + "'");
        return false;
    }

    RefPtr<Texture2D> atlasTexture = texture;
    if (!atlasTexture) {
        // tried only serves the error message, so the log can name a file even when the search
        // returned an empty string.
        std::string name = textureFile, tried = textureFile;
        if (name.empty()) name = textureNamedBy(plist, metadata, &tried);
        if (!name.empty()) atlasTexture = TextureCache::getInstance()->addImage(name);
        if (!atlasTexture) {
            logError(kTag, "atlas '" + plist + "': cannot load its texture '" + tried + "'");
            return false;
        }
    }

    size_t added = 0, skipped = 0;
    // Keys and dictionaries alternate as siblings, so each step to the next key passes over the
    // dictionary between them.
    for (pugi::xml_node key = frames.child("key"); key; key = key.next_sibling("key")) {
        std::string name = key.child_value();
        pugi::xml_node dict = key.next_sibling();
        ParsedFrame pf;
        std::string badKey;
        // A bad entry costs only itself: it is logged and skipped, and the rest of the list still
        // loads.
        if (name.empty() || std::strcmp(dict.name(), "dict") != 0) {
            badKey = "the frame dictionary";
        } else if (parseFrame(dict, format, &pf, &badKey)) {
            SpriteFrame* frame = SpriteFrame::create(atlasTexture.get(), pf.rect, pf.rotated, pf.offset,
                                                     pf.originalSize);
            frame->setName(name);
            // Replaces any entry of that name, including its list, so the frame now belongs to
            // this list and stays when the earlier one is removed.
            _frames[name] = Entry{frame, plist};
            // Aliases point to the same frame object, whose getName still returns the main name.
            for (const std::string& alias : pf.aliases) _frames[alias] = Entry{frame, plist};
            ++added;
            continue;
        }
        ++skipped;
        logWarning(kTag, "atlas '" + plist + "': frame '" + name + "' lacks a valid '" + badKey + "'; skipped");
    }
    // Marked as loaded even when entries were skipped, so adding the list again does not retry
    // them.
    _loadedLists.insert(plist);
    if (skipped) {
        logWarning(kTag, "atlas '" + plist + "': " + std::to_string(added) + " frames added, " +
                             std::to_string(skipped) + " skipped");
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        logError(kTag, "cannot add a sprite frame without a frame or a name");
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // The empty list path marks a frame that came from no list, so removing an atlas by its path
    // leaves it in place.
    _frames[name] = Entry{frame, std::string()};
}

// Takes no reference for the caller, who must retain the frame to use it after the cache lets go.
// A missing name gives null here, without a log line or placeholder.
SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.frame.get();
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Real frames are checked first, so once an atlas provides the name it wins over a placeholder
    // handed out earlier.
    if (SpriteFrame* frame = findSpriteFrame(name)) return frame;
    if (_strict) {
        logError(kTag, "no sprite frame named '" + name + "'");
        return nullptr;
    }
    return placeholderFor(name);
}

// Takes no lock itself; getSpriteFrameByName calls it with the mutex held. Placeholders live in
// their own table, so findSpriteFrame and the frame count do not see them.
SpriteFrame* SpriteFrameCache::placeholderFor(const std::string& name) {
    auto it = _placeholders.find(name);
    // One placeholder is kept per name, so the warning below appears once for a name and not at
    // every lookup.
    if (it != _placeholders.end()) return it->second.get();
    // The texture is made at the first miss and shared by all placeholders.
    if (!_placeholderTexture) {
        const int side = 64, cell = 8;
        std::vector<uint8_t> pixels(size_t(side) * side * 4);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                // Cells alternate by the parity of column plus row: pixel (8, 0) gives 1 and is
                // black, pixel (8, 8) gives 2 and is magenta.
                bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
                // Four bytes per pixel, row by row: pixel (3, 2) starts at (2 * 64 + 3) * 4 = 524.
                uint8_t* p = &pixels[(size_t(y) * side + x) * 4];
                p[0] = magenta ? 255 : 0;
                p[1] = 0;
                p[2] = magenta ? 255 : 0;
                p[3] = 255;
            }
        }
        _placeholderTexture = Texture2D::createWithData(std::move(pixels), side, side, PixelFormat::RGBA8888,
                                                        true, "placeholder");
    }
    logWarning(kTag, "no sprite frame named '" + name + "'; showing a placeholder");
    // The rectangle must match side above to show the whole pattern.
    SpriteFrame* frame = SpriteFrame::create(_placeholderTexture.get(), Rect(0, 0, 64, 64));
    frame->setPlaceholder(true);
    frame->setName(name);
    _placeholders[name] = frame;
    return frame;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Goes by the recorded list, so aliases leave together with their frames, while names since
    // taken over by another list remain.
    for (auto it = _frames.begin(); it != _frames.end();) {
        if (it->second.plist == plist)
            it = _frames.erase(it);
        else
            ++it;
    }
    // Without this the next add would return early and the frames would stay missing.
    _loadedLists.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _frames.clear();
    // Both tables are cleared together, or later adds would report success and load nothing.
    // Placeholders are kept.
    _loadedLists.clear();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    auto it = _frames.find(name);
    if (it == _frames.end()) return;
    // The list is read again on its next add, so the removed frame comes back.
    _loadedLists.erase(it->second.plist);
    // Erased last, because the line above still reads the list path through the iterator. Only
    // this name goes; aliases of the frame keep their own entries.
    _frames.erase(it);
}

void SpriteFrameCache::setStrict(bool strict) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Takes effect at the next lookup: in strict mode even a name that already has a placeholder
    // gives null.
    _strict = strict;
}

bool SpriteFrameCache::isStrict() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _strict;
}

size_t SpriteFrameCache::getSpriteFrameCount() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    // Counts names, so a frame with two aliases adds three.
    return _frames.size();
}

}  // namespace engine
