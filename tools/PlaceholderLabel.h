#pragma once
// The name of a placeholder picture written inside its box, so that a
// screenshot of placeholder art says what is on screen. Small dark text in
// the package's own font (rendered by FreeType), shortened with ".." to
// fit; a box too small for a few letters gets none, and without the font
// nothing is written.

#include <string>
#include <vector>

namespace packer {

class PlaceholderLabel {
public:
    // The font the package ships for texts, inside the packed folder.
    static constexpr const char* kFontFile = "fonts/text.ttf";
    static constexpr int kPixelSize = 12;

    // Opens the TTF at fontPath; a missing or unreadable one leaves the
    // label without a font (ready() false), which writes nothing.
    explicit PlaceholderLabel(const std::string& fontPath);
    ~PlaceholderLabel();
    PlaceholderLabel(const PlaceholderLabel&) = delete;
    PlaceholderLabel& operator=(const PlaceholderLabel&) = delete;
    bool ready() const { return _face != nullptr; }

    // What a picture is called on screen: its name without folder and
    // extension ("UI/menu_start.png" gives "menu_start").
    static std::string shownName(const std::string& name);

    // Writes text centred in the box (left, top, width, height) of an RGBA
    // picture `stride` pixels wide, rows top-down, keeping clear of the
    // box's 2 px border, in a dark shade of the box colour fill. False when
    // nothing was written (no font, or the box too small).
    bool draw(std::vector<unsigned char>& rgba, int stride, int left, int top, int width, int height,
              const std::string& text, const unsigned char fill[3]) const;

private:
    struct Glyph {
        int advance = 0, left = 0, top = 0, width = 0, rows = 0;
        std::vector<unsigned char> coverage;
    };
    // The glyphs of text, and their width in pixels.
    std::vector<Glyph> shape(const std::string& text, int* width) const;

    void* _library = nullptr;  // FT_Library
    void* _face = nullptr;     // FT_Face
};

}  // namespace packer
