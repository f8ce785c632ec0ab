// Sprites: frames, trimming, flips, the quad they draw, the look-up hooks;
// and the sprite batch.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "support/EngineFixture.h"

using namespace engine;
using holdline_test::EngineFixture;
using holdline_test::LogCapture;
using holdline_test::RecordingRenderer;

namespace {

// Puts test hooks in place of the resource caches' and restores them.
class HookSwap {
public:
    // The current hooks are saved in the initialiser list, before the body replaces them; the
    // other way round the destructor would put the test hooks back. Passing nullptr leaves that
    // hook unset.
    HookSwap(Sprite::TextureLoader loader, Sprite::FrameLookup lookup)
        : _loader(Sprite::getTextureLoader()), _lookup(Sprite::getFrameLookup()) {
        Sprite::setTextureLoader(std::move(loader));
        Sprite::setFrameLookup(std::move(lookup));
    }
    // Runs on early returns too, so a failed ASSERT in a test can't leave its hooks behind for the
    // next one.
    ~HookSwap() {
        Sprite::setTextureLoader(_loader);
        Sprite::setFrameLookup(_lookup);
    }

private:
    Sprite::TextureLoader _loader;
    Sprite::FrameLookup _lookup;
};

// Positions are in points and may be off by a thousandth. Texture coordinates run from 0 to 1,
// where one pixel of the 256 wide atlas is about 0.0039, so they need the tighter bound to show an
// error of a single pixel.
void expectVertex(const Vertex& v, float x, float y, float u, float vv) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
    EXPECT_NEAR(v.u, u, 1e-5f);
    EXPECT_NEAR(v.v, vv, 1e-5f);
}

class SpriteTest : public EngineFixture {
protected:
    // The base fixture is set up first because the atlas and the frame are engine objects.
    void SetUp() override {
        EngineFixture::SetUp();
        // The sides differ so that dividing by the wrong one, or swapping u and v, gives wrong
        // numbers.
        atlas = Texture2D::createEmpty(256, 128, PixelFormat::RGBA8888, "atlas");
        // A trimmed frame: 30x40 of a 50x60 picture, its centre 5 right and 3 down.
        trimmed = SpriteFrame::create(atlas.get(), Rect(10, 20, 30, 40), false, Vec2(5, -3), Size(50, 60));
    }
    RefPtr<Texture2D> atlas;
    RefPtr<SpriteFrame> trimmed;
};

}  // namespace

// The untrimmed rectangle would start at (50 - 30) / 2 = 10 across and (60 - 40) / 2 = 10 up. The
// offset of 5, -3 moves it to 15, 7. A flip mirrors the offset as well as the pixels: 10 - 5 = 5
// across, and 10 + 3 = 13 up.
TEST_F(SpriteTest, TrimmedFrameSitsInTheOriginalSizeAndFlipsMirrorIt) {
    Sprite* s = Sprite::createWithSpriteFrame(trimmed.get());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(50, 60));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));

    // Texture rows count downwards, so the top edge t is the smaller v, while y in the node grows
    // upwards. That is why the bottom left corner takes b when nothing is flipped.
    const float l = 10 / 256.f, r = 40 / 256.f, t = 20 / 128.f, b = 60 / 128.f;
    struct Case {
        bool flipX, flipY;
        float x0, y0;                   // bottom left of the drawn rectangle in the node
        float blU, blV, trU, trV;       // texture corners
    };
    const Case cases[] = {
        {false, false, 15, 7, l, b, r, t},
        {true, false, 5, 7, r, b, l, t},
        {false, true, 15, 13, l, t, r, b},
        {true, true, 5, 13, r, t, l, b},
    };
    // One sprite goes through the four cases, so switching a flip off again is tested too.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << " flipY " << c.flipY);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        // With the identity transform the quad comes out in the sprite's own coordinates, where
        // 0,0 is the bottom left of the 50 x 60 picture.
        Quad q = s->makeQuad(Mat4::IDENTITY);
        expectVertex(q.bl, c.x0, c.y0, c.blU, c.blV);
        expectVertex(q.tr, c.x0 + 30, c.y0 + 40, c.trU, c.trV);
    }
}

TEST_F(SpriteTest, RotatedFrameReadsItsPixelsTurnedBack) {
    // Shown 30 wide and 40 high, stored turned clockwise: 40 across, 30 down.
    RefPtr<SpriteFrame> turned(SpriteFrame::create(atlas.get(), Rect(10, 20, 30, 40), true, Vec2(), Size(30, 40)));
    Sprite* s = Sprite::createWithSpriteFrame(turned.get());
    Quad q = s->makeQuad(Mat4::IDENTITY);
    // The stored area has its sides swapped: u runs over 40 pixels, 10 to 50, and v over 30
    // pixels, 20 to 50.
    const float l = 10 / 256.f, r = 50 / 256.f, t = 20 / 128.f, b = 50 / 128.f;
    // Turning clockwise takes the picture's bottom left corner to the top left of the stored area,
    // and the other corners follow round. All four are checked because here u changes along the
    // height and v along the width.
    expectVertex(q.bl, 0, 0, l, t);
    expectVertex(q.br, 30, 0, l, b);
    expectVertex(q.tl, 0, 40, r, t);
    expectVertex(q.tr, 30, 40, r, b);
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
}

TEST_F(SpriteTest, DrawsOneWorldQuadWithDisplayedColourPremultipliedWhenTheTextureIs) {
    RecordingRenderer renderer;
    RefPtr<Texture2D> premultiplied(
        Texture2D::createWithData(std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4, PixelFormat::RGBA8888, true));
    struct Case {
        Texture2D* texture;
        BlendFunc blend;
        uint8_t r, g, b;
    };
    // With opacity 128 the premultiplied colour is scaled by 128 / 255: 200 gives 100, 100 gives
    // 50 and 50 gives 25. The other texture keeps the colour as set. The blend function has to
    // match, or opacity would be applied twice or not at all.
    const Case cases[] = {
        {atlas.get(), BlendFunc::ALPHA_NON_PREMULTIPLIED, 200, 100, 50},
        {premultiplied.get(), BlendFunc::ALPHA_PREMULTIPLIED, 100, 50, 25},
    };
    for (const Case& c : cases) {
        // Quads from the previous case would spoil the count and the index below.
        renderer.quads.clear();
        Sprite* s = Sprite::createWithTexture(c.texture, Rect(0, 0, 4, 4));
        s->setPosition(100, 100);
        s->setScale(2.f);
        s->setColor(Color3B(200, 100, 50));
        s->setOpacity(128);
        s->visit(&renderer, Mat4::IDENTITY);
        ASSERT_EQ(renderer.quads.size(), 1u);
        const auto& call = renderer.quads[0];
        EXPECT_EQ(call.texture, c.texture);
        EXPECT_EQ(call.blend, c.blend);
        // The 4 x 4 sprite at scale 2 is 8 wide and centred on 100, so it reaches from 96 to 104.
        EXPECT_NEAR(call.quad.bl.x, 96, 1e-3);
        EXPECT_NEAR(call.quad.tr.y, 104, 1e-3);
        EXPECT_EQ(call.quad.tr.r, c.r);
        EXPECT_EQ(call.quad.tr.g, c.g);
        EXPECT_EQ(call.quad.tr.b, c.b);
        EXPECT_EQ(call.quad.tr.a, 128);
    }
}

TEST_F(SpriteTest, AnEmptyRectangleDrawsNothing) {
    RecordingRenderer renderer;
    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    empty->visit(&renderer, Mat4::IDENTITY);
    // A rectangle with one side at zero has no area either, even with a texture and a height of
    // 16.
    Sprite::createWithTexture(atlas.get(), Rect(0, 0, 0, 16))->visit(&renderer, Mat4::IDENTITY);
    EXPECT_TRUE(renderer.quads.empty());
}

TEST_F(SpriteTest, ChangingTheFrameOfALiveSpriteChangesWhatItShows) {
    RefPtr<Texture2D> other(Texture2D::createEmpty(64, 64, PixelFormat::RGBA8888, "other"));
    RefPtr<SpriteFrame> second(SpriteFrame::create(other.get(), Rect(0, 0, 16, 8)));
    std::map<std::string, SpriteFrame*> frames{{"a.png", trimmed.get()}, {"b.png", second.get()}};
    // Looks before it indexes, since operator[] would add an empty entry for an unknown name. The
    // lambda refers to the map, which is declared earlier and so outlives the hook.
    HookSwap hooks(nullptr, [&](const std::string& name) { return frames.count(name) ? frames[name] : nullptr; });

    Sprite* s = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getSpriteFrame(), trimmed.get());

    s->setSpriteFrame("b.png");
    EXPECT_EQ(s->getSpriteFrame(), second.get());
    EXPECT_EQ(s->getTexture(), other.get());
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    EXPECT_EQ(s->getOffsetPosition(), Vec2(0, 0));  // no trace of the old trim
    EXPECT_TRUE(s->isFrameDisplayed(second.get()));

    // An unknown name or a null frame keeps the frame shown.
    LogCapture log;
    s->setSpriteFrame("missing.png");
    // The cast picks the overload that takes a frame rather than a name.
    s->setSpriteFrame(static_cast<SpriteFrame*>(nullptr));
    EXPECT_EQ(s->getSpriteFrame(), second.get());
    // One line for the unknown name and one for the null frame.
    EXPECT_EQ(log.lines.size(), 2u);

    // A blend set by hand survives frames of the same texture, not a new texture.
    RefPtr<SpriteFrame> sameAtlas(SpriteFrame::create(other.get(), Rect(16, 0, 16, 8)));
    s->setBlendFunc(BlendFunc::ADDITIVE);
    s->setSpriteFrame(sameAtlas.get());
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ADDITIVE);
    s->setSpriteFrame(trimmed.get());
    // The blend set by hand gives way to the default for the new texture, which isn't
    // premultiplied.
    EXPECT_EQ(s->getBlendFunc(), BlendFunc::ALPHA_NON_PREMULTIPLIED);

    // A sprite made from a texture still hands out a frame that restores it.
    Sprite* plain = Sprite::createWithTexture(atlas.get(), Rect(1, 2, 3, 4));
    SpriteFrame* remembered = plain->getSpriteFrame();
    ASSERT_NE(remembered, nullptr);
    // Shows something else in between, so that the frame handed out earlier really has to bring
    // back both the texture and the rectangle.
    plain->setSpriteFrame(second.get());
    plain->setSpriteFrame(remembered);
    EXPECT_EQ(plain->getTexture(), atlas.get());
    EXPECT_EQ(plain->getTextureRect(), Rect(1, 2, 3, 4));
}

TEST_F(SpriteTest, FileAndFrameFactoriesFailCleanlyWithoutHooksOrHits) {
    LogCapture log;
    {
        HookSwap none(nullptr, nullptr);
        EXPECT_EQ(Sprite::create("a.png"), nullptr);
        EXPECT_EQ(Sprite::createWithSpriteFrameName("a.png"), nullptr);
    }
    {
        // These hooks are present but find nothing, which must end the same way as having no
        // hooks: null and a log line, never a half-made sprite.
        HookSwap missing([](const std::string&) { return nullptr; }, [](const std::string&) { return nullptr; });
        EXPECT_EQ(Sprite::create("a.png"), nullptr);
        EXPECT_EQ(Sprite::createWithSpriteFrameName("a.png"), nullptr);
    }
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
    // Two failures without hooks, two with hooks that miss and two null arguments, with one line
    // logged for each.
    EXPECT_EQ(log.lines.size(), 6u);

    HookSwap loads([&](const std::string&) { return atlas.get(); }, nullptr);
    Sprite* s = Sprite::create("atlas.png");
    ASSERT_NE(s, nullptr);
    // Without a rectangle the sprite covers the whole texture.
    EXPECT_EQ(s->getContentSize(), Size(256, 128));
}

TEST_F(SpriteTest, BatchTakesOnlySpritesOfItsTextureAndGrows) {
    SpriteBatchNode* batch = SpriteBatchNode::create(atlas.get(), 2);
    ASSERT_NE(batch, nullptr);
    // The batch starts with room for two, so five children force it to grow. The index doubles as
    // z-order and tag, which lets the check below find a child by tag and confirm its order.
    for (int i = 0; i < 5; ++i) batch->addChild(Sprite::createWithSpriteFrame(trimmed.get()), i, i);
    EXPECT_EQ(batch->getChildrenCount(), 5u);
    EXPECT_GE(batch->getCapacity(), 5u);
    EXPECT_EQ(batch->getChildByTag(3)->getLocalZOrder(), 3);

    RefPtr<Texture2D> other(Texture2D::createEmpty(8, 8, PixelFormat::RGBA8888, "other"));
    LogCapture log;
    // Three refusals, each with its own log line: a sprite of another texture, a node that is no
    // sprite, and null. The number of children must stay at five.
    batch->addChild(Sprite::createWithTexture(other.get()));
    batch->addChild(Node::create());
    batch->addChild(nullptr);
    EXPECT_EQ(batch->getChildrenCount(), 5u);
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(SpriteBatchNode::create(static_cast<Texture2D*>(nullptr)), nullptr);
}

// A subclass whose own init() sets its frame through initWithSpriteFrame
// must not come back into its init() (that recursed for ever).
namespace {
class FramedBadge : public Sprite {
public:
    explicit FramedBadge(SpriteFrame* frame) : _frame(frame) {}
    bool init() override {
        ++initCalls;
        return initWithSpriteFrame(_frame);
    }
    int initCalls = 0;

private:
    // Not counted as a reference, so the frame has to stay alive until init() has run.
    SpriteFrame* _frame;
};
}  // namespace

TEST_F(SpriteTest, ASubclassInitMayCallInitWithSpriteFrame) {
    Texture2D* texture = Texture2D::createEmpty(32, 32, PixelFormat::RGBA8888, "badge");
    SpriteFrame* frame = SpriteFrame::create(texture, Rect(0, 0, 16, 8));
    RefPtr<FramedBadge> badge(new FramedBadge(frame));
    badge->release();  // RefPtr holds the only reference
    // Called by hand because the badge is made with new and not through a factory that would do
    // it.
    ASSERT_TRUE(badge->init());
    // Exactly one call shows that initWithSpriteFrame doesn't go through the virtual init().
    EXPECT_EQ(badge->initCalls, 1);
    EXPECT_EQ(badge->getSpriteFrame(), frame);
    EXPECT_EQ(badge->getContentSize(), Size(16, 8));
}
