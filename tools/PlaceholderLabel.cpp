/*
 * Writes a short name into a box of an RGBA pixel buffer, using one FreeType face held for the
 * life of the label. The constructor leaves either a face already set to its pixel size or none at
 * all, and draw tests for that first. draw has shape turn the text into glyphs that own their
 * pixels, shortens the list when it is too wide, then blends it over the box. Loading a glyph
 * changes the face, so one label must not draw on two threads at once.
 */
#include "tools/PlaceholderLabel.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

namespace packer {
namespace {

constexpr int kInset = 4;           // border and a little air
constexpr size_t kFewestLetters = 3;  // shorter than this plus ".." is no name
const char* const kEllipsis = "..";

}  // namespace

PlaceholderLabel::PlaceholderLabel(const std::string& fontPath) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fontPath, ec)) return;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return;
    FT_Face face = nullptr;
    // A face can be open although setting its size failed, hence the separate release. The members
    // are filled after both calls succeed, so a non-null _face is always ready for shape.
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kPixelSize) != 0) {
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(library);
        return;
    }
    _library = library;
    _face = face;
}

PlaceholderLabel::~PlaceholderLabel() {
    // The face goes first, because FT_Done_FreeType also frees the faces still open in its
    // library.
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
    if (_library) FT_Done_FreeType(static_cast<FT_Library>(_library));
}

// Cuts at the first dot, so "hero.idle.png" gives "hero"; a name that begins with a dot is kept
// whole.
std::string PlaceholderLabel::shownName(const std::string& name) {
    std::string shown = std::filesystem::path(name).filename().string();
    const size_t dot = shown.find('.');
    if (dot != std::string::npos && dot > 0) shown.erase(dot);
    return shown;
}

std::vector<PlaceholderLabel::Glyph> PlaceholderLabel::shape(const std::string& text, int* width) const {
    auto face = static_cast<FT_Face>(_face);
    std::vector<Glyph> glyphs;
    int pen = 0;
    for (unsigned char c : text) {
        Glyph g;
        // A byte that cannot be loaded still adds an empty glyph of no width, so there is one
        // glyph per byte of text. The next load overwrites the face's glyph slot, which is why the
        // coverage is copied out, row by row since the pitch may exceed the width.
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) == 0) {
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            g.advance = int(slot->advance.x >> 6);
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                g.width = int(bitmap.width);
                g.rows = int(bitmap.rows);
                g.coverage.resize(size_t(g.width) * size_t(g.rows));
                for (int y = 0; y < g.rows; ++y)
                    std::copy_n(bitmap.buffer + y * bitmap.pitch, g.width, g.coverage.begin() + y * g.width);
            }
        }
        pen += g.advance;
        glyphs.push_back(std::move(g));
    }
    *width = pen;
    return glyphs;
}

bool PlaceholderLabel::draw(std::vector<unsigned char>& rgba, int stride, int left, int top, int width, int height,
                            const std::string& text, const unsigned char fill[3]) const {
    if (!_face || text.empty()) return false;
    auto face = static_cast<FT_Face>(_face);
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int lineHeight = int(face->size->metrics.height >> 6);
    const int roomX = width - 2 * kInset, roomY = height - 2 * kInset;
    if (roomY < lineHeight || roomX <= 0) return false;

    // The whole name, or as much of it as fits followed by "..". Each
    // letter's glyph is the same wherever the name is cut (no kerning), so
    // the name and the ".." are shaped once.
    int textWidth = 0;
    std::vector<Glyph> glyphs = shape(text, &textWidth);
    if (textWidth > roomX) {
        int ellipsisWidth = 0;
        std::vector<Glyph> ellipsis = shape(kEllipsis, &ellipsisWidth);
        // Drops letters from the end until the rest and ".." fit, and gives up rather than keep
        // fewer than kFewestLetters. Ten letters of 7 px with a 6 px ".." in 52 px of room: 70
        // shrinks to 42, as 49 + 6 is still too wide, so six letters stay.
        size_t keep = glyphs.size();
        do {
            if (keep <= kFewestLetters) return false;
            textWidth -= glyphs[--keep].advance;
        } while (textWidth + ellipsisWidth > roomX);
        glyphs.resize(keep);
        for (Glyph& g : ellipsis) glyphs.push_back(std::move(g));
        textWidth += ellipsisWidth;
    }

    const unsigned char dark[3] = {static_cast<unsigned char>(fill[0] / 4), static_cast<unsigned char>(fill[1] / 4),
                                   static_cast<unsigned char>(fill[2] / 4)};
    int pen = left + kInset + (roomX - textWidth) / 2;
    const int baseline = top + kInset + (roomY - lineHeight) / 2 + ascender;
    for (const Glyph& g : glyphs) {
        for (int y = 0; y < g.rows; ++y) {
            const int py = baseline - g.top + y;
            // Pixels are clipped to the inset box but not to the picture, so the caller's box must
            // lie inside rgba.
            if (py < top + kInset || py >= top + height - kInset) continue;
            for (int x = 0; x < g.width; ++x) {
                const int px = pen + g.left + x;
                if (px < left + kInset || px >= left + width - kInset) continue;
                const unsigned a = g.coverage[size_t(y) * size_t(g.width) + size_t(x)];
                unsigned char* p = &rgba[(size_t(py) * size_t(stride) + size_t(px)) * 4];
                // Adding 127 rounds to nearest: coverage 0 leaves the colour as it was, 255 gives
                // the dark shade. Alpha is not touched.
                for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * (255 - a) + dark[c] * a + 127) / 255);
            }
        }
        pen += g.advance;
    }
    return true;
}

}  // namespace packer
