/*
 * Turns text into code points and code points into glyph bitmaps packed on texture pages. A caller
 * gets a face from FontFace::get, then asks getGlyph for each code point; on first use that
 * renders the glyph through FreeType and copies it to the spot place() chose. getPageTexture
 * uploads a page again once place() has marked it dirty, so fetch the glyphs of a text before the
 * texture they are drawn from. Faces, the library handle and the names already warned about share
 * one process-wide cache without locks.
 */
#include "engine/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "label";

// The library is opened on the first request and stays open, because a face still held by a label
// can outlive a purge and FreeType needs the library to close it. libraryFailed makes a failed
// start final, so it is logged once.
struct FaceCache {
    FT_Library library = nullptr;
    bool libraryFailed = false;
    std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces;
    std::set<std::string> warned;
};

FaceCache& cache() {
    static FaceCache c;
    return c;
}

void warnOnce(const std::string& fontFile, const std::string& message) {
    if (cache().warned.insert(fontFile).second) logWarning(kTag, message);
}

}  // namespace

// Takes the payload bits of the lead byte, then shifts in six bits per continuation byte: E2 82 AC
// gives 0x02, 0x82, 0x20AC.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            ++i;  // stray continuation or invalid lead byte
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n) {
                ok = false;
                break;
            }
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // A broken sequence costs just its lead byte, so decoding resumes at the next one: in E2
        // 41 the E2 is dropped and 'A' still comes out.
        if (!ok) {
            ++i;
            continue;
        }
        // Smallest value that needs each length, indexed by the number of continuation bytes. An
        // overlong form is dropped whole: C0 80 decodes to 0, below kMin[1]. Surrogates and values
        // past 0x10FFFF go the same way.
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        i += size_t(extra) + 1;
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        out.push_back(cp);
    }
    return out;
}

// Splits each value into six-bit groups: 0x20AC becomes E2 82 AC. A value above 0x10FFFF adds no
// bytes.
std::string encodeUtf8(const std::u32string& codepoints) {
    std::string out;
    for (char32_t cp : codepoints) {
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp <= 0x10FFFF) {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::shared_ptr<FontFace> FontFace::get(const std::string& fontFile, float size) {
    FaceCache& c = cache();
    const int pixels = std::max(1, int(std::lround(size)));
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (path.empty()) {
        warnOnce(fontFile, "font file not found: " + fontFile);
        return nullptr;
    }
    // Keyed by the resolved path and the rounded size, so 15.6 and 16 share a face, as do two
    // names that resolve to the same path.
    auto key = std::make_pair(path, pixels);
    auto it = c.faces.find(key);
    if (it != c.faces.end()) return it->second;

    if (!c.library) {
        if (c.libraryFailed) return nullptr;
        if (FT_Init_FreeType(&c.library) != 0) {
            c.libraryFailed = true;
            c.library = nullptr;
            logError(kTag, "FreeType could not be initialised");
            return nullptr;
        }
    }
    FT_Face face = nullptr;
    if (FT_New_Face(c.library, path.c_str(), 0, &face) != 0) {
        warnOnce(fontFile, "not a readable font: " + fontFile);
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) != 0) {
        FT_Done_Face(face);
        warnOnce(fontFile, "font cannot be set to size " + std::to_string(pixels) + ": " + fontFile);
        return nullptr;
    }
    // From here the FontFace owns the FreeType face and its destructor closes it; the failed size
    // change above had to do that by hand.
    std::shared_ptr<FontFace> f(new FontFace);
    f->_fontFile = fontFile;
    f->_pixelSize = pixels;
    f->_face = face;
    // FreeType gives these metrics in 1/64 pixel: a height of 1216 is 19 pixels.
    f->_lineHeight = float(face->size->metrics.height) / 64.f;
    f->_ascender = float(face->size->metrics.ascender) / 64.f;
    if (f->_lineHeight <= 0.f) f->_lineHeight = float(pixels);
    c.faces.emplace(key, f);
    return f;
}

void FontFace::purgeCache() {
    cache().faces.clear();
    cache().warned.clear();
}

FontFace::~FontFace() {
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
}

// Packs glyphs in shelves on the last page. A 20x30 glyph on a new page lands at (1, 1) and leaves
// cursorX at 22 and the shelf height at 31, so the next shelf starts at y = 32. Earlier pages are
// not revisited.
bool FontFace::place(int width, int height, int* page, int* x, int* y) {
    // One pixel of clear gap around every glyph keeps filtering from bleeding.
    const int w = width + 1, h = height + 1;
    // The extra 1 is the margin at the left and top edge, so the longest side that fits is 510.
    // Refusing here, before any change, keeps an oversized glyph from opening page after page.
    if (w + 1 > kPageSize || h + 1 > kPageSize) return false;
    if (_pages.empty()) _pages.emplace_back();
    Page* p = &_pages.back();
    if (p->cursorX + w > kPageSize) {
        p->cursorX = 1;
        p->cursorY += p->shelfHeight;
        p->shelfHeight = 0;
    }
    if (p->cursorY + h > kPageSize) {
        // Growing _pages may move its elements, so p has to be fetched again.
        _pages.emplace_back();
        p = &_pages.back();
    }
    if (p->pixels.empty()) p->pixels.assign(size_t(kPageSize) * kPageSize * 4, 0);
    *page = int(_pages.size()) - 1;
    *x = p->cursorX;
    *y = p->cursorY;
    p->cursorX += w;
    p->shelfHeight = std::max(p->shelfHeight, h);
    p->dirty = true;
    return true;
}

const GlyphInfo* FontFace::getGlyph(char32_t codepoint) {
    auto it = _glyphs.find(codepoint);
    if (it != _glyphs.end()) return &it->second;
    if (_missing.count(codepoint)) return nullptr;

    auto face = static_cast<FT_Face>(_face);
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codepoint));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) {
        // Remembers absent glyphs and failed renders alike, so neither is tried again on this
        // face.
        _missing.insert(codepoint);
        return nullptr;
    }
    // The slot belongs to the face and the next load overwrites it, so everything needed is copied
    // out now.
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphInfo g;
    g.advance = float(slot->advance.x) / 64.f;
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    const bool gray = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (gray && bitmap.width > 0 && bitmap.rows > 0 &&
        place(int(bitmap.width), int(bitmap.rows), &g.page, &g.x, &g.y)) {
        g.width = int(bitmap.width);
        g.height = int(bitmap.rows);
        Page& p = _pages[size_t(g.page)];
        for (int row = 0; row < g.height; ++row) {
            // Rows lie pitch bytes apart, which can be more than the glyph's width.
            const unsigned char* src = bitmap.buffer + ptrdiff_t(row) * bitmap.pitch;
            uint8_t* dst = &p.pixels[(size_t(g.y + row) * kPageSize + size_t(g.x)) * 4];
            for (int col = 0; col < g.width; ++col) {
                uint8_t a;
                // Mono bitmaps hold eight pixels per byte, leftmost in the highest bit: column 10
                // is byte 1, mask 0x20.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    a = (src[col >> 3] & (0x80 >> (col & 7))) ? 255 : 0;
                else
                    a = src[col];
                // White, premultiplied: every channel carries the coverage.
                dst[col * 4 + 0] = dst[col * 4 + 1] = dst[col * 4 + 2] = dst[col * 4 + 3] = a;
            }
        }
    } else {
        // Blanks, other pixel modes and glyphs too big for a page have no bitmap, but their
        // advance still moves the pen.
        g.page = -1;
    }
    // Map nodes stay put as more glyphs are added, so the pointer holds for the life of the face.
    return &_glyphs.emplace(codepoint, g).first->second;
}

Texture2D* FontFace::getPageTexture(int page) {
    if (page < 0 || size_t(page) >= _pages.size()) return nullptr;
    Page& p = _pages[size_t(page)];
    if (p.dirty || !p.texture) {
        p.texture = Texture2D::createWithData(p.pixels, kPageSize, kPageSize, PixelFormat::RGBA8888, true,
                                              "font:" + _fontFile + ":" + std::to_string(_pixelSize) + ":" +
                                                  std::to_string(page));
        p.dirty = false;
    }
    return p.texture.get();
}

}  // namespace engine
