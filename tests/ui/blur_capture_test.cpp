// The blurred screen capture, drawn for real by the headless renderer: the
// four steps, the fade, the blur itself (a checkerboard's variance), the
// picture's orientation, cancelling, capturing again, and that every
// intermediate picture's texture is let go.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLProgramState.h"
#include "engine/GLRenderer.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "ui/BlurCaptureNode.h"
#include "ui/SpriteBlur.h"

namespace fs = std::filesystem;
using namespace engine;
using holdline_test::EngineFixture;
using holdline_test::LogCapture;
using holdline_test::TempDir;

namespace {

constexpr int kWidth = 64, kHeight = 96;
constexpr int kFadeFrames = 12;  // 0.2 s at 60 frames per second

// Red-channel statistics of a band of screen rows (design y, origin bottom left).
struct Band {
    double mean = 0.0, variance = 0.0;
};

Band band(const std::vector<uint8_t>& rgba, int fromY, int toY) {
    double sum = 0.0, squares = 0.0;
    int n = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double v = rgba[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
            sum += v;
            squares += v * v;
            ++n;
        }
    Band b;
    b.mean = sum / n;
    b.variance = squares / n - b.mean * b.mean;
    return b;
}

class BlurCaptureTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GLView* view = GLView::createWithFrameSize("blur capture test", Size(kWidth, kHeight));
        view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::ShowAll);
        director()->setOpenGLView(view);
        renderer = GLRenderer::create();
        if (!renderer) GTEST_SKIP() << "no OpenGL ES context can be made here";
        director()->setRenderer(renderer.get());

        // The shader from the asset package, through the file utilities.
        fs::path source = fs::path(__FILE__).parent_path() / "../../assets/Shaders/changed_Blur.fsh";
        ASSERT_TRUE(fs::exists(source)) << source;
        fs::create_directories(assets / "Shaders");
        fs::copy_file(source, assets / "Shaders/changed_Blur.fsh");
        savedPaths = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({assets.string()});

        // The world: a 2 px checkerboard over the top half, nothing below.
        std::vector<uint8_t> board;
        for (int y = 0; y < kHeight / 2; ++y)
            for (int x = 0; x < kWidth; ++x) {
                uint8_t v = ((x / 2 + y / 2) % 2) ? 255 : 0;
                board.insert(board.end(), {v, v, v, 255});
            }
        Texture2D* texture = Texture2D::createWithData(board, kWidth, kHeight / 2, PixelFormat::RGBA8888, true);
        scene = Scene::create();
        world = Node::create();
        Sprite* checker = Sprite::createWithTexture(texture);
        checker->setPosition(kWidth / 2.f, kHeight * 0.75f);
        world->addChild(checker);
        scene->addChild(world);
        capture = BlurCaptureNode::create();
        scene->addChild(capture, 8);
        director()->runWithScene(scene);
        step(1);
        sharp = screen();
        texturesBefore = TextureCache::getInstance()->getTextureCount();
    }
    void TearDown() override {
        if (renderer) FileUtils::getInstance()->setSearchPaths(savedPaths);
        EngineFixture::TearDown();
        renderer.reset();
    }

    std::vector<uint8_t> screen() {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(renderer->readScreen(&rgba, &w, &h));
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        return rgba;
    }
    // The textures of the pictures the capture node holds now.
    std::vector<RefPtr<Texture2D>> pictureTextures() const {
        std::vector<RefPtr<Texture2D>> textures;
        for (Node* child : capture->getChildren()) textures.emplace_back(static_cast<Sprite*>(child)->getTexture());
        return textures;
    }
    // Steps until the live node hides or `limit` frames have passed; the frames taken.
    int stepUntilWorldHidden(int limit) {
        int frames = 0;
        while (world->isVisible() && frames < limit) {
            step(1);
            ++frames;
        }
        return frames;
    }
    // The screen shows the world blurred, the right way up.
    void expectBlurredWorld() {
        std::vector<uint8_t> now = screen();
        Band sharpTop = band(sharp, 56, kHeight), top = band(now, 56, kHeight), bottom = band(now, 0, 40);
        EXPECT_GT(sharpTop.variance, 10000.0);  // the board really is drawn
        EXPECT_LE(top.variance, sharpTop.variance / 2.0);
        EXPECT_NEAR(top.mean, sharpTop.mean, 20.0);  // the board, not a blank picture
        EXPECT_LT(bottom.mean, 5.0);                 // and not upside down
    }

    std::unique_ptr<GLRenderer> renderer;
    TempDir assets{"blur_capture_test"};
    std::vector<std::string> savedPaths;
    Scene* scene = nullptr;
    Node* world = nullptr;
    BlurCaptureNode* capture = nullptr;
    std::vector<uint8_t> sharp;
    size_t texturesBefore = 0;
};

TEST_F(BlurCaptureTest, FourStepsBlurTheWorldFadeItInAndThenHideTheLiveNode) {
    capture->captureNode(world);
    EXPECT_FALSE(capture->isVisible());
    ASSERT_EQ(capture->getChildrenCount(), 1u);
    // The screen shrunk to a quarter across and down, to be blurred across.
    constexpr int kSmallWidth = kWidth / BlurCaptureNode::kReduction, kSmallHeight = kHeight / BlurCaptureNode::kReduction;
    auto* first = dynamic_cast<SpriteBlur*>(capture->getCurrentPicture());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), Vec2(kSmallWidth / 2.f, kSmallHeight / 2.f));
    EXPECT_EQ(first->getTexture()->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(first->getTexture()->getPixelsWide(), kSmallWidth);
    EXPECT_EQ(first->getTexture()->getPixelsHigh(), kSmallHeight);
    ASSERT_NE(first->getGLProgramState(), nullptr);
    EXPECT_EQ(first->getGLProgramState()->getGLProgram(), SpriteBlur::getBlurProgram());
    const GLProgramState::Uniform* resolution = first->getGLProgramState()->findUniform("resolution");
    ASSERT_NE(resolution, nullptr);
    EXPECT_FLOAT_EQ(resolution->values[0], float(kSmallWidth));
    EXPECT_FLOAT_EQ(resolution->values[1], float(kSmallHeight));
    const GLProgramState::Uniform* across = first->getGLProgramState()->findUniform("direction");
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(Vec2(across->values[0], across->values[1]), Vec2(1.f, 0.f));
    std::vector<RefPtr<Texture2D>> intermediate = pictureTextures();

    step(1);  // step 1: the first picture blurred across into a second one, to be blurred down
    ASSERT_EQ(capture->getChildrenCount(), 2u);
    EXPECT_EQ(capture->getPreviousPicture(), first);
    auto* second = dynamic_cast<SpriteBlur*>(capture->getCurrentPicture());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTexture()->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(second->getTexture()->getPixelsWide(), kSmallWidth);
    ASSERT_NE(second->getGLProgramState(), nullptr);
    const GLProgramState::Uniform* down = second->getGLProgramState()->findUniform("direction");
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(Vec2(down->values[0], down->values[1]), Vec2(0.f, 1.f));
    // Each keeps its own axis.
    EXPECT_EQ(Vec2(across->values[0], across->values[1]), Vec2(1.f, 0.f));
    intermediate.emplace_back(second->getTexture());

    step(1);  // step 2: the first goes; the second blurred down into the last picture
    ASSERT_EQ(capture->getChildrenCount(), 2u);
    Sprite* last = capture->getCurrentPicture();
    EXPECT_EQ(dynamic_cast<SpriteBlur*>(last), nullptr);
    EXPECT_EQ(last->getTexture()->getPixelFormat(), PixelFormat::RGB888);
    EXPECT_EQ(last->getTexture()->getPixelsWide(), kSmallWidth);
    EXPECT_TRUE(last->isFlippedY());
    // Drawn scaled up over the whole screen.
    EXPECT_EQ(last->getPosition(), Vec2(kWidth / 2.f, kHeight / 2.f));
    EXPECT_FLOAT_EQ(last->getScaleX(), float(BlurCaptureNode::kReduction));
    EXPECT_FLOAT_EQ(last->getScaleY(), float(BlurCaptureNode::kReduction));
    EXPECT_EQ(intermediate[0]->getReferenceCount(), 1u);  // only this test holds it

    step(1);  // step 3: the second goes; the fade starts
    ASSERT_EQ(capture->getChildrenCount(), 1u);
    EXPECT_EQ(capture->getCurrentPicture(), last);
    EXPECT_TRUE(capture->isVisible());
    EXPECT_TRUE(world->isVisible());
    EXPECT_EQ(intermediate[1]->getReferenceCount(), 1u);

    step(kFadeFrames / 2);
    EXPECT_TRUE(world->isVisible());  // both draw while the picture fades in
    EXPECT_GT(last->getOpacity(), 0);
    EXPECT_LT(last->getOpacity(), 255);

    int frames = stepUntilWorldHidden(kFadeFrames);
    EXPECT_FALSE(world->isVisible());
    EXPECT_GE(frames, kFadeFrames / 2 - 1);
    EXPECT_EQ(last->getOpacity(), 255);
    step(1);
    expectBlurredWorld();
    EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), texturesBefore);
}

TEST_F(BlurCaptureTest, AnEdgeSpreadsAsFarAsTheFullSizeBlurSpreadIt) {
    // Black left, white right: across the screen's middle row the blurred
    // edge rises from 10 % to 90 % over about 20 px, as the blur of the
    // whole screen (two passes of a 17 px box) made it; shrinking and
    // scaling up alone, without the blur passes, rise within 4 px, and the
    // blur of twice the radius over 34 px.
    std::vector<uint8_t> edge;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint8_t v = x < kWidth / 2 ? 0 : 255;
            edge.insert(edge.end(), {v, v, v, 255});
        }
    world->removeAllChildren();
    Sprite* picture = Sprite::createWithTexture(
        Texture2D::createWithData(edge, kWidth, kHeight, PixelFormat::RGBA8888, true));
    picture->setPosition(kWidth / 2.f, kHeight / 2.f);
    world->addChild(picture);
    step(1);
    capture->captureNode(world);
    stepUntilWorldHidden(3 + kFadeFrames + 2);
    step(1);
    std::vector<uint8_t> now = screen();
    const size_t row = size_t(kHeight / 2) * kWidth;
    auto at = [&](int x) { return double(now[(row + size_t(x)) * 4]); };
    EXPECT_LT(at(2), 10.0);
    EXPECT_GT(at(kWidth - 3), 245.0);
    // The first x at or above a level, between pixels by linear steps.
    auto crossing = [&](double level) {
        for (int x = 1; x < kWidth; ++x)
            if (at(x) >= level) return x - 1 + (level - at(x - 1)) / std::max(1.0, at(x) - at(x - 1));
        return double(kWidth);
    };
    const double rise = crossing(0.9 * 255.0) - crossing(0.1 * 255.0);
    EXPECT_GT(rise, 15.0);
    EXPECT_LT(rise, 24.0);
    // Not moved aside.
    EXPECT_NEAR(crossing(0.5 * 255.0), kWidth / 2.0, 2.0);
}

TEST_F(BlurCaptureTest, ClearRightAfterCaptureCancelsThePendingSteps) {
    capture->captureNode(world);
    RefPtr<Texture2D> picture = capture->getCurrentPicture()->getTexture();
    capture->clearCapture();
    EXPECT_EQ(capture->getChildrenCount(), 0u);
    EXPECT_EQ(capture->getCapturedNode(), nullptr);
    step(kFadeFrames + 4);
    EXPECT_EQ(capture->getChildrenCount(), 0u);  // no step ran
    EXPECT_FALSE(capture->isVisible());          // hidden until the next capture's step 3
    EXPECT_TRUE(world->isVisible());
    EXPECT_EQ(picture->getReferenceCount(), 1u);

    capture->captureNode(world);
    step(3);
    EXPECT_TRUE(capture->isVisible());
    stepUntilWorldHidden(kFadeFrames + 2);
    EXPECT_FALSE(world->isVisible());
}

TEST_F(BlurCaptureTest, ClearDuringTheFadeKeepsTheLiveNodeShown) {
    capture->captureNode(world);
    step(3 + kFadeFrames / 2);
    capture->clearCapture();
    step(kFadeFrames + 4);
    EXPECT_TRUE(world->isVisible());
    EXPECT_EQ(capture->getChildrenCount(), 0u);
    Band now = band(screen(), 56, kHeight), before = band(sharp, 56, kHeight);
    EXPECT_NEAR(now.variance, before.variance, 1.0);  // the sharp world again
}

TEST_F(BlurCaptureTest, ASecondCaptureDropsTheFirstsPicturesAtAnyStep) {
    // Frames the first capture runs before the second starts: while its
    // steps are pending, during the fade, and after it has hidden the world.
    // Every capture blurs with the one program, built once.
    GLProgram* program = nullptr;
    unsigned programName = 0;
    for (int before : {1, 2, 3, 3 + kFadeFrames / 2, 3 + kFadeFrames + 2}) {
        SCOPED_TRACE(before);
        capture->captureNode(world);
        step(before);
        std::vector<RefPtr<Texture2D>> old = pictureTextures();
        ASSERT_FALSE(old.empty());

        capture->captureNode(world);
        EXPECT_EQ(capture->getChildrenCount(), 1u);
        EXPECT_TRUE(world->isVisible());  // drawn into the new picture
        for (const RefPtr<Texture2D>& texture : old) EXPECT_EQ(texture->getReferenceCount(), 1u);

        step(3);
        EXPECT_EQ(capture->getChildrenCount(), 1u);
        if (!program) {
            program = SpriteBlur::getBlurProgram();
            ASSERT_NE(program, nullptr);
            programName = program->getProgram();
        }
        EXPECT_EQ(SpriteBlur::getBlurProgram(), program);
        EXPECT_EQ(program->getProgram(), programName);
        stepUntilWorldHidden(kFadeFrames + 2);
        EXPECT_FALSE(world->isVisible());
        step(1);
        expectBlurredWorld();
        EXPECT_EQ(TextureCache::getInstance()->getTextureCount(), texturesBefore);
        capture->clearCapture();
        step(1);
    }
}

TEST_F(BlurCaptureTest, NullNodeIsRefusedAndARecreatedRendererGivesTheProgramBack) {
    LogCapture log;
    capture->captureNode(nullptr);
    EXPECT_TRUE(log.said("no node to capture"));
    EXPECT_EQ(capture->getChildrenCount(), 0u);
    EXPECT_TRUE(capture->isVisible());

    capture->captureNode(world);
    Sprite* picture = capture->getCurrentPicture();
    picture->setGLProgramState(nullptr);
    ASSERT_TRUE(renderer->recreateContext());
    ASSERT_NE(picture->getGLProgramState(), nullptr);
    EXPECT_EQ(picture->getGLProgramState()->getGLProgram(), SpriteBlur::getBlurProgram());
    // Pictures drawn before the loss lost their pixels with the context; a
    // new capture blurs with the rebuilt program.
    capture->captureNode(world);
    stepUntilWorldHidden(3 + kFadeFrames + 2);
    step(1);
    expectBlurredWorld();
}

}  // namespace
