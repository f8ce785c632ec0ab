#pragma once
// TTF font faces and their glyph textures, shared by every label.
//
// A face is opened once per (font file, pixel size) and kept in a cache;
// labels hold it through a shared pointer, so purging the cache never pulls
// a face from under a live label. Glyphs are rasterised by FreeType on first
// use into fixed-size pages of white, premultiplied RGBA pixels; a page's
// texture is rebuilt only when new glyphs landed on it since it was last
// handed out, and glyph rectangles never move once placed.
//
// A font that cannot be found or opened yields null and one warning per
// font file name. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Texture2D.h"

namespace engine {

struct GlyphInfo {
    float advance = 0.f;      // pen advance in pixels
    int bearingX = 0;         // left edge of the bitmap from the pen
    int bearingY = 0;         // top edge of the bitmap above the baseline
    int width = 0, height = 0;  // bitmap size; 0 for blanks such as spaces
    int page = -1;            // page holding the bitmap, -1 when none
    int x = 0, y = 0;         // top-left of the bitmap in the page, pixels
};

class FontFace {
public:
    static constexpr int kPageSize = 512;

    // The shared face for a font asset at a pixel size (rounded, at least 1).
    static std::shared_ptr<FontFace> get(const std::string& fontFile, float size);
    // Drops the cache (and the record of fonts already warned about).
    static void purgeCache();

    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& getFontFile() const { return _fontFile; }
    int getPixelSize() const { return _pixelSize; }
    float getLineHeight() const { return _lineHeight; }
    float getAscender() const { return _ascender; }

    // Null when the face has no glyph for the code point.
    const GlyphInfo* getGlyph(char32_t codepoint);
    // The texture of a page, current with every glyph placed so far.
    Texture2D* getPageTexture(int page);
    size_t getPageCount() const { return _pages.size(); }

private:
    struct Page {
        std::vector<uint8_t> pixels;
        int cursorX = 1, cursorY = 1, shelfHeight = 0;
        bool dirty = true;
        RefPtr<Texture2D> texture;
    };

    FontFace() = default;
    bool place(int width, int height, int* page, int* x, int* y);

    std::string _fontFile;
    int _pixelSize = 0;
    float _lineHeight = 0.f, _ascender = 0.f;
    void* _face = nullptr;  // FT_Face
    std::map<char32_t, GlyphInfo> _glyphs;
    std::set<char32_t> _missing;
    std::vector<Page> _pages;
};

// Decodes UTF-8; malformed bytes are skipped.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& codepoints);

}  // namespace engine
