// Scenes, layers, the fade transition, clipping and the draw node.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ClippingRectangleNode.h"
#include "engine/DrawNode.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;
using holdline_test::EngineFixture;
using holdline_test::LogCapture;
using holdline_test::RecordingRenderer;

namespace scene_test_classes {

// The name test expects this class's bare name, "TitleLayer", so the enclosing namespace must not
// show up in what getSceneName() returns.
class TitleLayer : public Layer {
public:
    // Runs init() before handing the layer to the autorelease pool. The caller gets a pointer it
    // does not own, so a parent or a RefPtr must hold the layer if it is to outlive the pool.
    static TitleLayer* create() {
        auto* l = new TitleLayer();
        l->init();
        l->autorelease();
        return l;
    }
};

class DuelScene : public Scene {
public:
    static DuelScene* create() {
        auto* s = new DuelScene();
        s->init();
        s->autorelease();
        return s;
    }
};

}  // namespace scene_test_classes

namespace {

class SceneTest : public EngineFixture {};

// Counts its entries and exits; draws as a full-screen colour.
class CountingScene : public Scene {
public:
    // The colour layer is given no size, so it fills the visible area. Its alpha is fixed at 255
    // because drew() accepts opaque quads only.
    static CountingScene* make(const Color3B& color) {
        auto* s = new CountingScene();
        s->init();
        s->addChild(LayerColor::create(Color4B(color, 255)));
        s->autorelease();
        return s;
    }
    // Each override must also call the base class, or the scene's running state would no longer
    // follow the counters.
    void onEnter() override {
        ++enters;
        Scene::onEnter();
    }
    void onExit() override {
        ++exits;
        Scene::onExit();
    }
    int enters = 0, exits = 0;
};

// Looks at the bottom-left corner only, which is enough for single-colour quads. Requiring alpha
// 255 keeps a half-faded curtain from passing as a scene.
bool drew(const RecordingRenderer& r, const Color3B& c) {
    for (const auto& q : r.quads)
        if (q.quad.bl.r == c.r && q.quad.bl.g == c.g && q.quad.bl.b == c.b && q.quad.bl.a == 255) return true;
    return false;
}

// Relies on the curtain being the last quad recorded. With no quads it gives -1, which is no valid
// alpha and so fails the comparisons.
int curtainAlpha(const RecordingRenderer& r) { return r.quads.empty() ? -1 : r.quads.back().quad.bl.a; }

}  // namespace

TEST_F(SceneTest, ScenesAndLayersCoverTheVisibleAreaFromTheirPosition) {
    GLView* view = GLView::createWithFrameSize("t", Size(1080, 2340));
    // Fixed width gives a scale of 1080 / 640 = 1.6875, and 2340 / 1.6875 = 1386.67, hence the
    // height of 1387 below instead of the requested 1136.
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FixedWidth);
    director()->setOpenGLView(view);
    for (Node* n : std::vector<Node*>{Scene::create(), Layer::create(), LayerColor::create()}) {
        EXPECT_EQ(n->getContentSize(), Size(640, 1387));
        n->setPosition(10, 20);
        // The local origin lands exactly on the position. If a centred anchor shifted these nodes,
        // x would be 10 - 320 = -310.
        EXPECT_EQ(n->convertToWorldSpace(Vec2(0, 0)), Vec2(10, 20));
    }
}

TEST_F(SceneTest, SceneNameComesFromTheSceneClassOrItsFirstChild) {
    using namespace scene_test_classes;
    Scene* empty = Scene::create();
    EXPECT_EQ(empty->getSceneName(), "Scene");

    Scene* titled = Scene::create();
    titled->addChild(TitleLayer::create(), 5);
    titled->addChild(LayerColor::create(), -1);  // drawn first, added later
    titled->visit(nullptr, Mat4::IDENTITY);    // sorts the children
    // After sorting, the colour layer with order -1 comes first, yet the name must still come from
    // the child that was added first.
    EXPECT_EQ(titled->getSceneName(), "TitleLayer");

    Scene* duel = DuelScene::create();
    duel->addChild(TitleLayer::create());
    // A scene subclass's own name wins over that of its child.
    EXPECT_EQ(duel->getSceneName(), "DuelScene");
}

TEST_F(SceneTest, LayerColorDrawsOneSolidQuadThatFadesWithOpacity) {
    RecordingRenderer renderer;
    LayerColor* layer = LayerColor::create(Color4B(10, 20, 30, 200), 100, 50);
    layer->setPosition(5, 6);
    layer->visit(&renderer, Mat4::IDENTITY);
    ASSERT_EQ(renderer.quads.size(), 1u);
    const Quad& q = renderer.quads[0].quad;
    EXPECT_EQ(renderer.quads[0].texture, nullptr);
    EXPECT_EQ(q.bl.x, 5);
    EXPECT_EQ(q.bl.y, 6);
    EXPECT_EQ(q.tr.x, 105);
    EXPECT_EQ(q.tr.y, 56);
    EXPECT_EQ(q.tl.r, 10);
    EXPECT_EQ(q.tl.b, 30);
    EXPECT_EQ(q.tl.a, 200);
    EXPECT_EQ(layer->getOpacity(), 200);

    renderer.quads.clear();
    // Opacity replaces the colour's alpha and does not multiply it: the result is 64, not 200 * 64
    // / 255 = 50.
    layer->setOpacity(64);
    layer->visit(&renderer, Mat4::IDENTITY);
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].quad.br.a, 64);
}

TEST_F(SceneTest, FadeShowsTheOldSceneThenTheNewAndReportsTheNewSceneOnceAfterItsTime) {
    RecordingRenderer renderer;
    director()->setRenderer(&renderer);
    std::vector<Scene*> reported;
    director()->setSceneChangedCallback([&](Scene* s) { reported.push_back(s); });

    // The RefPtr keeps the scene alive after the director lets go of it, so its counters can still
    // be read at the end.
    RefPtr<CountingScene> red(CountingScene::make(Color3B::RED));
    director()->runWithScene(red.get());
    step(1);
    RefPtr<CountingScene> green(CountingScene::make(Color3B::GREEN));
    // At 60 frames a second, 0.5 s is 30 frames: 15 for the curtain to close and 15 for it to
    // open.
    TransitionFade* fade = TransitionFade::create(0.5f, green.get(), Color3B::WHITE);
    ASSERT_NE(fade, nullptr);
    director()->replaceScene(fade);

    renderer.quads.clear();
    step(8);  // 8 of 30 frames: the old scene under a thickening curtain
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_TRUE(drew(renderer, Color3B::RED));
    // The recorder accumulates across frames, so it is emptied here to leave frame 9 alone. The
    // curtain is then at 255 * 9 / 15 = 153.
    renderer.quads.clear();
    step(1);
    EXPECT_FALSE(drew(renderer, Color3B::GREEN));
    EXPECT_NEAR(curtainAlpha(renderer), 255 * 9 / 15, 2);
    EXPECT_TRUE(red->isRunning());
    // The new scene is entered when the transition starts, well before it is first drawn.
    EXPECT_TRUE(green->isRunning());
    EXPECT_EQ(green->enters, 1);

    step(14);  // frame 23: the new scene under a thinning curtain
    renderer.quads.clear();
    step(1);
    EXPECT_TRUE(drew(renderer, Color3B::GREEN));
    EXPECT_FALSE(drew(renderer, Color3B::RED));
    // This is frame 24, with 6 of the 15 opening frames left: 255 * 6 / 15 = 102.
    EXPECT_NEAR(curtainAlpha(renderer), 255 * 6 / 15, 2);
    EXPECT_EQ(reported.size(), 1u);  // only the first scene so far

    step(6);  // 0.5 s of frames: the fade is over
    step(1);  // and the change lands at the start of the next frame
    EXPECT_EQ(director()->getRunningScene(), green.get());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1], green.get());
    // The handover from the transition must not enter the new scene a second time.
    EXPECT_EQ(green->enters, 1);
    EXPECT_EQ(green->exits, 0);
    EXPECT_EQ(red->exits, 1);
    EXPECT_FALSE(red->isRunning());
    EXPECT_TRUE(green->isVisible());

    step(30);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(SceneTest, ATransitionReplacedWhilePlayingTakesBothItsScenesOffStage) {
    RefPtr<CountingScene> a(CountingScene::make(Color3B::RED));
    RefPtr<CountingScene> b(CountingScene::make(Color3B::GREEN));
    RefPtr<CountingScene> c(CountingScene::make(Color3B::BLUE));
    director()->runWithScene(a.get());
    step(1);
    director()->replaceScene(TransitionFade::create(1.f, b.get()));
    // Ten of 60 frames leave the fade in its first half, with both of its scenes on stage.
    step(10);
    director()->replaceScene(c.get());
    step(1);
    EXPECT_EQ(director()->getRunningScene(), c.get());
    EXPECT_FALSE(a->isRunning());
    EXPECT_FALSE(b->isRunning());
    EXPECT_EQ(b->enters, b->exits);
    EXPECT_TRUE(c->isRunning());
}

TEST_F(SceneTest, TransitionsRefuseNullOrRunningScenes) {
    Scene* a = Scene::create();
    director()->runWithScene(a);
    step(1);
    // Capturing starts after the first scene is running, so the two lines counted come from the
    // two refusals.
    LogCapture log;
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
    EXPECT_EQ(TransitionFade::create(0.5f, a), nullptr);
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(SceneTest, ClippingPushesTheWorldRectangleAroundItsChildrenOnly) {
    RecordingRenderer renderer;
    Node* parent = Node::create();
    parent->setPosition(5, 5);
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(10, 20, 100, 50));
    clip->setScale(2.f);
    parent->addChild(clip);
    DrawNode* inside = DrawNode::create();
    inside->drawLine(Vec2(0, 0), Vec2(1, 1), Color4F(1, 1, 1, 1));
    clip->addChild(inside);

    // The depth is back to 0 once the visit ends, so it has to be sampled during drawing. A value
    // of -1 would mean the probe was never drawn.
    struct DepthProbe : Node {
        RecordingRenderer* r = nullptr;
        int seen = -1;
        void draw(Renderer*, const Mat4&) override { seen = r->scissorDepth; }
    };
    auto* probe = new DepthProbe();
    probe->r = &renderer;
    probe->autorelease();
    clip->addChild(probe);
    auto* outside = new DepthProbe();
    outside->r = &renderer;
    outside->autorelease();
    // Added after the clip node, so it is drawn later and shows that the scissor was popped.
    parent->addChild(outside);

    parent->visit(&renderer, Mat4::IDENTITY);
    ASSERT_EQ(renderer.scissors.size(), 1u);
    // Scaling by 2 turns (10, 20, 100, 50) into (20, 40, 200, 100), and the parent then moves it
    // by (5, 5).
    EXPECT_EQ(renderer.scissors[0], Rect(25, 45, 200, 100));
    EXPECT_EQ(probe->seen, 1);
    EXPECT_EQ(outside->seen, 0);
    EXPECT_EQ(renderer.scissorDepth, 0);

    clip->setClippingEnabled(false);
    parent->visit(&renderer, Mat4::IDENTITY);
    // The list was not cleared, so a count still at 1 means the second visit pushed nothing.
    EXPECT_EQ(renderer.scissors.size(), 1u);
    EXPECT_EQ(probe->seen, 0);
}

TEST_F(SceneTest, DrawNodeKeepsItsShapesAndDrawsThemInWorldSpace) {
    RecordingRenderer renderer;
    DrawNode* d = DrawNode::create();
    d->setPosition(100, 0);
    d->drawSolidRect(Vec2(0, 0), Vec2(10, 20), Color4F(1, 0, 0, 0.5f));
    const Vec2 pentagon[] = {{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}};
    d->drawPolygon(pentagon, 5, Color4F(0, 1, 0, 1), 1.f, Color4F(0, 0, 1, 1));
    d->drawLine(Vec2(0, 0), Vec2(3, 4), Color4F(1, 1, 1, 1));
    d->drawCircle(Vec2(0, 0), 10, 0, 8, true, Color4F(1, 1, 1, 1));

    LogCapture log;
    // Two points make no polygon: the call logs one line and stores no shape, leaving the four
    // above.
    d->drawPolygon(pentagon, 2, Color4F(), 0, Color4F());
    EXPECT_EQ(log.lines.size(), 1u);
    ASSERT_EQ(d->getShapes().size(), 4u);
    EXPECT_EQ(d->getShapes()[0].kind, DrawNode::Shape::Kind::SolidRect);

    d->visit(&renderer, Mat4::IDENTITY);
    // Rectangle: 2 triangles; pentagon: 3 triangles.
    ASSERT_EQ(renderer.triangles.size(), 6u + 9u);
    EXPECT_EQ(renderer.triangles[0].x, 100);
    EXPECT_EQ(renderer.triangles[0].r, 128);  // premultiplied red at half alpha
    EXPECT_EQ(renderer.triangles[0].a, 128);
    // Border 5 segments, line 1, circle 8 + the spoke.
    EXPECT_EQ(renderer.lines.size(), 2u * (5 + 1 + 8 + 1));
    // The list holds two vertices per segment. The border's 5 segments take indices 0 to 9, so 10
    // and 11 are the ends of the single line, moved right by 100.
    EXPECT_EQ(renderer.lines[10].x, 100);
    EXPECT_EQ(renderer.lines[11].x, 103);

    d->clear();
    // The recorder needs its own clearing, or the 15 vertices of the first visit would hide
    // whether the second drew anything.
    renderer.triangles.clear();
    d->visit(&renderer, Mat4::IDENTITY);
    EXPECT_TRUE(d->getShapes().empty());
    EXPECT_TRUE(renderer.triangles.empty());
}
