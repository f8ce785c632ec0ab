/*
 * Lays out UTF-8 text as positioned glyphs and draws them as textured quads. Changes to text,
 * font, box, wrap width or alignment go through relayout, which rebuilds the glyph list, the line
 * count and the content size from scratch. Drawing only reads that list, so colours and the
 * outline can change without a new layout. Coordinates are the node's own, with y pointing up and
 * the first line at the top.
 */
#include "engine/Label.h"

#include <algorithm>
#include <new>

#include "engine/FontAtlas.h"
#include "engine/Renderer.h"

namespace engine {
namespace {

// A character paired with its glyph metrics while lines are being built. The pointers are used
// only within one relayout; the glyphs kept for drawing copy the values they need.
struct Laid {
    char32_t cp;
    const GlyphInfo* info;
};

// 0x3000 is the ideographic space, so East Asian text can break there as well.
bool isBlank(char32_t cp) { return cp == U' ' || cp == U'\t' || cp == 0x3000; }

float widthOf(const std::vector<Laid>& line) {
    size_t end = line.size();
    while (end > 0 && isBlank(line[end - 1].cp)) --end;  // trailing blanks do not count
    float w = 0.f;
    for (size_t i = 0; i < end; ++i) w += line[i].info->advance;
    return w;
}

void trimTrailing(std::vector<Laid>* line) {
    while (!line->empty() && isBlank(line->back().cp)) line->pop_back();
}

// Greedy wrap of one paragraph at `width` (0 = none).
void wrapParagraph(const std::vector<Laid>& para, float width, std::vector<std::vector<Laid>>* lines) {
    // Example with every advance 10 and width 50: "aa bb" fills the line exactly, and the next b
    // would make 60. The line breaks at the blank, "bb" moves down and the b joins it, giving "aa"
    // and "bbb".
    std::vector<Laid> line;
    float lineW = 0.f;  // advances of everything in `line`, blanks included
    auto emit = [&]() {
        trimTrailing(&line);
        lines->push_back(line);
        line.clear();
        lineW = 0.f;
    };
    for (const Laid& g : para) {
        if (isBlank(g.cp)) {
            // Blanks never wrap by themselves: they stay at the end of the
            // line they follow and are trimmed there if it breaks.
            line.push_back(g);
            lineW += g.info->advance;
            continue;
        }
        // A line holding only blanks has widthOf 0 and is not broken, which would emit an empty
        // line. A glyph wider than the whole width still gets placed, since an empty line never
        // breaks.
        if (width > 0.f && !line.empty() && widthOf(line) > 0.f && lineW + g.info->advance > width) {
            // The line's size stands for "no blank found".
            size_t lastBlank = line.size();
            for (size_t i = line.size(); i > 0; --i) {
                if (isBlank(line[i - 1].cp)) {
                    lastBlank = i - 1;
                    break;
                }
            }
            if (lastBlank < line.size()) {
                // Break at the last blank; the word after it moves down.
                std::vector<Laid> rest(line.begin() + std::ptrdiff_t(lastBlank) + 1, line.end());
                line.resize(lastBlank);
                emit();
                line = rest;
                // emit has reset lineW to 0, so the width of the word carried down must be added
                // up again.
                for (const Laid& r : line) lineW += r.info->advance;
                if (!line.empty() && lineW + g.info->advance > width) emit();  // still too wide: break in the word
            } else {
                emit();  // a word wider than the line: break inside it
            }
        }
        line.push_back(g);
        lineW += g.info->advance;
    }
    trimTrailing(&line);
    // The last line is added even when empty, so a blank paragraph keeps its height: "a\n\nb"
    // gives three lines.
    lines->push_back(line);
}

}  // namespace

Label* Label::create() {
    // A failed nothrow new gives null, and the && below keeps init from being called on it.
    auto* l = new (std::nothrow) Label;
    return finishCreate(l, l && l->init());
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* l = new (std::nothrow) Label;
    return finishCreate(l, l && l->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment));
}

Label::~Label() = default;

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!init()) return false;
    // The fields are set directly, not through their setters, so that the layout runs just once,
    // inside setTTFFont.
    _text = text;
    _dimensions = dimensions;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    setTTFFont(fontFile, fontSize);  // a missing font leaves an empty label, not a failed one
    return true;
}

bool Label::setTTFFont(const std::string& fontFile, float fontSize) {
    _fontFile = fontFile;
    _fontSize = fontSize;
    // When no face is found, relayout empties the label and sets its size to zero, so glyphs of
    // the previous font do not linger.
    _face = FontFace::get(fontFile, fontSize);
    relayout();
    return _face != nullptr;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    // Negative widths count as 0, which means no wrapping.
    _maxLineWidth = std::max(0.f, width);
    relayout();
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, _vAlignment); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    _hAlignment = h;
    _vAlignment = v;
    relayout();
}

// No relayout: the outline is drawn around the laid glyphs and does not enlarge the content size.
void Label::enableOutline(const Color4B& color, int size) {
    _outline = true;
    _outlineColor = color;
    _outlineSize = size;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlur = blur;
}

void Label::disableEffect() {
    _outline = false;
    _shadow = false;
}

float Label::getLineHeight() const { return _face ? _face->getLineHeight() : 0.f; }

void Label::relayout() {
    _glyphs.clear();
    _lineCount = 0;
    if (!_face) {
        setContentSize(Size::ZERO);
        return;
    }
    const std::u32string cps = decodeUtf8(_text);
    // A fixed box width takes precedence over the maximum line width; with both 0, lines break
    // only at newlines.
    const float wrapWidth = _dimensions.width > 0.f ? _dimensions.width : _maxLineWidth;

    std::vector<std::vector<Laid>> lines;
    std::vector<Laid> para;
    // Runs one step past the end so that the last paragraph, which has no newline after it, is
    // wrapped too.
    for (size_t i = 0; i <= cps.size(); ++i) {
        if (i == cps.size() || cps[i] == U'\n') {
            wrapParagraph(para, wrapWidth, &lines);
            para.clear();
            continue;
        }
        if (cps[i] == U'\r') continue;
        // A character without a glyph is dropped and takes up no width.
        if (const GlyphInfo* info = _face->getGlyph(cps[i])) para.push_back({cps[i], info});
    }
    // The loop makes one empty line even from empty text; without this an empty label would be one
    // line high.
    if (_text.empty()) lines.clear();

    std::vector<float> widths;
    float widest = 0.f;
    for (const auto& line : lines) {
        widths.push_back(widthOf(line));
        widest = std::max(widest, widths.back());
    }
    const float lineHeight = _face->getLineHeight();
    const float textHeight = lineHeight * float(lines.size());
    const Size size(_dimensions.width > 0.f ? _dimensions.width : widest,
                    _dimensions.height > 0.f ? _dimensions.height : textHeight);
    _lineCount = int(lines.size());

    // The top edge of the first line. With a box 100 high and text 40 high, it is 100 for top, 70
    // for centre and 40 for bottom alignment. Text taller than its box gives a negative difference
    // and sticks out.
    float top = size.height;
    if (_vAlignment == TextVAlignment::Center)
        top -= (size.height - textHeight) * 0.5f;
    else if (_vAlignment == TextVAlignment::Bottom)
        top -= size.height - textHeight;

    for (size_t li = 0; li < lines.size(); ++li) {
        // Uses the width without trailing blanks, so they do not shift the visible text: a line of
        // 60 in a box of 100 starts at 20 when centred and at 40 when right-aligned.
        float pen = 0.f;
        if (_hAlignment == TextHAlignment::Center)
            pen = (size.width - widths[li]) * 0.5f;
        else if (_hAlignment == TextHAlignment::Right)
            pen = size.width - widths[li];
        // With top 40, ascender 16 and line height 20, the first two baselines are at 24 and 4.
        const float baseline = top - _face->getAscender() - lineHeight * float(li);
        for (const Laid& g : lines[li]) {
            Glyph out;
            out.codepoint = g.cp;
            out.line = int(li);
            out.penX = pen;
            out.page = g.info->page;
            out.texX = g.info->x;
            out.texY = g.info->y;
            // bearingY reaches from the baseline up to the glyph's top, while a Rect starts at its
            // bottom: bearing 12 and height 15 put the bottom 3 below the baseline. A glyph with a
            // negative page has no picture; it keeps its place in the list with an empty rect, and
            // drawing skips it.
            if (g.info->page >= 0) {
                out.rect = Rect(pen + float(g.info->bearingX), baseline + float(g.info->bearingY - g.info->height),
                                float(g.info->width), float(g.info->height));
            } else {
                out.rect = Rect(pen, baseline, 0.f, 0.f);
            }
            _glyphs.push_back(out);
            pen += g.info->advance;
        }
    }
    setContentSize(size);
}

void Label::draw(Renderer* renderer, const Mat4& transform) {
    if (!renderer || !_face || _glyphs.empty()) return;
    // The outline: the glyphs in the outline colour, moved by the outline's
    // width in the eight directions, under the text.
    if (_outline && _outlineSize > 0) {
        const float w = float(_outlineSize);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0) drawGlyphs(renderer, transform, _outlineColor, Vec2(float(dx) * w, float(dy) * w));
    }
    drawGlyphs(renderer, transform, _textColor, Vec2::ZERO);
}

// Makes one pass over the laid glyphs in a single colour, sending a batch for each run of glyphs
// on the same page. The node's displayed colour and opacity are multiplied into the given colour,
// so fading the node fades outline and text alike.
void Label::drawGlyphs(Renderer* renderer, const Mat4& transform, const Color4B& colour, const Vec2& offset) {
    const Color3B& c = getDisplayedColor();
    const unsigned alpha = unsigned(getDisplayedOpacity()) * colour.a / 255u;
    if (alpha == 0) return;
    // Premultiplied vertex colour, to match the premultiplied glyph pages.
    auto channel = [alpha](unsigned node, unsigned text) { return uint8_t(node * text / 255u * alpha / 255u); };
    Vertex proto;
    // For example, a text channel of 200 on a white node with alpha 128 becomes 200 * 128 / 255 =
    // 100. The result never exceeds alpha, as premultiplied blending expects.
    proto.r = channel(c.r, colour.r);
    proto.g = channel(c.g, colour.g);
    proto.b = channel(c.b, colour.b);
    proto.a = uint8_t(alpha);

    const float inv = 1.f / float(FontFace::kPageSize);
    std::vector<Quad> quads;
    int page = -1;
    // Draws with the current value of page, so it must run before page changes and once more after
    // the loop for the last batch.
    auto flush = [&]() {
        if (!quads.empty())
            renderer->drawQuads(_face->getPageTexture(page), quads.data(), quads.size(),
                                BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
        quads.clear();
    };
    for (const Glyph& g : _glyphs) {
        if (g.page < 0) continue;
        if (g.page != page) {
            flush();
            page = g.page;
        }
        // Texel positions become 0..1 coordinates of a square page. The rect's width and height
        // hold the glyph's whole texel counts, so casting them back to int loses nothing.
        const float u0 = float(g.texX) * inv, v0 = float(g.texY) * inv;
        const float u1 = float(g.texX + int(g.rect.size.width)) * inv;
        const float v1 = float(g.texY + int(g.rect.size.height)) * inv;
        auto corner = [&](float x, float y, float u, float v) {
            Vertex vx = proto;
            // The offset is added before the transform, so the outline scales and rotates with the
            // label.
            const Vec3 p = transform.transformPoint(Vec3(x + offset.x, y + offset.y, 0.f));
            vx.x = p.x;
            vx.y = p.y;
            vx.z = p.z;
            vx.u = u;
            vx.v = v;
            return vx;
        };
        Quad q;
        // Page rows run downwards while y points up, so the bottom corners take v1 and the top
        // corners v0.
        q.bl = corner(g.rect.getMinX(), g.rect.getMinY(), u0, v1);
        q.br = corner(g.rect.getMaxX(), g.rect.getMinY(), u1, v1);
        q.tl = corner(g.rect.getMinX(), g.rect.getMaxY(), u0, v0);
        q.tr = corner(g.rect.getMaxX(), g.rect.getMaxY(), u1, v0);
        quads.push_back(q);
    }
    flush();
}

}  // namespace engine
