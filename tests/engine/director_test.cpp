// The director's scene changes, frame loop, reset and touch queue, and the
// view's resolution policies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;
using holdline_test::EngineFixture;
using holdline_test::LogCapture;

namespace {

// Runs the director frame by frame and checks when scenes enter, leave and are cleaned up, then
// how views scale and how queued touches arrive. Scenes write their life-cycle steps to this
// shared list, which DirectorTest empties before each test, so one comparison proves the order
// across several scenes. Requests such as replaceScene or end take effect in a later frame, so the
// tests check the state both before and after step().
std::vector<std::string> g_notes;

// Notes its init, entry, exit and clean-up, and counts frames while on stage.
class NotingScene : public Scene {
public:
    // The name is set before init() because init() already notes it. The scene comes back
    // autoreleased, so a test that looks at it after later frames must hold it in a RefPtr.
    static NotingScene* make(const std::string& name) {
        auto* s = new NotingScene();
        s->setName(name);
        s->init();
        s->autorelease();
        return s;
    }
    // The note is written before the base call, so a failed init would still show in the list, but
    // without a frame counter.
    bool init() override {
        g_notes.push_back("init " + getName());
        if (!Scene::init()) return false;
        schedule([this](float) { ++frames; }, "frames");
        return true;
    }
    void onEnter() override {
        g_notes.push_back("enter " + getName());
        Scene::onEnter();
    }
    void onExit() override {
        g_notes.push_back("exit " + getName());
        Scene::onExit();
    }
    void cleanup() override {
        g_notes.push_back("cleanup " + getName());
        Scene::cleanup();
    }
    int frames = 0;
};

class DirectorTest : public EngineFixture {
protected:
    // The list is cleared after the base set-up, so each test starts with no notes from an earlier
    // one.
    void SetUp() override {
        EngineFixture::SetUp();
        g_notes.clear();
    }
};

}  // namespace

TEST_F(DirectorTest, ReplaceLandsNextFrameAfterTheNewSceneIsBuiltAndReportsItOnce) {
    std::vector<std::string> reported;
    director()->setSceneChangedCallback([&](Scene* s) { reported.push_back(s->getName()); });
    RefPtr<NotingScene> a(NotingScene::make("a"));
    director()->runWithScene(a.get());
    // runWithScene only queues the scene; the next frame puts it on stage.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    step(1);
    EXPECT_EQ(director()->getRunningScene(), a.get());

    // Replace from inside the leaving scene's own callback.
    a->scheduleOnce([](float) { director()->replaceScene(NotingScene::make("b")); }, 0.f, "leave");
    // The callback runs in this frame and builds b at once, but b only waits as the next scene.
    // The swap in the following frame means that a is never torn down while its own callback is
    // running.
    step(1);
    EXPECT_EQ(director()->getRunningScene(), a.get());
    ASSERT_NE(director()->getNextScene(), nullptr);
    step(1);
    EXPECT_EQ(director()->getRunningScene()->getName(), "b");
    // The order shows that b is built while a is still on stage, and that a has left and been
    // cleaned up before b enters.
    EXPECT_EQ(g_notes, (std::vector<std::string>{"init a", "enter a", "init b", "exit a", "cleanup a", "enter b"}));
    EXPECT_EQ(reported, (std::vector<std::string>{"a", "b"}));

    // The old scene's schedules are gone with it.
    int framesOfA = a->frames;
    step(3);
    EXPECT_EQ(a->frames, framesOfA);
    EXPECT_EQ(a->getReferenceCount(), 1u);  // only the test holds it now
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopBringsItBack) {
    RefPtr<NotingScene> a(NotingScene::make("a"));
    RefPtr<NotingScene> b(NotingScene::make("b"));
    director()->runWithScene(a.get());
    step(2);
    // Drops the notes of a's start, so the lists below begin with the push.
    g_notes.clear();
    director()->pushScene(b.get());
    step(2);
    // There is no "cleanup a" here: a pushed-over scene leaves the stage but keeps its schedules,
    // which is what lets it go on after the pop.
    EXPECT_EQ(g_notes, (std::vector<std::string>{"exit a", "enter b"}));
    int framesOfA = a->frames;

    director()->popScene();
    step(2);
    EXPECT_EQ(director()->getRunningScene(), a.get());
    EXPECT_EQ(g_notes, (std::vector<std::string>{"exit a", "enter b", "exit b", "cleanup b", "enter a"}));
    // The pop lands at the start of the first of the two frames, before schedules run, so a counts
    // both. It counted none while b was on stage.
    EXPECT_EQ(a->frames, framesOfA + 2);  // its schedule survived the push

    // With no scene left below, isEnding() is true at once, but a leaves the stage only in the
    // next frame.
    director()->popScene();  // the last one: the run ends
    EXPECT_TRUE(director()->isEnding());
    step(1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(a->isRunning());
}

TEST_F(DirectorTest, StoppedLoopOnlyDrainsTheQueues) {
    RefPtr<NotingScene> a(NotingScene::make("a"));
    director()->runWithScene(a.get());
    step(1);
    director()->stopAnimation();
    // The RefPtr adds a reference to the pool's own. A count of 1 after the stopped frames shows
    // that the pool is still drained while scenes and the frame total stand still.
    RefPtr<Node> pooled(Node::create());
    unsigned frames = director()->getTotalFrames();
    int sceneFrames = a->frames;
    step(5);
    EXPECT_EQ(a->frames, sceneFrames);
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(pooled->getReferenceCount(), 1u);  // the pool let go

    director()->startAnimation();
    step(2);
    EXPECT_EQ(a->frames, sceneFrames + 2);
}

TEST_F(DirectorTest, EndTakesTheSceneOffStageAtTheNextFrame) {
    RefPtr<NotingScene> a(NotingScene::make("a"));
    director()->runWithScene(a.get());
    step(1);
    g_notes.clear();
    director()->end();
    // end() only marks the run as ending, so code that calls it from within a scene can finish its
    // frame.
    EXPECT_TRUE(a->isRunning());
    step(1);
    EXPECT_EQ(g_notes, (std::vector<std::string>{"exit a", "cleanup a"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(director()->isEnding());
}

TEST_F(DirectorTest, ResetEmptiesTheEngineAndRestoresTheDefaults) {
    int callbacks = 0;
    director()->setSceneChangedCallback([&](Scene*) { ++callbacks; });
    director()->setOpenGLView(GLView::createWithFrameSize("t", Size(720, 1280)));
    director()->setAnimationInterval(1.0 / 30.0);
    RefPtr<NotingScene> a(NotingScene::make("a"));
    director()->runWithScene(a.get());
    step(3);
    // Stopping the loop, like the view and interval set above, moves a value away from its
    // default, so the checks after reset() can tell restored from untouched.
    director()->stopAnimation();
    g_notes.clear();

    director()->reset();
    // Unlike end(), reset() takes the scene off stage before it returns; no frame runs in between.
    EXPECT_EQ(g_notes, (std::vector<std::string>{"exit a", "cleanup a"}));
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(a->getReferenceCount(), 1u);

    director()->runWithScene(Scene::create());
    step(1);
    // The one call came from a's entry; the new scene's entry did not reach the old callback.
    EXPECT_EQ(callbacks, 1);  // the old callback was dropped
    EXPECT_EQ(director()->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, BadArgumentsAreLoggedAndIgnored) {
    LogCapture log;
    director()->runWithScene(nullptr);
    director()->replaceScene(nullptr);
    director()->pushScene(nullptr);
    director()->popScene();
    director()->setAnimationInterval(0);
    director()->setAnimationInterval(-1);
    // Six bad calls give one log line each. popScene() on an empty stack is among them and must
    // not start the ending, as popping the last scene does.
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(director()->isEnding());
    step(1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

// The fixture's reset drains the release pool that holds the views.
class GLViewTest : public holdline_test::EngineFixture {};

TEST_F(GLViewTest, ResolutionPoliciesGiveTheseNumbers) {
    struct Case {
        Size frame;
        ResolutionPolicy policy;
        float scale;
        Size visible;
        Rect viewport;
    };
    // ShowAll takes the smaller ratio and centres the rest: for 750x1334, 750/640 = 1.171875 is
    // below 1334/1136, the height becomes 1136 * 1.171875 = 1331.25, and (1334 - 1331.25) / 2 =
    // 1.375. FixedWidth takes the width ratio and rounds the visible height up: for 720x1280, 1280
    // / 1.125 = 1137.8 becomes 1138, which is 1280.25 pixels, so the viewport starts at -0.125.
    const Case cases[] = {
        {{640, 1136}, ResolutionPolicy::ShowAll, 1.f, {640, 1136}, {0, 0, 640, 1136}},
        {{750, 1334}, ResolutionPolicy::ShowAll, 1.171875f, {640, 1136}, {0, 1.375f, 750, 1331.25f}},
        {{1280, 1136}, ResolutionPolicy::ShowAll, 1.f, {640, 1136}, {320, 0, 640, 1136}},
        {{720, 1280}, ResolutionPolicy::FixedWidth, 1.125f, {640, 1138}, {0, -0.125f, 720, 1280.25f}},
        {{1080, 2340}, ResolutionPolicy::FixedWidth, 1.6875f, {640, 1387}, {0, -0.28125f, 1080, 2340.5625f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        RefPtr<GLView> view(GLView::createWithFrameSize("t", c.frame));
        view->setDesignResolutionSize(640, 1136, c.policy);
        EXPECT_FLOAT_EQ(view->getScaleX(), c.scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), c.scale);
        EXPECT_EQ(view->getVisibleSize(), c.visible);
        EXPECT_EQ(view->getVisibleOrigin(), Vec2::ZERO);
        Rect v = view->getViewportRect();
        EXPECT_FLOAT_EQ(v.origin.x, c.viewport.origin.x);
        EXPECT_FLOAT_EQ(v.origin.y, c.viewport.origin.y);
        EXPECT_FLOAT_EQ(v.size.width, c.viewport.size.width);
        EXPECT_FLOAT_EQ(v.size.height, c.viewport.size.height);
    }
    // Capture starts after the loop, so the single line counted belongs to the frame of zero
    // width.
    LogCapture log;
    EXPECT_EQ(GLView::createWithFrameSize("t", Size(0, 100)), nullptr);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(DirectorTest, QueuedTouchesReachListenersInDesignCoordinatesInOrder) {
    struct Case {
        const char* what;
        Size frame;  // zero: no view
        ResolutionPolicy policy;
        Vec2 framePoint, designPoint;
    };
    // Frame points run down from the top, design points up from the bottom. Without a view only y
    // is flipped: 1136 - 1036 = 100. With one, the viewport offset comes off first, then the
    // scale: for the last case (1170 + 0.28125) / 1.6875 = 693.5 from the top, and 1387 - 693.5 =
    // 693.5 from the bottom.
    const Case cases[] = {
        {"no view: y flipped", {0, 0}, ResolutionPolicy::ShowAll, {100, 1036}, {100, 100}},
        {"letterbox centre", {750, 1334}, ResolutionPolicy::ShowAll, {375, 667}, {320, 568}},
        {"letterbox top left", {750, 1334}, ResolutionPolicy::ShowAll, {0, 1.375f}, {0, 1136}},
        {"pillarbox left edge", {1280, 1136}, ResolutionPolicy::ShowAll, {320, 1136}, {0, 0}},
        {"fixed width centre", {1080, 2340}, ResolutionPolicy::FixedWidth, {540, 1170}, {320, 693.5f}},
    };
    Scene* scene = Scene::create();
    director()->runWithScene(scene);
    step(1);
    std::vector<std::string> seen;
    Vec2 began;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back("began");
        began = t->getLocation();
        // Returning true claims the touch; without it the listener would get no moved or ended
        // call.
        return true;
    };
    listener->onTouchMoved = [&](Touch*, Event*) { seen.push_back("moved"); };
    listener->onTouchEnded = [&](Touch*, Event*) { seen.push_back("ended"); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.frame.width > 0) {
            GLView* view = GLView::createWithFrameSize("t", c.frame);
            view->setDesignResolutionSize(640, 1136, c.policy);
            director()->setOpenGLView(view);
        } else {
            director()->setOpenGLView(nullptr);
        }
        seen.clear();
        director()->queueTouch(Director::TouchPhase::Began, 1, c.framePoint);
        // This one is already in design coordinates. Putting it between two frame touches shows
        // that both kinds share one queue and keep their order.
        director()->queueDesignTouch(Director::TouchPhase::Moved, 1, Vec2(1, 1));
        director()->queueTouch(Director::TouchPhase::Ended, 1, c.framePoint);
        EXPECT_TRUE(seen.empty());  // not before the frame
        step(1);
        EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "ended"}));
        // Scaling back divides floats, so a small tolerance is needed.
        EXPECT_NEAR(began.x, c.designPoint.x, 1e-3f);
        EXPECT_NEAR(began.y, c.designPoint.y, 1e-3f);
    }
}
