// The OpenGL ES renderer, drawn headless and checked pixel by pixel: where
// nodes land and in which colour, clipping, render textures, shader
// programs and their uniforms, texture formats, batching, context loss and
// screenshots.

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/ClippingRectangleNode.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/FontAtlas.h"
#include "engine/GLProgram.h"
#include "engine/GLProgramCache.h"
#include "engine/GLProgramState.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/Screenshot.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// SetUp gives the frame and the design area this same size, so one design unit is one pixel and
// the tests can name screen pixels by design coordinates.
constexpr int kWidth = 64, kHeight = 96;

// kWhite is also the default vertex colour of quadAt, which leaves a texture's own colours as they
// are. kBlack is what the tests expect where nothing was drawn.
const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255),
    kBlack(0, 0, 0, 255);

// Pixels read back, rows top-down; at() takes design coordinates (origin bottom left).
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // x and y must lie inside the picture, since nothing here checks them. In a 64 x 96 picture y
    // = 0 is the last row: at(10, 20) reads row 75, which is pixel 75 * 64 + 10 = 4810 and byte
    // 19240.
    Color4B at(int x, int y) const {
        const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        return Color4B(p[0], p[1], p[2], p[3]);
    }
};

// Alpha is left out of the comparison, so callers that care about it must look at it themselves.
// The tolerance takes up the rounding of blending and filtering: by default a channel that is 3
// off still passes and one that is 4 off fails.
bool near(const Color4B& a, const Color4B& b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// std::to_string turns the 8-bit channels into numbers; streamed directly they would come out as
// characters.
std::string show(const Color4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

::testing::AssertionResult pixelIs(const Pixels& pixels, int x, int y, const Color4B& want) {
    // The result is an AssertionResult and not a bool, so that a failure names the pixel and both
    // colours.
    Color4B got = pixels.at(x, y);
    if (near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << show(got) << ", want "
                                         << show(want);
}
// A macro, so that a failure is reported at the line of the test that asked. It does not end the
// test, so one run shows each wrong pixel of a picture.
#define EXPECT_PIXEL(pixels, x, y, colour) EXPECT_TRUE(pixelIs((pixels), (x), (y), (colour)))

// A 2x2 picture: red top left, green top right, blue bottom left, white bottom right.
Texture2D* quadrants() {
    // The bytes run from the top row down: red and green are the first eight, blue and white the
    // last eight.
    std::vector<uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    return Texture2D::createWithData(px, 2, 2, PixelFormat::RGBA8888, true, "quadrants");
}

// With a single texel, every texture coordinate gives the same colour, however the texture is
// filtered.
Texture2D* solid(const Color4B& c, const std::string& key) {
    std::vector<uint8_t> px = {c.r, c.g, c.b, c.a};
    return Texture2D::createWithData(px, 1, 1, PixelFormat::RGBA8888, true, key);
}

// A quad in world coordinates with the whole texture on it.
Quad quadAt(float x, float y, float w, float h, const Color4B& c = kWhite) {
    // World y goes up while v goes down the picture, whose first row is its top. So the bottom
    // corners take v = 1 and the top ones v = 0: for quadAt(0, 0, 8, 8) the corner bl is (0, 0)
    // with uv (0, 1), and tr is (8, 8) with uv (1, 0).
    Quad q;
    auto set = [&](Vertex& v, float px, float py, float u, float tv) {
        v.x = px;
        v.y = py;
        v.r = c.r;
        v.g = c.g;
        v.b = c.b;
        v.a = c.a;
        v.u = u;
        v.v = tv;
    };
    set(q.bl, x, y, 0.f, 1.f);
    set(q.br, x + w, y, 1.f, 1.f);
    set(q.tl, x, y + h, 0.f, 0.f);
    set(q.tr, x + w, y + h, 1.f, 0.f);
    return q;
}

// Mean of the squares less the square of the mean. Half the pixels at 0 and half at 255 give
// 32512.5 - 127.5 * 127.5 = 16256.25; an even grey gives 0. Red alone is enough for grey pictures.
// There must be at least one pixel, as the sums are divided by their number.
double redVariance(const std::vector<uint8_t>& rgba) {
    double sum = 0.0, squares = 0.0;
    size_t n = rgba.size() / 4;
    for (size_t i = 0; i < n; ++i) {
        double v = rgba[i * 4];
        sum += v;
        squares += v * v;
    }
    double mean = sum / double(n);
    return squares / double(n) - mean * mean;
}

// The process id keeps test processes that run side by side apart, and the name keeps the tests of
// one process apart. Removing the directory first clears what an earlier process with the same id
// may have left.
fs::path freshDirectory(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("render_test_" + std::to_string(::getpid()) + "_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Collects the log lines of the renderer while alive.
struct LogCapture {
    // Level and message of each line in the order logged. The sink drops its middle argument, so
    // lines from any part of the engine land here, not just the renderer's.
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogSink previous;
    LogCapture() {
        // The sink holds a pointer to this object, so a LogCapture must stay where it was made and
        // must not be copied. It does not pass lines on to the previous sink.
        previous = setLogSink([this](LogLevel level, const std::string&, const std::string& message) {
            lines.emplace_back(level, message);
        });
    }
    // Putting the old sink back ends the use of this object before its lines go. Captures that
    // overlap must therefore end in the reverse order of their making.
    ~LogCapture() { setLogSink(previous); }
    // The level must match exactly, and part may stand anywhere in the message. Tests mostly
    // compare the result with 1, which checks both that a fault was reported and that it was not
    // reported again.
    int count(LogLevel level, const std::string& part = "") const {
        int n = 0;
        for (const auto& l : lines)
            if (l.first == level && l.second.find(part) != std::string::npos) ++n;
        return n;
    }
};

// Gives each test a reset director, a view of the design size, a live renderer and an empty root.
// A test either hands a node tree to draw(), or drives the renderer itself between beginFrame and
// endFrame and then calls screen().
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director* director = Director::getInstance();
        // The director is one instance shared by the whole process, so whatever an earlier test
        // set in it has to go first.
        director->reset();
        GLView* view = GLView::createWithFrameSize("render test", Size(kWidth, kHeight));
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ShowAll);
        director->setOpenGLView(view);
        renderer = GLRenderer::create();
        // Skipping here returns from this SetUp alone and leaves renderer and root null. The test
        // body does not run, but TearDown does, and so does the rest of a derived SetUp, which
        // must check for the skip itself.
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context can be made here";
        // The director gets a plain pointer; the fixture's unique_ptr stays the owner.
        director->setRenderer(renderer.get());
        root = Node::create();
    }
    void TearDown() override {
        // The director is reset while the renderer it was pointed at still exists. The other order
        // would leave it with a dangling pointer during its own reset.
        Director::getInstance()->reset();
        renderer.reset();
    }

    Pixels draw(Node* scene) {
        renderer->renderScene(scene);
        return screen();
    }
    // Reads back the last finished frame. EXPECT is used because ASSERT returns without a value
    // and so cannot stand in a function that gives one back.
    Pixels screen() {
        Pixels p;
        EXPECT_TRUE(renderer->readScreen(&p.rgba, &p.width, &p.height));
        return p;
    }

    std::unique_ptr<GLRenderer> renderer;
    // A plain pointer that holds no reference of its own, so a test that drains the release pool
    // should not count on root afterwards.
    Node* root = nullptr;
};

// --- nodes on screen ----------------------------------------------------------

TEST_F(RenderTest, ColourLayerFillsItsRectangleOnly) {
    // Placed at (10, 20) by its bottom left corner, the 20 x 30 layer covers x 10 to 29 and y 20
    // to 49. The probes take two opposite corners of that range and the pixel just past each edge,
    // so a shift by a single pixel fails.
    LayerColor* layer = LayerColor::create(Color4B(200, 40, 10, 255), 20.f, 30.f);
    layer->setPosition(10.f, 20.f);
    root->addChild(layer);
    Pixels p = draw(root);
    // The size is asserted, not just expected, before any pixel is read, because at() does not
    // check its bounds.
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    EXPECT_PIXEL(p, 10, 20, Color4B(200, 40, 10, 255));
    EXPECT_PIXEL(p, 29, 49, Color4B(200, 40, 10, 255));
    EXPECT_PIXEL(p, 9, 20, kBlack);
    EXPECT_PIXEL(p, 30, 49, kBlack);
    EXPECT_PIXEL(p, 10, 19, kBlack);
    EXPECT_PIXEL(p, 29, 50, kBlack);
}

TEST_F(RenderTest, SpriteShowsItsPictureTurnedFlippedAndFaded) {
    // The 2x2 picture scaled to 20x20 around (32, 48); each corner of the
    // sprite shows one colour of the picture.
    const Color4B halfRed(128, 0, 0, 255), halfGreen(0, 128, 0, 255), halfBlue(0, 0, 128, 255),
        halfWhite(128, 128, 128, 255);
    struct Case {
        const char* name;
        // Degrees, positive clockwise: a turn of 90 brings the blue bottom left corner to the top
        // left and the red one to the top right.
        float rotation;
        bool flipX, flipY;
        // The picture is drawn over black, so an opacity of 128 leaves 255 * 128 / 255 = 128 in
        // each lit channel.
        uint8_t opacity;
        Color4B tl, tr, bl, br;
    } cases[] = {
        {"plain", 0.f, false, false, 255, kRed, kGreen, kBlue, kWhite},
        {"turned 90 clockwise", 90.f, false, false, 255, kBlue, kRed, kWhite, kGreen},
        {"flipped x", 0.f, true, false, 255, kGreen, kRed, kWhite, kBlue},
        {"flipped y", 0.f, false, true, 255, kBlue, kWhite, kRed, kGreen},
        {"half opacity", 0.f, false, false, 128, halfRed, halfGreen, halfBlue, halfWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that the sprites of earlier cases are not drawn
        // underneath.
        Node* scene = Node::create();
        Sprite* sprite = Sprite::createWithTexture(quadrants(), Rect(0, 0, 2, 2));
        ASSERT_NE(sprite, nullptr);
        sprite->setScale(10.f);
        sprite->setPosition(32.f, 48.f);
        sprite->setRotation(c.rotation);
        sprite->setFlippedX(c.flipX);
        sprite->setFlippedY(c.flipY);
        sprite->setOpacity(c.opacity);
        scene->addChild(sprite);
        Pixels p = draw(scene);
        // The sprite covers x 22 to 41 and y 38 to 57, and the probes sit one pixel in from its
        // corners. A texel is ten pixels wide here, so the centre of pixel 23 is 0.15 texel from
        // the edge: inside the outer half texel, where linear filtering mixes in no neighbour.
        EXPECT_PIXEL(p, 23, 56, c.tl);
        EXPECT_PIXEL(p, 40, 56, c.tr);
        EXPECT_PIXEL(p, 23, 39, c.bl);
        EXPECT_PIXEL(p, 40, 39, c.br);
        // The background just outside each edge.
        EXPECT_PIXEL(p, 21, 48, kBlack);
        EXPECT_PIXEL(p, 42, 48, kBlack);
        EXPECT_PIXEL(p, 32, 37, kBlack);
        EXPECT_PIXEL(p, 32, 58, kBlack);
    }
}

TEST_F(RenderTest, ClippedChildIsCutAtTheClipEdgeAndNestedClipsIntersect) {
    // The outer clip keeps x and y 10 to 39, the inner one x 20 to 59 and y 0 to 59, so red may
    // show only in x 20 to 39 and y 10 to 39.
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(10, 10, 30, 30));
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(20, 0, 40, 60));
    LayerColor* outerFill = LayerColor::create(kGreen, kWidth, kHeight);
    // Both fills are as large as the screen, so any edge seen in the picture comes from a clip and
    // not from a layer's own size.
    LayerColor* innerFill = LayerColor::create(kRed, kWidth, kHeight);
    outer->addChild(outerFill);
    outer->addChild(inner);
    inner->addChild(innerFill);
    root->addChild(outer);
    // Lies outside both clips, so it shows only if the clipping has been undone by the time it is
    // drawn.
    LayerColor* after = LayerColor::create(kBlue, 4, 4);  // drawn after the clips, unclipped
    after->setPosition(56, 88);
    root->addChild(after);
    Pixels p = draw(root);
    EXPECT_PIXEL(p, 10, 10, kGreen);  // outer clip only
    EXPECT_PIXEL(p, 19, 39, kGreen);
    EXPECT_PIXEL(p, 20, 10, kRed);  // both clips
    EXPECT_PIXEL(p, 39, 39, kRed);
    EXPECT_PIXEL(p, 9, 20, kBlack);  // cut at the outer edges
    EXPECT_PIXEL(p, 40, 20, kBlack);
    EXPECT_PIXEL(p, 20, 40, kBlack);
    EXPECT_PIXEL(p, 45, 50, kBlack);  // inner clip reaches here, the outer does not
    EXPECT_PIXEL(p, 57, 89, kBlue);
}

TEST_F(RenderTest, ScissorsFromTheRendererNestAndUnwind) {
    // Same nesting as the clip nodes use, but asked of the renderer directly. The scissors are x
    // and y 10 to 39 and then 20 to 49, which leaves 20 to 39 for the red quad although it is as
    // large as the screen.
    renderer->beginFrame();
    Quad red = quadAt(0, 0, kWidth, kHeight, kRed);
    Quad green = quadAt(0, 0, 15, 15, kGreen);
    Quad blue = quadAt(50, 0, 14, 10, kBlue);
    renderer->pushScissor(Rect(10, 10, 30, 30));
    renderer->pushScissor(Rect(20, 20, 30, 30));
    // With no texture the quad shows its plain vertex colour.
    renderer->drawQuads(nullptr, &red, 1, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
    renderer->popScissor();
    // One pop must bring back the outer scissor, not remove clipping altogether: of this quad,
    // which spans 0 to 14, only 10 to 14 may show. Hence green at (12, 12) and black at (5, 5).
    renderer->drawQuads(nullptr, &green, 1, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
    renderer->popScissor();
    renderer->drawQuads(nullptr, &blue, 1, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
    renderer->endFrame();
    Pixels p = screen();
    EXPECT_PIXEL(p, 20, 20, kRed);  // inside both
    EXPECT_PIXEL(p, 39, 39, kRed);
    EXPECT_PIXEL(p, 15, 25, kBlack);  // inside the outer clip only
    EXPECT_PIXEL(p, 45, 45, kBlack);  // inside the inner clip only
    EXPECT_PIXEL(p, 12, 12, kGreen);  // back to the outer clip
    EXPECT_PIXEL(p, 5, 5, kBlack);
    EXPECT_PIXEL(p, 55, 5, kBlue);  // no clip left
}

TEST_F(RenderTest, TrianglesAndLinesLandWhereGiven) {
    renderer->beginFrame();
    Vertex tri[3];
    tri[0].x = 10, tri[0].y = 10;
    tri[1].x = 50, tri[1].y = 10;
    tri[2].x = 10, tri[2].y = 50;
    // Just green and blue are zeroed, so the expected red rests on a Vertex starting out white and
    // opaque. The line below gets its green the same way.
    for (Vertex& v : tri) v.g = v.b = 0;
    renderer->drawTriangles(nullptr, tri, 3, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
    Vertex line[2];
    // Half a unit up is the centre of pixel row 70, so a line one pixel wide fills that row and
    // does not waver between two.
    line[0].x = 0, line[0].y = 70.5f;
    line[1].x = kWidth, line[1].y = 70.5f;
    for (Vertex& v : line) v.r = v.b = 0;
    renderer->drawLines(line, 2, 1.f);
    renderer->endFrame();
    Pixels p = screen();
    // The long edge runs along x + y = 60. Pixel (15, 15) lies well inside it, while (40, 40) is
    // beyond it yet still within the triangle's bounding square.
    EXPECT_PIXEL(p, 15, 15, kRed);
    EXPECT_PIXEL(p, 40, 40, kBlack);  // beyond the long edge
    EXPECT_PIXEL(p, 32, 70, kGreen);
    EXPECT_PIXEL(p, 32, 72, kBlack);
}

TEST_F(RenderTest, ViewportFollowsTheResolutionPolicy) {
    // Twice the design width; show-all letterboxes the design area with
    // 32-pixel bars above and below.
    Director::getInstance()->getOpenGLView()->setFrameSize(Size(128, 256));
    // The frame allows a scale of 2 across and 2.67 up, and show-all takes the smaller. The 64 x
    // 96 layer becomes 128 x 192, which leaves (256 - 192) / 2 = 32 rows on either side, so red
    // covers rows 32 to 223. The probes here are in frame pixels, not design units.
    LayerColor* layer = LayerColor::create(kRed, kWidth, kHeight);
    root->addChild(layer);
    Pixels p = draw(root);
    ASSERT_EQ(p.width, 128);
    ASSERT_EQ(p.height, 256);
    EXPECT_PIXEL(p, 64, 128, kRed);
    EXPECT_PIXEL(p, 0, 32, kRed);
    EXPECT_PIXEL(p, 127, 223, kRed);
    EXPECT_PIXEL(p, 64, 31, kBlack);
    EXPECT_PIXEL(p, 64, 224, kBlack);
}

// --- textures -------------------------------------------------------------------

TEST_F(RenderTest, TexturesUploadInTheirOwnPixelFormat) {
    // Copies the value in the machine's own byte order, which is how OpenGL ES reads its packed
    // 16-bit pixel types.
    auto u16 = [](uint16_t v) {
        std::vector<uint8_t> b(2);
        std::memcpy(b.data(), &v, 2);
        return b;
    };
    struct Case {
        PixelFormat format;
        std::vector<uint8_t> pixel;
        // Each field is stretched to 0 to 255. In 0xC63F the digits C, 6 and 3 times 17 give 204,
        // 102 and 51. In RGB565, 25 of 31 gives 206, 25 of 63 gives 101 and 6 of 31 gives 49. An
        // A8 texel has no colour, so 128 merely dims the white behind it to 255 - 128 = 127.
        Color4B shown;  // over a white background
    } cases[] = {
        {PixelFormat::RGBA8888, {200, 100, 50, 255}, Color4B(200, 100, 50, 255)},
        {PixelFormat::RGB888, {200, 100, 50}, Color4B(200, 100, 50, 255)},
        {PixelFormat::RGBA4444, u16(0xC63F), Color4B(204, 102, 51, 255)},
        {PixelFormat::RGB565, u16(uint16_t((25 << 11) | (25 << 5) | 6)), Color4B(206, 101, 49, 255)},
        {PixelFormat::RGBA5551, u16(uint16_t((25 << 11) | (12 << 6) | (6 << 1) | 1)), Color4B(206, 99, 49, 255)},
        {PixelFormat::A8, {128}, Color4B(127, 127, 127, 255)},
        {PixelFormat::I8, {100}, Color4B(100, 100, 100, 255)},
        {PixelFormat::AI88, {200, 255}, Color4B(200, 200, 200, 255)},
    };
    // Over the usual black an A8 texel could not be told from nothing drawn, as it darkens the
    // background and adds no light.
    renderer->setClearColor(Color4F(1.f, 1.f, 1.f, 1.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(pixelFormatName(c.format));
        Texture2D* texture = Texture2D::createWithData(c.pixel, 1, 1, c.format, true);
        renderer->beginFrame();
        Quad q = quadAt(0, 0, 8, 8);
        renderer->drawQuads(texture, &q, 1, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
        renderer->endFrame();
        Pixels p = screen();
        EXPECT_PIXEL(p, 4, 4, c.shown);
        // Just right of the 8 x 8 quad: the background must still be white, or the colours above
        // would prove little.
        EXPECT_PIXEL(p, 12, 4, kWhite);
    }
}

TEST_F(RenderTest, TextureWithTooFewBytesDrawsBlankAndSaysSo) {
    LogCapture log;
    // A 4 x 4 RGBA8888 picture takes 64 bytes and this one has 4. It is still made; the error
    // belongs to drawing with it.
    Texture2D* texture = Texture2D::createWithData({255, 0, 0, 255}, 4, 4, PixelFormat::RGBA8888, true, "short");
    renderer->beginFrame();
    Quad q = quadAt(0, 0, 8, 8);
    renderer->drawQuads(texture, &q, 1, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
    // Drawn a second time so that the count below shows the error is logged once for the texture
    // and not once per draw.
    renderer->drawQuads(texture, &q, 1, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
    renderer->endFrame();
    EXPECT_PIXEL(screen(), 4, 4, kBlack);
    EXPECT_EQ(log.count(LogLevel::Error, "\"short\""), 1);
}

TEST_F(RenderTest, TextureFreesItsGLNameWhenItGoes) {
    RefPtr<Texture2D> texture = solid(kRed, "freed");
    renderer->beginFrame();
    Quad q = quadAt(0, 0, 8, 8);
    renderer->drawQuads(texture.get(), &q, 1, BlendFunc::ALPHA_PREMULTIPLIED, nullptr);
    renderer->endFrame();
    // The name is kept in a local, since after the texture has gone there is no object left to
    // ask.
    GLuint name = texture->getGLName();
    ASSERT_NE(name, 0u);
    EXPECT_EQ(glIsTexture(name), GL_TRUE);
    // The pool's reference has to go before ours is dropped. Otherwise reset() would not be the
    // last release, and the GL name would rightly still exist.
    PoolManager::getInstance()->drain();  // the last reference is ours
    texture.reset();
    EXPECT_EQ(glIsTexture(name), GL_FALSE);
}

// --- batching -------------------------------------------------------------------

TEST_F(RenderTest, ConsecutiveSpritesOfOneTextureAndBlendAreOneDrawCall) {
    struct Case {
        const char* name;
        int textureOf[2];  // texture of even and odd sprites
        bool oddAdditive;
        // Quads join a batch only while texture and blend stay the same from one to the next. With
        // either alternating, each of the 100 sprites differs from the one before it, so the
        // renderer must not regroup them, which would change the drawing order.
        unsigned calls;
    } cases[] = {
        {"one texture", {0, 0}, false, 1},
        {"textures alternate", {0, 1}, false, 100},
        {"blends alternate", {0, 0}, true, 100},
    };
    Texture2D* textures[2] = {solid(kRed, "a"), solid(kGreen, "b")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Node* scene = Node::create();
        for (int i = 0; i < 100; ++i) {
            Sprite* s = Sprite::createWithTexture(textures[c.textureOf[i % 2]], Rect(0, 0, 1, 1));
            // Ten columns and ten rows at a spacing of 6: sprite 37 stands at (45, 21). At a size
            // of 4 x 4 the sprites do not overlap.
            s->setPosition(float(i % 10) * 6.f + 3.f, float(i / 10) * 6.f + 3.f);
            s->setScale(4.f);
            if (c.oddAdditive && i % 2) s->setBlendFunc(BlendFunc::ADDITIVE);
            scene->addChild(s);
        }
        draw(scene);
        EXPECT_EQ(renderer->getDrawCalls(), c.calls);
        // The quad count stays at 100 in each case, which shows that fewer draw calls come from
        // joining sprites and not from dropping some.
        EXPECT_EQ(renderer->getQuadCount(), 100u);
    }
}

// --- render textures ------------------------------------------------------------

TEST_F(RenderTest, RenderTextureOfANodeEqualsThatRegionOfTheScreen) {
    // The layer reaches past the right edge of the 40-wide target and the sprite is turned by 30
    // degrees, so both the cut at the edge and slanted, filtered edges are compared.
    LayerColor* layer = LayerColor::create(Color4B(30, 60, 90, 255), 50, 40);
    layer->setPosition(5, 7);
    Sprite* sprite = Sprite::createWithTexture(quadrants(), Rect(0, 0, 2, 2));
    sprite->setScale(9.f);
    sprite->setRotation(30.f);
    sprite->setPosition(24, 30);
    root->addChild(layer);
    root->addChild(sprite);
    Pixels p = draw(root);

    RenderTexture* rt = RenderTexture::create(40, 60);
    ASSERT_NE(rt, nullptr);
    // Cleared to opaque black like the screen, so that the uncovered pixels agree as well.
    rt->beginWithClear(0, 0, 0, 1);
    rt->visit(root);
    rt->end();
    std::vector<uint8_t> region = rt->readPixels();
    ASSERT_EQ(region.size(), size_t(40 * 60 * 4));
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 40; ++x) {
            // readPixels gives rows top-down like Pixels, but for a target 60 high: row 59 - y is
            // the screen's row y. The target shows the bottom left 40 x 60 of the screen, so x and
            // y need no offset.
            const uint8_t* q = &region[(size_t(59 - y) * 40 + size_t(x)) * 4];
            if (!near(p.at(x, y), Color4B(q[0], q[1], q[2], q[3]), 1)) ++differing;
        }
    EXPECT_EQ(differing, 0);
    // And the picture shows up, the right way up, through the sprite.
    EXPECT_TRUE(rt->getSprite()->isFlippedY());
    // OpenGL draws with the bottom row first, the reverse of an uploaded picture, which is why the
    // sprite is flipped. It must show the very texture that was drawn into.
    EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexture());
}

TEST_F(RenderTest, RenderTextureFormatsKeepTheirChannelDepth) {
    // A grey ramp drawn into each format; the levels read back show the depth.
    std::vector<uint8_t> ramp;
    for (int i = 0; i < 64; ++i) ramp.insert(ramp.end(), {uint8_t(i * 4), uint8_t(i * 4), uint8_t(i * 4), 255});
    struct Case {
        PixelFormat format;
        // The ramp has 64 greys; four bits can keep 16 of them and five bits 32.
        size_t maxRedLevels;
        // A 4-bit value n reads back as n * 17, since 255 / 15 = 17. Five and six bits do not
        // stretch by a whole number, so those formats use 1, which checks nothing.
        int redStep;  // every red value is a multiple of this
        // A format without alpha reads back 255 everywhere. One with alpha must not, as the target
        // is cleared to 0 and the sprite drawn at opacity 200.
        bool opaque;
    } cases[] = {
        {PixelFormat::RGBA8888, 64, 1, false},
        {PixelFormat::RGBA4444, 16, 17, false},
        {PixelFormat::RGB565, 32, 1, true},
        {PixelFormat::RGB888, 64, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pixelFormatName(c.format));
        Sprite* sprite = Sprite::createWithTexture(
            Texture2D::createWithData(ramp, 64, 1, PixelFormat::RGBA8888, true), Rect(0, 0, 64, 1));
        // Anchored at its corner and stretched to 4 high, the 64 x 1 sprite fills the 64 x 4
        // target exactly, one ramp step to a column.
        sprite->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        sprite->setScaleY(4.f);
        sprite->setOpacity(200);  // leaves alpha to check in the formats that keep it
        RenderTexture* rt = RenderTexture::create(64, 4, c.format);
        ASSERT_NE(rt, nullptr);
        EXPECT_EQ(rt->getTexture()->getPixelFormat(), c.format);
        rt->beginWithClear(0, 0, 0, 0);
        rt->visit(sprite);
        rt->end();
        std::vector<uint8_t> px = rt->readPixels();
        std::set<int> reds;
        bool stepOk = true, opaque = true;
        for (size_t i = 0; i < px.size(); i += 4) {
            reds.insert(px[i]);
            // Alpha is held to the same step as red, because RGBA4444 stores it in four bits too.
            stepOk = stepOk && px[i] % c.redStep == 0 && (c.redStep == 1 || px[i + 3] % c.redStep == 0);
            opaque = opaque && px[i + 3] == 255;
        }
        EXPECT_LE(reds.size(), c.maxRedLevels);
        EXPECT_GE(reds.size(), size_t(10));  // the ramp is there
        EXPECT_TRUE(stepOk);
        EXPECT_EQ(opaque, c.opaque);
    }
}

TEST(RenderTextureWithoutRendererTest, IsBlankOfTheRightSizeAndFormat) {
    // No renderer is set after a reset, so the render texture has to manage without a GL context.
    Director::getInstance()->reset();
    RenderTexture* rt = RenderTexture::create(30, 20, PixelFormat::RGBA4444);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getTexture()->getPixelsWide(), 30);
    EXPECT_EQ(rt->getTexture()->getPixelsHigh(), 20);
    EXPECT_EQ(rt->getTexture()->getPixelFormat(), PixelFormat::RGBA4444);
    ASSERT_NE(rt->getSprite(), nullptr);
    rt->begin();
    // Something is really drawn, so the zeros checked below show that the calls do nothing here
    // and do not fail. Alpha is zero too: blank means see-through, not black.
    rt->visit(LayerColor::create(kRed, 30, 20));
    rt->end();
    std::vector<uint8_t> px = rt->readPixels();
    ASSERT_EQ(px.size(), size_t(30 * 20 * 4));
    EXPECT_TRUE(std::all_of(px.begin(), px.end(), [](uint8_t v) { return v == 0; }));
    Director::getInstance()->reset();
}

TEST(RenderTextureWithoutRendererTest, RefusesEmptySizesAndFormatsNothingDrawsInto) {
    LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(RenderTexture::create(10, -1), nullptr);
    EXPECT_EQ(RenderTexture::create(10, 10, PixelFormat::A8), nullptr);
    // One error for each refusal, so a caller that gets null can find the reason in the log.
    EXPECT_EQ(log.count(LogLevel::Error), 3);
    Director::getInstance()->reset();
}

// --- labels ---------------------------------------------------------------------

// The installed DejaVu face as the package's text font for one test; the
// search paths and faces come back when it goes.
class LabelRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns from that function only; without this check the font
        // would be installed for a test that does not run.
        if (IsSkipped()) return;
        const fs::path font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // Debian fonts-dejavu-core
        if (!fs::exists(font)) GTEST_SKIP() << "no DejaVu font installed";
        fs::path assets = freshDirectory("label_assets");
        fs::create_directories(assets / "fonts");
        fs::copy_file(font, assets / "fonts/text.ttf");
        saved = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({assets.string()});
        // Faces are cached, so one loaded earlier under the same relative name could otherwise
        // stand in for the file just copied.
        FontFace::purgeCache();
        // Set last, once the paths are saved and replaced. If SetUp left early, saved is still
        // empty, and TearDown must not write it back over the real search paths.
        swapped = true;
    }
    void TearDown() override {
        if (swapped) {
            // The cache is emptied again so that no later test gets this test's font under a name
            // it expects to find on its own paths.
            FontFace::purgeCache();
            FileUtils::getInstance()->setSearchPaths(saved);
        }
        RenderTest::TearDown();
    }
    std::vector<std::string> saved;
    bool swapped = false;
};

TEST_F(LabelRenderTest, LabelPixelsLieInsideItsMeasuredContentSize) {
    Label* label = Label::createWithTTF("HOLD", "fonts/text.ttf", 20);
    ASSERT_NE(label, nullptr);
    label->setPosition(32, 48);
    root->addChild(label);
    Pixels p = draw(root);
    // Root is neither moved nor scaled, so the box in its coordinates is also the box in screen
    // pixels.
    Rect box = label->getBoundingBox();
    ASSERT_GT(box.size.width, 0.f);
    int lit = 0, outside = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            Color4B c = p.at(x, y);
            // Skips pixels that are nearly black, out of a possible sum of 765, such as the
            // faintest edges of smoothed glyphs.
            if (c.r + c.g + c.b < 60) continue;
            ++lit;
            // Pixel x covers x to x + 1, so it counts as outside only when it lies wholly beyond
            // the box. Glyph edges that share a pixel with the box edge are allowed.
            if (x + 1 < box.getMinX() || x > box.getMaxX() || y + 1 < box.getMinY() || y > box.getMaxY()) ++outside;
        }
    // Without this lower bound a label that drew nothing at all would pass the check below.
    EXPECT_GT(lit, 40);
    EXPECT_EQ(outside, 0);
}

// A white label with a 2 px red outline: red rings the glyphs up to two
// pixels out and no further, and the glyphs stay white on top of it.
TEST_F(LabelRenderTest, OutlineRingsTheGlyphsByItsWidthUnderTheText) {
    Label* label = Label::createWithTTF("HOLD", "fonts/text.ttf", 20);
    ASSERT_NE(label, nullptr);
    label->setPosition(32, 48);
    root->addChild(label);
    // The same label without its outline serves as the reference for which pixels belong to the
    // glyphs.
    const Pixels plain = draw(root);
    label->enableOutline(Color4B(255, 0, 0, 255), 2);
    const Pixels outlined = draw(root);
    const Rect box = label->getBoundingBox();

    int red = 0, redFar = 0, whiteKept = 0, white = 0;
    for (int y = 0; y < outlined.height; ++y)
        for (int x = 0; x < outlined.width; ++x) {
            const Color4B c = outlined.at(x, y);
            const Color4B before = plain.at(x, y);
            if (before.r > 200 && before.g > 200 && before.b > 200) {
                ++white;
                // The outline colour has no green or blue, so a glyph pixel that keeps both high
                // was not covered by it.
                if (c.g > 200 && c.b > 200) ++whiteKept;
            }
            if (c.r > 100 && c.g < 60 && c.b < 60) {
                ++red;
                // The box test of the label above, widened by the outline's 2 pixels: x + 1 < minX
                // - 2 is written as x + 3 < minX.
                if (x + 3 < box.getMinX() || x > box.getMaxX() + 2 || y + 3 < box.getMinY() || y > box.getMaxY() + 2)
                    ++redFar;
            }
        }
    EXPECT_GT(red, 40);
    EXPECT_EQ(redFar, 0);
    ASSERT_GT(white, 20);
    EXPECT_EQ(whiteKept, white);
    EXPECT_EQ(label->getBoundingBox().size, box.size);

    // No width, no outline.
    label->enableOutline(Color4B(255, 0, 0, 255), -1);
    const Pixels none = draw(root);
    int redLeft = 0;
    for (int y = 0; y < none.height; ++y)
        for (int x = 0; x < none.width; ++x) {
            const Color4B c = none.at(x, y);
            if (c.r > 100 && c.g < 60 && c.b < 60) ++redLeft;
        }
    EXPECT_EQ(redLeft, 0);
}

// --- programs -------------------------------------------------------------------

class BlurTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // After a skip in the base SetUp there is no renderer, and the rest would be work for a
        // test that does not run.
        if (!renderer) return;
        // The shader from the asset package, through the file utilities.
        fs::path assets = freshDirectory("blur_assets");
        fs::create_directories(assets / "Shaders");
        // Starts from the path this source was compiled under, so the shader is taken from the
        // source tree and not from the search paths.
        fs::path source = fs::path(__FILE__).parent_path() / "../../assets/Shaders/changed_Blur.fsh";
        ASSERT_TRUE(fs::exists(source)) << source;
        fs::copy_file(source, assets / "Shaders/changed_Blur.fsh");
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        // The temporary directory becomes the sole search path, so the relative name used by the
        // test can only find the file copied here.
        FileUtils::getInstance()->setSearchPaths({assets.string()});
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(savedPaths);
        RenderTest::TearDown();
    }
    std::vector<std::string> savedPaths;
};

TEST_F(BlurTest, BlurShaderHalvesTheVarianceOfACheckerboard) {
    GLProgram* blur = GLProgram::createWithFragmentFile(GLProgram::positionTextureColorNoMVPVertexShader(),
                                                        "Shaders/changed_Blur.fsh");
    ASSERT_NE(blur, nullptr);
    std::vector<uint8_t> board;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Whole division makes cells of 2 x 2 pixels, and the parity of their column plus row
            // picks the colour: x 0 and 1 in the top row are black, x 2 and 3 white.
            uint8_t v = ((x / 2 + y / 2) % 2) ? 255 : 0;
            board.insert(board.end(), {v, v, v, 255});
        }
    Texture2D* texture = Texture2D::createWithData(board, 32, 32, PixelFormat::RGBA8888, true);

    // Draws the same sprite into a fresh target of its own size each time. The program state is
    // the one thing that differs, so a change in variance comes from the shader. A null state
    // gives the default program.
    auto capture = [&](GLProgramState* state) {
        Sprite* sprite = Sprite::createWithTexture(texture, Rect(0, 0, 32, 32));
        sprite->setPosition(16, 16);
        sprite->setGLProgramState(state);
        RenderTexture* rt = RenderTexture::create(32, 32);
        rt->beginWithClear(0, 0, 0, 1);
        rt->visit(sprite);
        rt->end();
        return rt->readPixels();
    };
    // "blurRadius" and "sampleNum" stay unset: the shader's defaults apply.
    GLProgramState* state = GLProgramState::getOrCreateWithGLProgram(blur);
    state->setUniformVec2("resolution", Vec2(32, 32));
    double sharp = redVariance(capture(nullptr));
    double blurred = redVariance(capture(state));
    // An ideal board has a variance of about 16256; the bound leaves room but rules out a blank
    // target, whose variance of 0 would make the blurred one pass or fail for the wrong reason.
    EXPECT_GT(sharp, 10000.0);  // the board really is drawn
    EXPECT_LE(blurred, sharp / 2.0);
}

TEST_F(RenderTest, NamedUniformsOfEveryKindReachTheProgram) {
    const char* fragment = R"(
        precision mediump float;
        varying vec4 v_color;
        varying vec2 v_texCoord;
        uniform float f;
        uniform vec2 v2;
        uniform vec3 v3;
        uniform vec4 v4;
        uniform int i;
        uniform sampler2D extra;
        void main() {
            gl_FragColor = vec4(f * v4.x, v2.y * float(i) / 4.0, v3.z * texture2D(extra, vec2(0.5)).g, 1.0);
        })";
    // Red is 0.8 * 0.5 = 0.4, or 102. Green is 1 * 2 / 4 = 0.5, or 128. Blue is 1 times the extra
    // texture's green, 200. The unused vector components are 0, so reading the wrong one would
    // darken a channel.
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::positionTextureColorVertexShader(), fragment);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    state->setUniformFloat("f", 0.8f);
    state->setUniformVec2("v2", Vec2(0.f, 1.f));
    state->setUniformVec3("v3", Vec3(0.f, 0.f, 1.f));
    state->setUniformVec4("v4", 0.5f, 0.f, 0.f, 0.f);
    state->setUniformInt("i", 2);
    // A second texture besides the one the quad is drawn with, so the sampler has to be bound to a
    // unit of its own.
    state->setUniformTexture("extra", solid(Color4B(0, 200, 0, 255), "extra"));
    renderer->beginFrame();
    Quad q = quadAt(0, 0, 8, 8);
    renderer->drawQuads(quadrants(), &q, 1, BlendFunc::DISABLE, state);
    renderer->endFrame();
    EXPECT_PIXEL(screen(), 4, 4, Color4B(102, 128, 200, 255));
}

TEST_F(RenderTest, BadShaderGivesTheCompilerLogAndNull) {
    LogCapture log;
    GLProgram* bad = GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMVPVertexShader(),
                                                     "void main() { gl_FragColor = undeclaredThing; }");
    // While a renderer lives the program is compiled at once, so the caller learns of the failure
    // here and not at the first draw.
    EXPECT_EQ(bad, nullptr);
    ASSERT_EQ(log.count(LogLevel::Error, "fragment shader does not compile"), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "undeclaredThing"), 1);  // the compiler's own words
}

TEST_F(RenderTest, ProgramThatFailsAtFirstUseLeavesTheDefaultProgramDrawing) {
    // Made while no context lives, the program is compiled only when drawn.
    Director::getInstance()->setRenderer(nullptr);
    // The director has been told to forget the renderer before it is destroyed, so it keeps no
    // pointer to a dead one.
    renderer.reset();
    GLProgram* bad = GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMVPVertexShader(),
                                                     "void main() { gl_FragColor = undeclaredThing; }");
    ASSERT_NE(bad, nullptr);
    renderer = GLRenderer::create();
    ASSERT_NE(renderer, nullptr);
    LogCapture log;
    Sprite* sprite = Sprite::createWithTexture(quadrants(), Rect(0, 0, 2, 2));
    sprite->setScale(10.f);
    sprite->setPosition(32, 48);
    sprite->setGLProgramState(GLProgramState::create(bad));
    root->addChild(sprite);
    draw(root);
    // The second frame shows that the failed program is not compiled, or reported, again: the log
    // must hold the error once.
    Pixels p = draw(root);
    EXPECT_PIXEL(p, 23, 56, kRed);
    EXPECT_PIXEL(p, 40, 39, kWhite);
    EXPECT_EQ(log.count(LogLevel::Error, "undeclaredThing"), 1);
}

// --- context loss ---------------------------------------------------------------

TEST_F(RenderTest, RecreatedContextUploadsTexturesRebuildsProgramsAndTellsListeners) {
    const char* tint = R"(
        precision mediump float;
        varying vec4 v_color;
        varying vec2 v_texCoord;
        uniform sampler2D u_texture;
        uniform vec3 tint;
        void main() { gl_FragColor = vec4(tint, 1.0) * texture2D(u_texture, v_texCoord); })";
    GLProgram* program = GLProgram::createWithByteArrays(GLProgram::positionTextureColorNoMVPVertexShader(), tint);
    ASSERT_NE(program, nullptr);
    GLProgramState* state = GLProgramState::create(program);
    // Red becomes black and white becomes cyan under this tint. The value is set once, before the
    // context is lost, so it must be kept outside the context to show again afterwards.
    state->setUniformVec3("tint", Vec3(0.f, 1.f, 1.f));  // drops red
    Sprite* plain = Sprite::createWithTexture(quadrants(), Rect(0, 0, 2, 2));
    plain->setScale(10.f);
    plain->setPosition(16, 48);
    Sprite* tinted = Sprite::createWithTexture(quadrants(), Rect(0, 0, 2, 2));
    tinted->setScale(10.f);
    tinted->setPosition(48, 48);
    tinted->setGLProgramState(state);
    root->addChild(plain);
    root->addChild(tinted);
    Pixels before = draw(root);

    int told = 0;
    Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        GLRenderer::EVENT_RENDERER_RECREATED, [&](EventCustom*) { ++told; });
    // A new context has none of the old one's textures and programs, so everything drawn after
    // this must have been made again from what the engine keeps in memory.
    ASSERT_TRUE(renderer->recreateContext());
    EXPECT_EQ(told, 1);
    Pixels after = draw(root);
    // x 7 and 24 are corner pixels of the plain sprite, 39 and 56 of the tinted one. They are
    // compared with the frame drawn before the loss.
    for (int x : {7, 24, 39, 56})
        for (int y : {39, 56}) EXPECT_PIXEL(after, x, y, before.at(x, y));
    // These two fixed colours prove that the tint was at work; two equally wrong frames would
    // satisfy the loop above.
    EXPECT_PIXEL(after, 39, 56, kBlack);   // the tinted red corner
    EXPECT_PIXEL(after, 56, 39, Color4B(0, 255, 255, 255));
}

// --- whole-renderer behaviour ---------------------------------------------------

TEST_F(RenderTest, OnlyOneRendererLivesAtATime) {
    LogCapture log;
    EXPECT_EQ(GLRenderer::create(), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "only one"), 1);
    // The refused attempt must leave the living renderer in place as the current one.
    EXPECT_EQ(GLRenderer::current(), renderer.get());
}

TEST_F(RenderTest, ScreenshotWritesTheFrameAsPNG) {
    LayerColor* layer = LayerColor::create(kGreen, 10, 10);
    root->addChild(layer);
    draw(root);
    fs::path dir = freshDirectory("screenshot");
    std::string error;
    ASSERT_TRUE(saveScreenshot((dir / "frame.png").string(), &error)) << error;
    std::ifstream in(dir / "frame.png", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    ASSERT_EQ(image.getWidth(), kWidth);
    ASSERT_EQ(image.getHeight(), kHeight);
    std::vector<uint8_t> rgba = image.toRGBA8888();
    // The decoded rows are top-down, as at() expects. The green square is at the bottom left, so a
    // file written upside down would show black at (5, 5).
    Pixels p{kWidth, kHeight, rgba};
    EXPECT_PIXEL(p, 5, 5, kGreen);
    EXPECT_PIXEL(p, 5, 15, kBlack);

    // The parent directory does not exist, so the file cannot be opened and the reason has to come
    // back in error.
    EXPECT_FALSE(saveScreenshot((dir / "missing" / "frame.png").string(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(ScreenshotWithoutRendererTest, FailsWithAReason) {
    LogCapture log;
    std::string error;
    EXPECT_FALSE(saveScreenshot((freshDirectory("no_renderer") / "x.png").string(), &error));
    EXPECT_NE(error.find("no renderer"), std::string::npos);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
}

TEST(RendererWithoutDriverTest, DrawingTurnsOffWithOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, EGL untouched
    // Everything happens in a child process, so the changed environment and log sink do not touch
    // other tests. Only the exit code comes back: 0 when both attempts gave null and exactly one
    // warning was logged.
    EXPECT_EXIT(
        {
            std::string vendors = (fs::path(::testing::TempDir()) / "no_such_vendor.json").string();
            setenv("__EGL_VENDOR_LIBRARY_FILENAMES", vendors.c_str(), 1);
            int warnings = 0;
            setLogSink([&](LogLevel level, const std::string&, const std::string&) {
                // Counted across both attempts to create a renderer, so a second warning from the
                // second attempt makes the child exit with 1.
                if (level == LogLevel::Warning) ++warnings;
            });
            bool bothNull = !GLRenderer::create() && !GLRenderer::create();
            std::exit(bothNull && warnings == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
