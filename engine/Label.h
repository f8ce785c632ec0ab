#pragma once
// A text label drawn from a TTF font.
//
// Layout: the UTF-8 text is split at '\n'; each paragraph is wrapped at the
// wrap width (the dimensions' width when set, else the maximum line width,
// 0 = no wrapping): at the last space that keeps the line inside the width,
// or inside a word when the word alone does not fit. Spaces where a line
// wraps are dropped. Code points the font has no glyph for are skipped.
//
// Content size: the dimensions where given; otherwise the width of the
// widest line and the line count times the face's line height. Lines are
// aligned inside the content width, the block of lines inside the content
// height. A label whose font is missing is empty: no glyphs, size zero.
//
// Colour: glyphs take the text colour multiplied by the node's displayed
// colour and opacity. An outline of a positive width is drawn under the
// text: the glyphs in the outline colour (times the node's colour and
// opacity), moved by the width in the eight directions, so it reaches up to
// that many pixels outside the glyphs; the content size does not change.
// Shadows are remembered but not drawn.

#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {

class FontFace;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // One placed glyph, in the label's node space (origin bottom left).
    struct Glyph {
        char32_t codepoint = 0;
        int line = 0;
        Rect rect;      // the glyph's bitmap; empty for blanks
        float penX = 0.f;
        int page = -1;  // glyph texture page and the bitmap's place in it
        int texX = 0, texY = 0;
    };

    static Label* create();
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Changes the font; false (and an empty label) when it cannot be opened.
    bool setTTFFont(const std::string& fontFile, float fontSize);
    const std::string& getFontFile() const { return _fontFile; }
    float getFontSize() const { return _fontSize; }
    bool hasFont() const { return _face != nullptr; }

    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setHeight(float height) { setDimensions(_dimensions.width, height); }

    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, _vAlignment); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(_hAlignment, v); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

    void enableOutline(const Color4B& color, int size = -1);
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = Size(2.f, -2.f), int blur = 0);
    void disableEffect();
    bool isOutlineEnabled() const { return _outline; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    bool isShadowEnabled() const { return _shadow; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlur; }

    int getStringNumLines() const { return _lineCount; }
    // The face's line height (0 without a font).
    float getLineHeight() const;
    const std::vector<Glyph>& getGlyphs() const { return _glyphs; }

    void draw(Renderer* renderer, const Mat4& transform) override;

protected:
    Label() = default;
    ~Label() override;
    void relayout();
    void drawGlyphs(Renderer* renderer, const Mat4& transform, const Color4B& colour, const Vec2& offset);

    std::string _text;
    std::string _fontFile;
    float _fontSize = 0.f;
    std::shared_ptr<FontFace> _face;
    float _maxLineWidth = 0.f;
    Size _dimensions;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
    Color4B _textColor = Color4B::WHITE;

    bool _outline = false;
    Color4B _outlineColor = Color4B::BLACK;
    int _outlineSize = -1;
    bool _shadow = false;
    Color4B _shadowColor = Color4B::BLACK;
    Size _shadowOffset;
    int _shadowBlur = 0;

    int _lineCount = 0;
    std::vector<Glyph> _glyphs;
};

}  // namespace engine
