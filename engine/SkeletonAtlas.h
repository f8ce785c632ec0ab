#pragma once
// A texture atlas in the text form skeleton tools write: pages, each a
// picture file followed by its settings, and the regions cut from it.
//
//   BOSS_1.png                 page: picture, relative to the atlas file
//   size: 256,256              its settings (size, format, filter, repeat)
//   format: RGBA8888
//   filter: Linear,Linear
//   repeat: none
//   body                       a region, its settings indented
//     rotate: false
//     xy: 2, 2                 top left corner in the page
//     size: 140, 192           size as shown (unrotated)
//     orig: 140, 192           size before blank edges were trimmed
//     offset: 0, 0             trimmed corner inside orig, from bottom left
//     index: -1
//
// A blank line ends a page. A rotated region is stored turned 90 degrees
// counter-clockwise, so it takes size's height across the page and its
// width down. Pages load through the texture cache; filter and repeat are
// read and checked but the engine samples every texture the same way.
//
// Reference-counted: createWithFile hands the caller one reference, which
// dispose() gives back; attachment loaders and skeleton data hold their
// own. A file that cannot be read gives a warning and an empty atlas (so
// every skeleton over it becomes a placeholder); the sprite-frame cache's
// strict setting makes that an error and the result null.

#include <map>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

class SkeletonAtlas : public Ref {
public:
    static constexpr size_t kMaxPages = 64;
    static constexpr size_t kMaxRegions = 65536;

    struct Page {
        std::string file;  // as named in the atlas
        RefPtr<Texture2D> texture;
        int width = 0, height = 0;  // from "size"; the texture's when absent
        std::string format = "RGBA8888";
        std::string minFilter = "Nearest", magFilter = "Nearest";
        std::string repeat = "none";
    };
    struct Region {
        std::string name;
        size_t page = 0;
        int x = 0, y = 0;           // in the page, top left
        int width = 0, height = 0;  // as shown
        int originalWidth = 0, originalHeight = 0;
        int offsetX = 0, offsetY = 0;
        int index = -1;
        bool rotated = false;
    };

    static SkeletonAtlas* createWithFile(const std::string& file);
    // Text given directly; `folder` is where page pictures are looked up
    // ("" or ending in '/'), `name` is used in messages.
    static SkeletonAtlas* createWithText(const std::string& text, const std::string& folder, const std::string& name);

    void dispose() { release(); }

    // True when the file was read: otherwise the atlas is empty.
    bool isLoaded() const { return _loaded; }
    const std::string& getError() const { return _error; }
    const std::vector<Page>& getPages() const { return _pages; }
    const std::vector<Region>& getRegions() const { return _regions; }
    // The region of that name (the first with index -1 or the lowest index
    // when several share it), or null.
    const Region* findRegion(const std::string& name) const;

    // Reads atlas text; false with "LINE: reason" in *error.
    bool parse(const std::string& text, std::string* error);

private:
    SkeletonAtlas() = default;
    static SkeletonAtlas* finish(SkeletonAtlas* atlas, const std::string& name, const std::string& error);
    bool loadPages(const std::string& folder, std::string* error);

    bool _loaded = false;
    std::string _error;
    std::vector<Page> _pages;
    std::vector<Region> _regions;
    std::map<std::string, size_t> _byName;  // name -> the region findRegion gives
};

}  // namespace engine
