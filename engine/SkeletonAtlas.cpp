/*
 * Reads texture atlas text into pages and named regions and loads the page textures. Both
 * factories take the same path: parse fills the lists, loadPages attaches textures and checks that
 * regions fit, and finish decides what the caller gets. An empty error string means success along
 * that path, so a failing step must leave a reason in it. Regions refer to pages by position, and
 * the name map refers to regions by position, so neither list may be reordered after parsing.
 */
#include "engine/SkeletonAtlas.h"

#include <cctype>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

constexpr size_t kMaxTextBytes = 16u << 20;
// Bounds sizes and positions alike, so that adding a position to a size in loadPages stays far
// inside int.
constexpr int kMaxSide = 65536;
const char* const kTag = "skeleton";

// The cast to unsigned char is needed because isspace is undefined for negative char values, which
// bytes beyond ASCII can be.
std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Comma-separated whole numbers, exactly `count` of them, each in [lo, hi].
bool readInts(const std::string& value, int* out, size_t count, int lo, int hi) {
    // Spaces around a number are allowed, a plus sign is not. On failure, out may already hold the
    // earlier numbers, so callers must not use it then.
    size_t pos = 0;
    for (size_t i = 0; i < count; ++i) {
        const size_t comma = value.find(',', pos);
        const std::string part = trim(value.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
        // Seven characters are enough for -65536 and keep strtol from overflowing.
        if (part.empty() || part.size() > 7) return false;
        size_t k = part[0] == '-' ? 1 : 0;
        if (k == part.size()) return false;
        for (; k < part.size(); ++k)
            if (!std::isdigit(static_cast<unsigned char>(part[k]))) return false;
        const long v = std::strtol(part.c_str(), nullptr, 10);
        if (v < lo || v > hi) return false;
        out[i] = int(v);
        if (i + 1 < count) {
            // Too few numbers fail here and too many fail below: for a count of 2, both "4" and
            // "4,5,6" are refused.
            if (comma == std::string::npos) return false;
            pos = comma + 1;
        } else if (comma != std::string::npos) {
            return false;
        }
    }
    return true;
}

bool oneOf(const std::string& v, std::initializer_list<const char*> allowed) {
    for (const char* a : allowed)
        if (v == a) return true;
    return false;
}

}  // namespace

SkeletonAtlas* SkeletonAtlas::createWithFile(const std::string& file) {
    auto* atlas = new (std::nothrow) SkeletonAtlas;
    if (!atlas) return nullptr;
    FileUtils* files = FileUtils::getInstance();
    std::string error;
    const std::string text = files->getStringFromFile(file);
    // An empty file cannot be told from an unreadable one here, so both are reported the same way.
    if (text.empty()) {
        error = "cannot read the file";
    } else if (text.size() > kMaxTextBytes) {
        error = "file larger than allowed";
    } else {
        const size_t slash = file.rfind('/');
        // The slash stays on the folder so that page names can simply be appended: "ui/hero.atlas"
        // gives "ui/", and a bare file name gives "".
        const std::string folder = slash == std::string::npos ? "" : file.substr(0, slash + 1);
        if (atlas->parse(text, &error)) atlas->loadPages(folder, &error);
    }
    return finish(atlas, file, error);
}

SkeletonAtlas* SkeletonAtlas::createWithText(const std::string& text, const std::string& folder,
                                             const std::string& name) {
    auto* atlas = new (std::nothrow) SkeletonAtlas;
    if (!atlas) return nullptr;
    std::string error;
    if (text.size() > kMaxTextBytes) {
        error = "text larger than allowed";
    } else if (atlas->parse(text, &error)) {
        atlas->loadPages(folder, &error);
    }
    return finish(atlas, name, error);
}

SkeletonAtlas* SkeletonAtlas::finish(SkeletonAtlas* atlas, const std::string& name, const std::string& error) {
    if (error.empty()) {
        atlas->_loaded = true;
        return atlas;
    }
    // Parsing or loading may have stopped halfway; clearing all three together leaves no partial
    // atlas and no map entry pointing at a missing region.
    atlas->_pages.clear();
    atlas->_regions.clear();
    atlas->_byName.clear();
    atlas->_error = error;
    if (SpriteFrameCache::getInstance()->isStrict()) {
        logError(kTag, "atlas " + name + ": " + error);
        // Gives back the reference the caller would have received, so atlas must not be touched
        // afterwards.
        atlas->release();
        return nullptr;
    }
    logWarning(kTag, "atlas " + name + ": " + error + "; its skeletons show placeholders");
    return atlas;
}

// A small state machine over trimmed lines. A line without a colon is a name, starting a page if
// pageEnded is set and a region otherwise; a line with one is a setting for the current region or,
// when there is none, for the latest page. It clears earlier results first, but on failure leaves
// what it had read so far.
bool SkeletonAtlas::parse(const std::string& text, std::string* error) {
    _pages.clear();
    _regions.clear();
    _byName.clear();
    size_t pos = 0;
    int lineNo = 0;
    bool pageEnded = true;  // the next name line starts a page
    Region* region = nullptr;
    auto bad = [&](const std::string& why) {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    // With <=, text ending in a newline gets one last blank line, which is harmless. Without a
    // final newline, pos becomes size + 1 after the last line and the loop ends.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        // Trimming also drops indentation and the carriage return of CRLF files, so whether a
        // setting belongs to a region depends on the order of lines, not on their indent.
        const std::string line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty()) {
            if (!_pages.empty()) pageEnded = true;
            region = nullptr;
            continue;
        }
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (pageEnded) {
                if (_pages.size() >= kMaxPages) return bad("more pages than allowed");
                Page page;
                page.file = line;
                _pages.push_back(page);
                pageEnded = false;
                region = nullptr;
            } else {
                if (_regions.size() >= kMaxRegions) return bad("more regions than allowed");
                Region r;
                r.name = line;
                // There is a page by now: pageEnded starts out true, so the first name line
                // creates one.
                r.page = _pages.size() - 1;
                _regions.push_back(r);
                // push_back may move the vector's elements, so the pointer is taken anew after
                // each one; an older region pointer must not be kept.
                region = &_regions.back();
            }
            continue;
        }
        if (_pages.empty()) return bad("a setting before any page");
        // Splits at the first colon, so a value may itself contain colons.
        const std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
        int v[4] = {0, 0, 0, 0};
        if (!region) {
            Page& page = _pages.back();
            if (key == "size") {
                // At least 1 is required here, which lets a width of 0 mean "no size line" in
                // loadPages.
                if (!readInts(value, v, 2, 1, kMaxSide)) return bad("page size should be two whole numbers");
                page.width = v[0];
                page.height = v[1];
            } else if (key == "format") {
                if (!oneOf(value, {"Alpha", "Intensity", "LuminanceAlpha", "RGB565", "RGBA4444", "RGB888", "RGBA8888"}))
                    return bad("unknown format \"" + value + "\"");
                page.format = value;
            } else if (key == "filter") {
                const size_t comma = value.find(',');
                const std::string lo = trim(value.substr(0, comma));
                // A single filter name serves for both directions.
                const std::string hi = comma == std::string::npos ? lo : trim(value.substr(comma + 1));
                for (const std::string& f : {lo, hi})
                    if (!oneOf(f, {"Nearest", "Linear", "MipMap", "MipMapNearestNearest", "MipMapLinearNearest",
                                   "MipMapNearestLinear", "MipMapLinearLinear"}))
                        return bad("unknown filter \"" + f + "\"");
                page.minFilter = lo;
                page.magFilter = hi;
            } else if (key == "repeat") {
                if (!oneOf(value, {"none", "x", "y", "xy"})) return bad("unknown repeat \"" + value + "\"");
                page.repeat = value;
            } else if (key != "pma" && key != "scale") {
                // pma and scale are accepted but not stored; any other unknown key stops the
                // parse.
                return bad("unknown page setting \"" + key + "\"");
            }
            continue;
        }
        if (key == "rotate") {
            // Only upright and a quarter turn can be represented, so other angles are refused.
            if (value == "true" || value == "90") region->rotated = true;
            else if (value == "false" || value == "0") region->rotated = false;
            else return bad("rotate should be true or false");
        } else if (key == "xy") {
            if (!readInts(value, v, 2, 0, kMaxSide)) return bad("xy should be two whole numbers");
            region->x = v[0];
            region->y = v[1];
        } else if (key == "size") {
            if (!readInts(value, v, 2, 0, kMaxSide)) return bad("size should be two whole numbers");
            region->width = v[0];
            region->height = v[1];
        } else if (key == "orig") {
            if (!readInts(value, v, 2, 0, kMaxSide)) return bad("orig should be two whole numbers");
            region->originalWidth = v[0];
            region->originalHeight = v[1];
        } else if (key == "offset") {
            // Unlike the other pairs, an offset may be negative.
            if (!readInts(value, v, 2, -kMaxSide, kMaxSide)) return bad("offset should be two whole numbers");
            region->offsetX = v[0];
            region->offsetY = v[1];
        } else if (key == "index") {
            if (!readInts(value, v, 1, -1, 1 << 30)) return bad("index should be a whole number");
            region->index = v[0];
        } else {
            return bad("unknown region setting \"" + key + "\"");
        }
    }
    for (size_t i = 0; i < _regions.size(); ++i) {
        Region& r = _regions[i];
        // Without an orig line the region counts as untrimmed, so its original size is its own
        // size.
        if (r.originalWidth == 0 && r.originalHeight == 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        // Of the regions sharing a name: the first with index -1, else the
        // first of the lowest index.
        auto named = _byName.emplace(r.name, i);
        // emplace keeps an existing entry, so named.second is false for a repeated name and best
        // is the region chosen so far. For indexes 2, 0, -1, 1 in file order the choice moves from
        // 2 to 0 to -1 and stays there; equal indexes keep the earlier region.
        const Region& best = _regions[named.first->second];
        if (!named.second && best.index != -1 && (r.index == -1 || r.index < best.index)) named.first->second = i;
    }
    return true;
}

bool SkeletonAtlas::loadPages(const std::string& folder, std::string* error) {
    for (Page& page : _pages) {
        // Pages loaded before a failure keep their textures until finish clears the list.
        Texture2D* texture = TextureCache::getInstance()->addImage(folder + page.file);
        if (!texture) {
            if (error) *error = "page picture " + folder + page.file + " cannot be loaded";
            return false;
        }
        page.texture = texture;
        // Must be settled for every page before the region check below, which measures against it.
        if (page.width == 0) {
            page.width = texture->getPixelsWide();
            page.height = texture->getPixelsHigh();
        }
    }
    for (const Region& r : _regions) {
        const Page& page = _pages[r.page];
        // A region of size 140,192 stored rotated covers 192 across and 140 down.
        const int across = r.rotated ? r.height : r.width, down = r.rotated ? r.width : r.height;
        // Touching the edge is allowed. On a page 256 wide, 192 across fits at x = 64 (256) but
        // not at x = 65 (257).
        if (r.x + across > page.width || r.y + down > page.height) {
            if (error) *error = "region \"" + r.name + "\" reaches outside its page";
            return false;
        }
    }
    return true;
}

const SkeletonAtlas::Region* SkeletonAtlas::findRegion(const std::string& name) const {
    auto it = _byName.find(name);
    // The pointer leads into the region list, so it lasts only until the atlas is parsed again or
    // destroyed.
    return it == _byName.end() ? nullptr : &_regions[it->second];
}

}  // namespace engine
