// Text labels: wrapping, measured size, alignment, fonts that are missing,
// and the quads a label hands to the renderer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/FontAtlas.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using engine::Label;
using engine::Size;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

// The fonts come from the system's DejaVu directory. SetUp joins a file name straight onto this
// string, so the trailing slash is needed, and a machine without these fonts fails in the
// fixture's copy step before a test body runs.
const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// Stands in for a real renderer by keeping a copy of what drawQuads receives. The other overrides
// drop their input, so a test reads the outcome of Label::draw from the recorded calls alone.
struct RecordingRenderer : engine::Renderer {
    struct Call {
        // Not owned: the pointer is good only while something else keeps the texture alive.
        engine::Texture2D* texture;
        std::vector<engine::Quad> quads;
        engine::BlendFunc blend;
    };
    std::vector<Call> calls;
    void drawQuads(engine::Texture2D* t, const engine::Quad* q, size_t n, const engine::BlendFunc& b,
                   engine::GLProgramState*) override {
        // The array is copied because the pointer belongs to the caller, who may reuse or free it
        // once this call returns.
        calls.push_back({t, std::vector<engine::Quad>(q, q + n), b});
    }
    void drawTriangles(engine::Texture2D*, const engine::Vertex*, size_t, const engine::BlendFunc&,
                       engine::GLProgramState*) override {}
    void drawLines(const engine::Vertex*, size_t, float) override {}
    void pushScissor(const engine::Rect&) override {}
    void popScissor() override {}
    // Sums over all recorded calls, so the count does not depend on how the label splits its quads
    // into batches.
    size_t quadCount() const {
        size_t n = 0;
        for (const auto& c : calls) n += c.quads.size();
        return n;
    }
};

// Gives each test its own directory with two fonts: fonts/text.ttf is proportional and
// fonts/mono.ttf has one width for all characters. Tests name fonts by these relative paths, which
// the search path resolves into that directory.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // Each test uses the same relative font names, so faces cached by an earlier test are
        // dropped before files of the same names are copied to a new place.
        engine::FontFace::purgeCache();
        fs::create_directories(dir / "fonts");
        fs::copy_file(std::string(kDejaVu) + "DejaVuSans.ttf", dir / "fonts/text.ttf");
        fs::copy_file(std::string(kDejaVu) + "DejaVuSansMono.ttf", dir / "fonts/mono.ttf");
        engine::FileUtils::getInstance()->setSearchPaths({dir.string()});
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the cached faces go while
        // dir still exists.
        engine::FontFace::purgeCache();
        engine::Director::getInstance()->reset();
    }

    // Width of one character of the monospaced font at size 20.
    float monoAdvance() {
        // With a monospaced font the width of a one-letter label is the advance of each character,
        // which lets a test state line widths in characters.
        Label* l = Label::createWithTTF("M", "fonts/mono.ttf", 20);
        return l->getContentSize().width;
    }
    // Rebuilds the text of one line, counted from 0, by picking the glyphs laid out on it in list
    // order. A line without glyphs gives an empty string, which is how a blank line is recognised.
    static std::string lineText(const Label* l, int line) {
        std::u32string cps;
        for (const auto& g : l->getGlyphs())
            if (g.line == line) cps.push_back(g.codepoint);
        return engine::encodeUtf8(cps);
    }

    holdline_test::TempDir dir{"label"};
};

// Checks line breaking with widths given in characters. A break falls at a space where one is
// available, a word wider than the line is cut, and a newline breaks at any width.
TEST_F(LabelTest, WrapsAtTheWidthAtSpacesAndInsideWordsTooWideForALine) {
    const float a = monoAdvance();
    ASSERT_GT(a, 0.f);
    struct Case {
        const char* text;
        // In units of monoAdvance(); 0 means no limit, so only newlines break the text.
        float widthInChars;
        std::vector<std::string> lines;
    };
    // The widths end in a half so that float rounding cannot decide whether a character fits. At
    // 10.5, "alpha beta" takes 10 characters and fits, while " gamma" would bring the line to 16
    // and moves down. At 5.5 the 14-letter word is cut into 5, 5 and 4 letters.
    const Case cases[] = {
        {"alpha beta gamma", 10.5f, {"alpha beta", "gamma"}},
        {"abcdefghijklmnopqrstuvwxyz", 10.5f, {"abcdefghij", "klmnopqrst", "uvwxyz"}},
        {"ab cdefghijklmnop qr", 5.5f, {"ab", "cdefg", "hijkl", "mnop", "qr"}},
        {"aaa   bbb", 4.5f, {"aaa", "bbb"}},
        {"one\ntwo", 0.f, {"one", "two"}},
        {"a\n\nb", 0.f, {"a", "", "b"}},
        {"ЖЖЖЖЖЖЖ", 3.5f, {"ЖЖЖ", "ЖЖЖ", "Ж"}},  // several bytes a character
        {"short", 0.f, {"short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* l = Label::createWithTTF(c.text, "fonts/mono.ttf", 20);
        l->setMaxLineWidth(c.widthInChars * a);
        // Stops the test on a wrong count, since comparing the lines one by one would then only
        // add noise.
        ASSERT_EQ(l->getStringNumLines(), int(c.lines.size()));
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(lineText(l, int(i)), c.lines[i]);
        // Blank lines count in full: "a\n\nb" is three line heights tall.
        EXPECT_FLOAT_EQ(l->getContentSize().height, l->getLineHeight() * float(c.lines.size()));
        // With no limit there is no upper bound to compare the width with.
        if (c.widthInChars > 0.f) {
            EXPECT_LE(l->getContentSize().width, c.widthInChars * a);
        }
        // Labels are left-aligned here, so a pen position of 0 marks the first glyph of a line. In
        // "aaa   bbb" at 4.5 the break falls inside the run of blanks, and none of them may be
        // carried to the second line.
        for (const auto& g : l->getGlyphs()) {
            if (g.penX == 0.f) {
                EXPECT_NE(g.codepoint, U' ') << "a wrapped line starts with a blank";
            }
        }
    }
}

TEST_F(LabelTest, MeasuredSizeIsStableAndGrowsWithTheText) {
    Label* first = Label::createWithTTF("Hold the line", "fonts/text.ttf", 24);
    Label* again = Label::createWithTTF("Hold the line", "fonts/text.ttf", 24);
    Label* longer = Label::createWithTTF("Hold the line, soldier", "fonts/text.ttf", 24);
    ASSERT_GT(first->getContentSize().width, 0.f);
    // Two separate labels with equal text, font and size must measure exactly alike, so no
    // tolerance is used.
    EXPECT_EQ(first->getContentSize(), again->getContentSize());
    EXPECT_GT(longer->getContentSize().width, first->getContentSize().width);
    EXPECT_EQ(longer->getContentSize().height, first->getContentSize().height);
    // Line height comes from the face, not from the glyphs of the text.
    Label* low = Label::createWithTTF("aaa", "fonts/text.ttf", 24);
    EXPECT_EQ(low->getContentSize().height, first->getContentSize().height);
    // A loose lower bound, 21.6 for size 24, which avoids pinning the exact metrics of the
    // installed font.
    EXPECT_GT(first->getLineHeight(), 24.f * 0.9f);

    // Changing the text re-measures; going back gives the first size again.
    const Size before = first->getContentSize();
    first->setString("Hold");
    EXPECT_LT(first->getContentSize().width, before.width);
    first->setString("Hold the line");
    EXPECT_EQ(first->getContentSize(), before);
    first->setString("");
    // Empty text has no height either; it does not keep the height of one blank line.
    EXPECT_EQ(first->getContentSize(), Size::ZERO);
}

// The widest line sets the content width, and each shorter line is shifted within it by the slack.
// The size must therefore be equal for all three alignments while the start of the short line
// differs.
TEST_F(LabelTest, AlignmentMovesGlyphsButNotTheSize) {
    const std::string text = "a long first line\nshort";
    // Returns the pen position of the first glyph on the second line. The result is -1 when that
    // line has no glyphs, a value that matches none of the expected starts.
    auto shortLineStart = [](const Label* l) {
        for (const auto& g : l->getGlyphs())
            if (g.line == 1) return g.penX;
        return -1.f;
    };
    // Size::ZERO sets no fixed box, so alignment works against the label's own widest line.
    Label* left = Label::createWithTTF(text, "fonts/text.ttf", 20, Size::ZERO, TextHAlignment::Left);
    Label* centre = Label::createWithTTF(text, "fonts/text.ttf", 20, Size::ZERO, TextHAlignment::Center);
    Label* right = Label::createWithTTF(text, "fonts/text.ttf", 20, Size::ZERO, TextHAlignment::Right);
    EXPECT_EQ(left->getContentSize(), centre->getContentSize());
    EXPECT_EQ(left->getContentSize(), right->getContentSize());
    const float width = left->getContentSize().width;
    // The short word is measured on its own to work out the slack independently of the label under
    // test.
    Label* shortOnly = Label::createWithTTF("short", "fonts/text.ttf", 20);
    const float shortWidth = shortOnly->getContentSize().width;

    EXPECT_FLOAT_EQ(shortLineStart(left), 0.f);
    EXPECT_NEAR(shortLineStart(centre), (width - shortWidth) / 2.f, 0.01f);
    EXPECT_NEAR(shortLineStart(right), width - shortWidth, 0.01f);
    // The long line fills the width under every alignment.
    EXPECT_FLOAT_EQ(left->getGlyphs().front().penX, right->getGlyphs().front().penX);

    // Switching alignment on a live label moves the same glyphs.
    left->setAlignment(TextHAlignment::Right);
    // The new alignment must take effect without setting the text again, and must match a label
    // created right-aligned.
    EXPECT_NEAR(shortLineStart(left), width - shortWidth, 0.01f);
    EXPECT_EQ(left->getContentSize(), right->getContentSize());
}

TEST_F(LabelTest, DimensionsFixTheSizeAndPlaceTheTextInside) {
    const Size box(300.f, 200.f);
    // The three labels differ in both directions at once, so one glyph each is enough to check
    // horizontal and vertical placement.
    Label* top = Label::createWithTTF("x", "fonts/text.ttf", 20, box, TextHAlignment::Left, TextVAlignment::Top);
    Label* middle =
        Label::createWithTTF("x", "fonts/text.ttf", 20, box, TextHAlignment::Center, TextVAlignment::Center);
    Label* bottom =
        Label::createWithTTF("x", "fonts/text.ttf", 20, box, TextHAlignment::Right, TextVAlignment::Bottom);
    // With dimensions given, the content size is the box itself and not the extent of the text.
    for (Label* l : {top, middle, bottom}) EXPECT_EQ(l->getContentSize(), box);
    // These references point into the labels' glyph lists, so the labels must stay unchanged while
    // they are in use.
    const auto& t = top->getGlyphs().front().rect;
    const auto& m = middle->getGlyphs().front().rect;
    const auto& b = bottom->getGlyphs().front().rect;
    // The y axis points up, so the top-aligned glyph has the largest y.
    EXPECT_GT(t.getMinY(), m.getMinY());
    EXPECT_GT(m.getMinY(), b.getMinY());
    EXPECT_LE(t.getMaxY(), box.height);
    // A loose bound: the glyph may reach below the box's bottom edge at 0, but by no more than one
    // line height.
    EXPECT_GE(b.getMinY(), -top->getLineHeight());
    EXPECT_GT(b.getMinX(), m.getMinX());
    EXPECT_GT(m.getMinX(), t.getMinX());

    // A dimensions width wraps like a maximum line width.
    Label* wrapped = Label::createWithTTF("one two three four five six seven", "fonts/text.ttf", 20);
    wrapped->setWidth(80.f);
    // The font is proportional, so the test asks for more than two lines and leaves the exact
    // number open.
    EXPECT_GT(wrapped->getStringNumLines(), 2);
    // The width is exactly the 80 that was set, even when no line fills it.
    EXPECT_EQ(wrapped->getContentSize().width, 80.f);
}

// Bad bytes and characters without a glyph leave no entry in the glyph list, and the text after
// them is still laid out.
TEST_F(LabelTest, MalformedTextAndMissingGlyphsAreSkipped) {
    struct Case {
        std::string text;
        std::u32string glyphs;
    };
    // Some literals are split in two because a hex escape takes in all hex digits that follow:
    // "\xffb" would read the letter b as part of the escape. The same holds for the b after \x80
    // and \xad.
    const Case cases[] = {
        {"a\xff" "b", U"ab"},                // a byte that starts nothing
        {"a\xe4\xb8", U"a"},                 // a sequence cut off at the end
        {"a\x80\x80" "b", U"ab"},            // stray continuation bytes
        {"\xc3\xa9t\xc3\xa9", U"\u00e9t\u00e9"},
        {"a\xe4\xb8\xad" "b", U"ab"},        // a character the font has no glyph for
    };
    for (const Case& c : cases) {
        Label* l = Label::createWithTTF(c.text, "fonts/text.ttf", 20);
        std::u32string got;
        // Code points are compared instead of bytes, so the two-byte é counts as one glyph.
        for (const auto& g : l->getGlyphs()) got.push_back(g.codepoint);
        EXPECT_EQ(got, c.glyphs) << c.text;
    }
}

TEST_F(LabelTest, AMissingFontGivesAnEmptyLabelAndOneWarningPerFile) {
    // Capturing has to start before the first label is made, since the warning is logged while the
    // font is being looked up.
    holdline_test::LogCapture log;
    Label* a = Label::createWithTTF("hello", "fonts/gone.ttf", 20);
    // The size differs from the first label's, which shows that the warning is given once per file
    // and not once per file and size. The box of 100 by 50 must not show up as content size while
    // there is no font.
    Label* b = Label::createWithTTF("again", "fonts/gone.ttf", 30, Size(100.f, 50.f));
    // Creation still returns a label when the font is missing, so callers get an object they can
    // repair later.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    for (Label* l : {a, b}) {
        EXPECT_EQ(l->getContentSize(), Size::ZERO);
        EXPECT_TRUE(l->getGlyphs().empty());
        EXPECT_FALSE(l->hasFont());
        EXPECT_FALSE(l->getString().empty());  // the text is kept for a later font
    }
    ASSERT_EQ(log.problems(), 1u);
    EXPECT_TRUE(log.said("fonts/gone.ttf"));

    // A file that is there but is no font is refused the same way.
    ASSERT_TRUE(dir.write("fonts/broken.ttf", "not a font"));
    Label* broken = Label::createWithTTF("x", "fonts/broken.ttf", 20);
    // Made only to ask for the broken file a second time; the total below may rise by one, from 1
    // to 2.
    Label::createWithTTF("y", "fonts/broken.ttf", 20);
    EXPECT_EQ(broken->getContentSize(), Size::ZERO);
    EXPECT_EQ(log.problems(), 2u);

    // Switching to a real font brings the text back; nothing is drawn before.
    RecordingRenderer renderer;
    a->draw(&renderer, engine::Mat4::IDENTITY);
    EXPECT_EQ(renderer.quadCount(), 0u);
    // The label still holds "hello", so setting a font is enough to lay it out and give it a
    // width.
    EXPECT_TRUE(a->setTTFFont("fonts/text.ttf", 20));
    EXPECT_GT(a->getContentSize().width, 0.f);
}

// Follows one label from its colour settings through draw to the quad corners and the texels they
// point at.
TEST_F(LabelTest, DrawsOneTintedQuadPerVisibleGlyph) {
    Label* l = Label::createWithTTF("Hi you", "fonts/text.ttf", 20);
    l->setTextColor(engine::Color4B(255, 128, 0, 255));
    l->setColor(engine::Color3B(255, 255, 128));
    l->setOpacity(128);
    // These two calls play the parent's part. White and 255 are neutral factors, so the label's
    // own colour and its opacity of 128 come through unchanged.
    l->updateDisplayedColor(engine::Color3B::WHITE);
    l->updateDisplayedOpacity(255);

    RecordingRenderer renderer;
    // A pure translation, so each corner is the glyph's rectangle moved by (100, 50).
    const engine::Mat4 at = engine::Mat4::translation(100.f, 50.f);
    l->draw(&renderer, at);
    ASSERT_EQ(renderer.quadCount(), 5u);  // the space has no quad
    ASSERT_FALSE(renderer.calls.empty());
    engine::Texture2D* page = renderer.calls[0].texture;
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->hasPremultipliedAlpha());
    EXPECT_EQ(renderer.calls[0].blend, engine::BlendFunc::ALPHA_PREMULTIPLIED);

    const auto& glyph = l->getGlyphs().front();
    // The first quad belongs to the first glyph, the H, because quads are taken to follow glyph
    // order.
    const engine::Quad& q = renderer.calls[0].quads.front();
    EXPECT_FLOAT_EQ(q.bl.x, 100.f + glyph.rect.getMinX());
    EXPECT_FLOAT_EQ(q.tr.y, 50.f + glyph.rect.getMaxY());
    // Premultiplied: (255, 128*255/255, 0*128/255) at alpha 128.
    EXPECT_EQ(q.bl.a, 128);
    // The tinted colour is scaled by the alpha: red is 255*128/255 = 128, and green is
    // 128*128/255, about 64.25, stored as 64.
    EXPECT_EQ(q.bl.r, 128);
    EXPECT_EQ(q.bl.g, 64);
    EXPECT_EQ(q.bl.b, 0);

    // The quad's texture rectangle holds the rasterised glyph.
    const auto& data = page->getData();
    // The width scales both u and v below, which relies on the page being square.
    const int w = page->getPixelsWide();
    int covered = 0;
    // v grows downward in the texture, so rows run from the top corner to the bottom one. Each
    // texel is four bytes and the fourth, its alpha, is what gets compared.
    for (int y = int(q.tl.v * w); y < int(q.bl.v * w); ++y)
        for (int x = int(q.bl.u * w); x < int(q.br.u * w); ++x)
            if (data[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] > 128) ++covered;
    // More than 10 well-covered texels show that the quad points at a drawn glyph and not at an
    // empty part of the page.
    EXPECT_GT(covered, 10);

    // A fully transparent label draws nothing.
    renderer.calls.clear();
    // A parent opacity of 0 brings the displayed opacity to 0 although the label's own value stays
    // 128.
    l->updateDisplayedOpacity(0);
    l->draw(&renderer, at);
    EXPECT_EQ(renderer.quadCount(), 0u);
}

TEST_F(LabelTest, FacesAreSharedAndNewGlyphsReachTheTexture) {
    auto one = engine::FontFace::get("fonts/text.ttf", 20);
    // Sizes 20 and 20.2 must give the same face object, so near-equal sizes do not each build an
    // atlas; size 30 needs its own.
    auto two = engine::FontFace::get("fonts/text.ttf", 20.2f);
    auto other = engine::FontFace::get("fonts/text.ttf", 30);
    ASSERT_TRUE(one);
    EXPECT_EQ(one.get(), two.get());
    EXPECT_NE(one.get(), other.get());

    // Coverage of a glyph's bitmap in a page texture.
    auto coverage = [](const engine::Texture2D* page, const Label::Glyph& g) {
        long sum = 0;
        const int w = page->getPixelsWide();
        for (int y = g.texY; y < g.texY + int(g.rect.size.height); ++y)
            for (int x = g.texX; x < g.texX + int(g.rect.size.width); ++x)
                sum += page->getData()[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3];
        return sum;
    };
    Label* a = Label::createWithTTF("A", "fonts/text.ttf", 20);
    RecordingRenderer renderer;
    a->draw(&renderer, engine::Mat4::IDENTITY);
    // The recorded pointer holds no reference, so this one keeps the page alive should the atlas
    // replace it when a later glyph is placed.
    engine::RefPtr<engine::Texture2D> before = renderer.calls.at(0).texture;
    const long coverageOfA = coverage(before.get(), a->getGlyphs().front());
    EXPECT_GT(coverageOfA, 0);

    // A glyph placed later is in the texture the next label draws with, and
    // the earlier glyph is still where it was.
    Label* b = Label::createWithTTF("W", "fonts/text.ttf", 20);
    renderer.calls.clear();
    b->draw(&renderer, engine::Mat4::IDENTITY);
    // This may be the same texture object as before or a new one; the test accepts both and looks
    // only at the pixels.
    engine::Texture2D* after = renderer.calls.at(0).texture;
    EXPECT_GT(coverage(after, b->getGlyphs().front()), 0);
    // Uses the texel position that label a already stored, so an equal sum shows that labels laid
    // out earlier stay valid.
    EXPECT_EQ(coverage(after, a->getGlyphs().front()), coverageOfA);
}

}  // namespace
