/*
 * Runs engine actions on nodes of a live scene and checks, frame by frame, which values they set,
 * when they end and which calls they make. Each test starts actions on a node, drives the engine
 * with step, whose default frame is 1/60 s, and then reads the node, a counter or the log.
 * Expected times are therefore frame numbers: 0.25 s is frame 15 and 1 s is frame 60. The fixture
 * puts the scene on stage before the node is added, because actions only advance on a running
 * node. Callbacks often capture locals by reference, so their actions must have ended or been
 * stopped before those locals go out of scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Counts its destruction, to see when the last reference went.
class TrackedNode : public Node {
public:
    // The caller gets no reference of its own: once the release pool lets go, the parent the node
    // was added to is what keeps it alive. That is why a removal in a test can lead straight to
    // destruction.
    static TrackedNode* create(bool* destroyed) {
        auto* n = new TrackedNode(destroyed);
        n->init();
        n->autorelease();
        return n;
    }

protected:
    // The flag is written from the destructor through this pointer, so it must outlive the node.
    // The tests declare it as a local before they create the node.
    explicit TrackedNode(bool* destroyed) : _destroyed(destroyed) {}
    ~TrackedNode() override { *_destroyed = true; }
    bool* _destroyed;
};

// Gives each test a running scene with one plain node in it. Both pointers are plain and own
// nothing, so a test that takes the node off the stage and goes on using it must hold its own
// RefPtr.
class ActionTest : public holdline_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // The scene may not be running yet right after runWithScene. A frame of zero length lets
        // the director bring it on without any time passing for actions.
        if (!scene->isRunning()) Director::getInstance()->mainLoop(0.f);
        ASSERT_TRUE(scene->isRunning());
        node = Node::create();
        scene->addChild(node);
    }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// --- values over time ---------------------------------------------------------

struct Sample {
    // Counted from the moment the action starts. Samples of one case must be in ascending order
    // and below frame 60, because the test steps by the difference between neighbours.
    int frame;
    float value;
};

// One action with its start state and expected course. The test calls prepare on a fresh node
// before make and runAction, so the action finds its start values already in place.
struct ValueCase {
    const char* name;
    std::function<void(Node*)> prepare;
    // A function and not a ready action, so that the action is built only after its case has reset
    // the director and stepped the new scene in.
    std::function<Action*()> make;  // 1 s long
    std::function<float(Node*)> read;
    std::vector<Sample> along;  // approximate values at these frames
    float end;                  // exact value from frame 60 on
};

float posX(Node* n) { return n->getPositionX(); }
float posY(Node* n) { return n->getPositionY(); }
// Opacity and colour channels hold whole numbers, so a midpoint such as 177.5 can only read as 177
// or 178. The tolerance of 0.6 in the test accepts either.
float opacity(Node* n) { return n->getOpacity(); }
float rotation(Node* n) { return n->getRotation(); }
float red(Node* n) { return n->getColor().r; }
float green(Node* n) { return n->getColor().g; }

// Samples on the way are compared with a tolerance, the end with exact equality. An action must
// therefore finish on its target value itself and not on a sum that rounding has shifted a little.
TEST_F(ActionTest, IntervalActionsPassThroughTheirValuesAndEndExactly) {
    auto none = [](Node*) {};
    // Relative and wrapping cases are worth tracing. ScaleBy multiplies: 1.5 by 2 ends at 3, with
    // 2.25 half way. RotateTo from 350 to 10 climbs 20 degrees through 360 but must read 10 at the
    // end, not 370. TintBy from 250 by 100 would be at 300 half way and is held at 255. For the
    // nested ease at frame 15, the outer curve turns 0.25 into 0.3827 and the inner one turns that
    // into 0.1753, hence 17.53; the other nesting order would give about 11.9.
    const std::vector<ValueCase> cases = {
        {"MoveTo", [](Node* n) { n->setPosition(0.1f, 0.f); }, [] { return MoveTo::create(1.f, Vec2(0.3f, 0.f)); },
         posX, {{15, 0.15f}, {30, 0.2f}}, 0.3f},
        {"MoveBy", [](Node* n) { n->setPosition(10.f, 10.f); }, [] { return MoveBy::create(1.f, Vec2(50.f, -20.f)); },
         posY, {{30, 0.f}, {45, -5.f}}, -10.f},
        {"ScaleTo", none, [] { return ScaleTo::create(1.f, 3.f); }, [](Node* n) { return n->getScaleX(); },
         {{30, 2.f}}, 3.f},
        {"ScaleTo x/y", none, [] { return ScaleTo::create(1.f, 2.f, 4.f); }, [](Node* n) { return n->getScaleY(); },
         {{30, 2.5f}}, 4.f},
        {"ScaleBy", [](Node* n) { n->setScale(1.5f); }, [] { return ScaleBy::create(1.f, 2.f); },
         [](Node* n) { return n->getScaleY(); }, {{30, 2.25f}}, 3.f},
        {"FadeTo", none, [] { return FadeTo::create(1.f, 55); }, opacity, {{30, 155.f}}, 55.f},
        {"FadeIn from the current opacity", [](Node* n) { n->setOpacity(100); }, [] { return FadeIn::create(1.f); },
         opacity, {{30, 177.5f}}, 255.f},
        {"FadeOut from the current opacity", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(1.f); },
         opacity, {{30, 100.f}}, 0.f},
        {"RotateTo", none, [] { return RotateTo::create(1.f, 90.f); }, rotation, {{30, 45.f}}, 90.f},
        {"RotateTo goes the short way up", [](Node* n) { n->setRotation(350.f); },
         [] { return RotateTo::create(1.f, 10.f); }, rotation, {{30, 360.f}}, 10.f},
        {"RotateTo goes the short way down through 0", [](Node* n) { n->setRotation(10.f); },
         [] { return RotateTo::create(1.f, 350.f); }, rotation, {{15, 5.f}, {30, 0.f}, {45, -5.f}}, 350.f},
        {"RotateTo3D goes the short way up through 360", [](Node* n) { n->setRotation3D(Vec3(0.f, 350.f, 0.f)); },
         [] { return RotateTo3D::create(1.f, Vec3(0.f, 10.f, 0.f)); }, [](Node* n) { return n->getRotation3D().y; },
         {{30, 360.f}}, 10.f},
        {"RotateTo3D goes the short way down through 0", [](Node* n) { n->setRotation3D(Vec3(0.f, 10.f, 0.f)); },
         [] { return RotateTo3D::create(1.f, Vec3(0.f, 350.f, 0.f)); }, [](Node* n) { return n->getRotation3D().y; },
         {{30, 0.f}}, 350.f},
        {"RotateTo goes the short way down", [](Node* n) { n->setRotation(180.f); },
         [] { return RotateTo::create(1.f, -90.f); }, rotation, {{30, 225.f}}, -90.f},
        {"RotateBy", [](Node* n) { n->setRotation(10.f); }, [] { return RotateBy::create(1.f, 720.f); }, rotation,
         {{30, 370.f}}, 730.f},
        {"RotateTo3D", none, [] { return RotateTo3D::create(1.f, Vec3(0.f, 90.f, 0.f)); },
         [](Node* n) { return n->getRotation3D().y; }, {{30, 45.f}}, 90.f},
        {"TintTo", none, [] { return TintTo::create(1.f, 0, 128, 255); }, red, {{30, 127.5f}}, 0.f},
        {"TintTo other channel", none, [] { return TintTo::create(1.f, Color3B(0, 128, 255)); }, green,
         {{30, 191.5f}}, 128.f},
        {"TintBy", [](Node* n) { n->setColor(Color3B(200, 200, 200)); },
         [] { return TintBy::create(1.f, -100, 0, 0); }, red, {{30, 150.f}}, 100.f},
        {"TintBy stays within 255", [](Node* n) { n->setColor(Color3B(250, 0, 0)); },
         [] { return TintBy::create(1.f, 100, 0, 0); }, red, {{30, 255.f}}, 255.f},
        {"EaseSineIn", none, [] { return EaseSineIn::create(MoveTo::create(1.f, Vec2(100.f, 0.f))); }, posX,
         {{15, 7.612f}, {30, 29.289f}, {45, 61.732f}}, 100.f},
        {"EaseSineOut", none, [] { return EaseSineOut::create(MoveTo::create(1.f, Vec2(100.f, 0.f))); }, posX,
         {{15, 38.268f}, {30, 70.711f}, {45, 92.388f}}, 100.f},
        {"EaseSineInOut", none, [] { return EaseSineInOut::create(MoveTo::create(1.f, Vec2(100.f, 0.f))); }, posX,
         {{15, 14.645f}, {30, 50.f}, {45, 85.355f}}, 100.f},
        {"ease of an ease", none,
         [] { return EaseSineOut::create(EaseSineIn::create(MoveTo::create(1.f, Vec2(100.f, 0.f)))); }, posX,
         {{15, 17.53f}, {30, 55.598f}, {45, 88.071f}}, 100.f},
        {"Sequence", none,
         [] {
             // The second move starts from where the first one ended. Frame 30 is at 40, frame 45
             // is half way through the move back, 40 - 5 = 35, and the end is 30.
             return Sequence::create(MoveBy::create(0.5f, Vec2(40.f, 0.f)), MoveBy::create(0.5f, Vec2(-10.f, 0.f)),
                                     nullptr);
         },
         posX, {{15, 20.f}, {30, 40.f}, {45, 35.f}}, 30.f},
        {"Repeat", none, [] { return Repeat::create(MoveBy::create(0.25f, Vec2(10.f, 0.f)), 4); }, posX,
         {{15, 10.f}, {20, 13.333f}, {45, 30.f}}, 40.f},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the scene, node and actions of the previous case, so that no start value or
        // running action leaks into the next one.
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // This frame passes before the node exists. The action started below therefore counts its
        // frames from 1, and the scene is already running when the node joins it.
        step(1);
        node = Node::create();
        scene->addChild(node);
        c.prepare(node);
        Action* action = c.make();
        ASSERT_NE(action, nullptr);
        node->runAction(action);
        int frame = 0;
        for (const Sample& s : c.along) {
            // Steps only the distance from the last sample: samples at 15 and 30 give two steps of
            // 15, and the step to frame 59 then adds 29.
            step(s.frame - frame);
            frame = s.frame;
            EXPECT_NEAR(c.read(node), s.value, 0.6f) << "at frame " << s.frame;
        }
        // Sixty float additions of 1/60 do not have to give exactly 1. Checking frame 59 and then
        // frame 60 pins the end to one frame, neither early nor late.
        step(59 - frame);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "ended before frame 60";
        step(1);
        EXPECT_EQ(c.read(node), c.end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // An action that has ended must not write to the node any more, so the value has to hold
        // over further frames.
        step(5);
        EXPECT_EQ(c.read(node), c.end);
    }
}

// Frame times such as 0.1 or 1/50 have no exact binary form, so their sum can fall just short of
// the delay. The call must still come on the nominal frame, for example the 30th frame of 0.1 s
// for a delay of 3 s, and the error must not build up over 500 frames either.
TEST_F(ActionTest, DelaysEndOnTheFrameTheirTimeIsUp) {
    struct Case {
        float dt;
        float delay;
        int frame;  // the frame the call comes
    } cases[] = {{1.f / 60.f, 1.f, 60}, {1.f / 50.f, 1.f, 50}, {1.f / 30.f, 0.5f, 15}, {1.f / 60.f, 0.05f, 3},
                 {0.1f, 3.f, 30}, {1.f / 50.f, 10.f, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE("dt " + std::to_string(c.dt) + " delay " + std::to_string(c.delay));
        // If an earlier case failed, its call could still be pending and would write to a counter
        // of a finished loop round. Stopping everything first prevents that.
        node->stopAllActions();
        int calls = 0;
        node->runAction(Sequence::create(DelayTime::create(c.delay), CallFunc::create([&] { ++calls; }), nullptr));
        // Goes to the last frame before the call is due; the single step below must then bring
        // exactly one call and end the sequence.
        step(c.frame - 1, c.dt);
        EXPECT_EQ(calls, 0);
        step(1, c.dt);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

// --- composites --------------------------------------------------------------

TEST_F(ActionTest, SequenceOfInstantActionsRunsCompletelyInOneStep) {
    std::string order;
    node->setVisible(false);
    // The third step adds 'b' only if it finds the node visible, so \"abc\" proves not just the
    // order of the calls but also that Show took effect between its neighbours within the same
    // frame.
    node->runAction(Sequence::create(CallFunc::create([&] { order += 'a'; }), Show::create(),
                                     CallFuncN::create([&](Node* n) { order += n->isVisible() ? 'b' : '-'; }),
                                     CallFunc::create([&] { order += 'c'; }), nullptr));
    step(1);
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, SequenceRunsItsStepsAtTheirTimes) {
    std::string order;
    std::vector<FiniteTimeAction*> steps = {CallFunc::create([&] { order += 'a'; }), DelayTime::create(0.5f),
                                            CallFunc::create([&] { order += 'b'; }), DelayTime::create(0.5f),
                                            CallFunc::create([&] { order += 'c'; })};
    node->runAction(Sequence::create(steps));
    // The first frame makes the instant call and also counts towards the delay behind it. The
    // second call thus comes on frame 30: nothing new up to frame 1 + 28 = 29, then \"ab\" one
    // step later, and \"abc\" on frame 60.
    step(1);
    EXPECT_EQ(order, "a");
    step(28);
    EXPECT_EQ(order, "a");
    step(1);
    EXPECT_EQ(order, "ab");
    step(30);
    EXPECT_EQ(order, "abc");
}

TEST_F(ActionTest, RepeatCountsExactly) {
    struct Case {
        const char* name;
        // Builds one round around the given counting call, so every kind of round is counted the
        // same way.
        std::function<FiniteTimeAction*(std::function<void()>)> round;
        unsigned times;
        int framesToRun;
        int calls;
    } cases[] = {
        {"instant rounds, all in one step", [](auto f) { return CallFunc::create(f); }, 3, 1, 3},
        {"timed rounds", [](auto f) { return Sequence::create(DelayTime::create(0.25f), CallFunc::create(f), nullptr); },
         4, 120, 4},
        {"no rounds", [](auto f) { return CallFunc::create(f); }, 0, 10, 0},
        {"a repeat in a repeat", [](auto f) { return Repeat::create(CallFunc::create(f), 2); }, 5, 1, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        // Instant rounds take no time, so all of them fit in one frame: 5 outer rounds of 2 inner
        // ones give 10 calls. The timed case needs 4 times 15 = 60 frames and runs 120 to show
        // that no fifth round follows. Zero rounds make no call, yet the action still has to
        // finish and drop out.
        node->runAction(Repeat::create(c.round([&] { ++calls; }), c.times));
        step(c.framesToRun);
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, TimedRepeatCallsOnEachRoundsEnd) {
    std::vector<int> at;
    // The callback reads this variable by reference when it runs, and the loop sets it before each
    // step. What gets recorded is the number of the frame in progress.
    int frame = 0;
    node->runAction(Repeat::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { at.push_back(frame); }), nullptr), 4));
    for (frame = 1; frame <= 80; ++frame) step(1);
    EXPECT_EQ(at, (std::vector<int>{15, 30, 45, 60}));
}

TEST_F(ActionTest, SpawnRunsItsPartsSideBySide) {
    int calls = 0;
    // A spawn lasts as long as its longest part. The call comes on frame 1, the fade is done on
    // frame 30 while the move is half way at 50, and the move ends on frame 60. Parts that have
    // finished early must not run again meanwhile, so the count stays at 1.
    node->runAction(Spawn::create(MoveTo::create(1.f, Vec2(100.f, 0.f)), FadeTo::create(0.5f, 0),
                                  CallFunc::create([&] { ++calls; }), nullptr));
    step(1);
    EXPECT_EQ(calls, 1);
    step(29);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_NEAR(node->getPositionX(), 50.f, 0.01f);
    step(30);
    EXPECT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatForeverCarriesLeftOverTimeIntoTheNextRound) {
    int calls = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; }), nullptr)));
    // Each round is 15 frames, so 60 frames make 4 rounds and 3600 frames make 240. If a round
    // threw away the time by which it overshot its end, the count would fall behind over a minute.
    step(60);
    EXPECT_EQ(calls, 4);
    step(60 * 59);  // a minute in all: no drift
    EXPECT_EQ(calls, 240);
    // One long frame covers several rounds.
    step(1, 1.f);
    // The frame of 1 s holds four rounds of 0.25 s, and all four have to be run within that one
    // step: 240 + 4.
    EXPECT_EQ(calls, 244);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, RepeatForeverOfAnInstantRoundRunsItOnceAFrame) {
    int calls = 0;
    // A round without length uses up none of the frame's time, so repeating until the time is
    // spent would never come to an end. The rule is one such round per frame, and the ticking
    // tests below build on it.
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }), nullptr)));
    step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionTest, RepeatForeverMoveKeepsGoingFromWhereItIs) {
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10.f, 0.f))));
    // Ninety frames are three rounds of 0.5 s. Each round takes the current position as its start,
    // giving 10, 20 and 30; going back to the first start would never get beyond 10.
    step(90);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
}

TEST_F(ActionTest, ConcurrentMoveBysAddUp) {
    // Moves that overlap must each add their own share. If each one wrote its start plus its
    // progress, the last one stepped would wipe out the others. Here x is 100 - 40 = 60 and y is
    // 50 + 10 = 60, although the second move ends half way.
    node->runAction(MoveBy::create(1.f, Vec2(100.f, 0.f)));
    node->runAction(MoveBy::create(0.5f, Vec2(0.f, 50.f)));
    node->runAction(MoveBy::create(1.f, Vec2(-40.f, 10.f)));
    step(60);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 60.f, 1e-3f);
}

// --- reverse and clone -------------------------------------------------------------

TEST_F(ActionTest, ReversedActionsUndoTheOriginals) {
    node->setPosition(5.f, 5.f);
    node->setScale(2.f);
    node->setRotation(30.f);
    // Built from relative actions, since these can be undone without knowing where they started.
    // Scale needs a factor and not a difference to get back: 2 times 3 is 6, and a third of that
    // is 2 again.
    auto* there = Sequence::create(MoveBy::create(0.5f, Vec2(20.f, -10.f)), ScaleBy::create(0.5f, 3.f),
                                   RotateBy::create(0.25f, 90.f), TintBy::create(0.25f, -50, 0, 0), nullptr);
    ASSERT_NE(there, nullptr);
    auto* back = there->reverse();
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getDuration(), there->getDuration());
    node->runAction(Sequence::create(there, back, nullptr));
    // The parts last 0.5 + 0.5 + 0.25 + 0.25 = 1.5 s, and the way back takes as long, so 180
    // frames cover both.
    step(180);
    EXPECT_NEAR(node->getPositionX(), 5.f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 5.f, 1e-4f);
    EXPECT_NEAR(node->getScaleX(), 2.f, 1e-5f);
    EXPECT_NEAR(node->getRotation(), 30.f, 1e-4f);
    EXPECT_EQ(node->getColor(), Color3B(255, 255, 255));
}

TEST_F(ActionTest, FadeInAndFadeOutAreEachOthersReverse) {
    // FadeIn starts from the current opacity, so without this the node would be fully opaque all
    // along and the fade in would prove nothing.
    node->setOpacity(0);
    auto* in = FadeIn::create(0.1f);
    auto* out = in->reverse();
    // The return type of reverse does not say which action comes back, so the cast checks that it
    // really is a FadeOut.
    ASSERT_NE(dynamic_cast<FadeOut*>(out), nullptr);
    node->runAction(Sequence::create(in, out, nullptr));
    step(6);
    EXPECT_EQ(node->getOpacity(), 255);
    step(6);
    EXPECT_EQ(node->getOpacity(), 0);
    // MoveTo knows only where it goes. Without a start position there is nothing to go back to, so
    // its reverse is null, and callers have to check for that.
    EXPECT_EQ(MoveTo::create(1.f, Vec2())->reverse(), nullptr);
}

TEST_F(ActionTest, ClonesRunIndependently) {
    Node* other = Node::create();
    scene->addChild(other);
    auto* move = Sequence::create(MoveBy::create(1.f, Vec2(10.f, 0.f)), Hide::create(), nullptr);
    node->runAction(move);
    step(30);
    // Cloned while the original is half way. The clone must start from its own beginning and on
    // its own target: 30 frames later the original is at 10 and hidden, the clone at 5 and still
    // visible.
    other->runAction(move->clone());
    step(30);
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_NEAR(other->getPositionX(), 5.f, 1e-4f);
    EXPECT_TRUE(other->isVisible());
    step(30);
    EXPECT_EQ(other->getPositionX(), 10.f);
    EXPECT_FALSE(other->isVisible());
}

TEST_F(ActionTest, BadActionsAreRefusedWithAnError) {
    holdline_test::LogCapture log;
    // Every factory must answer bad input with null and a log line. A duration that is not a
    // number needs care, because comparing it with zero yields false and a plain test for negative
    // values lets it pass. Endless parts are refused because a sequence or spawn containing one
    // could never reach its end.
    struct Case {
        const char* name;
        std::function<Action*()> make;
    } cases[] = {
        {"negative duration", [] { return MoveBy::create(-1.f, Vec2()); }},
        {"duration not a number", [] { return DelayTime::create(std::nanf("")); }},
        {"null part in a sequence", [] { return Sequence::create({DelayTime::create(1.f), nullptr}); }},
        {"endless part in a sequence",
         [] { return Sequence::create(RepeatForever::create(DelayTime::create(1.f)), nullptr); }},
        {"endless part in a spawn",
         [] { return Spawn::create(DelayTime::create(1.f), RepeatForever::create(DelayTime::create(1.f)), nullptr); }},
        {"repeat of nothing", [] { return Repeat::create(nullptr, 3); }},
        {"repeat forever of nothing", [] { return RepeatForever::create(nullptr); }},
        {"ease of nothing", [] { return EaseSineIn::create(nullptr); }},
        {"empty call", [] { return CallFunc::create(std::function<void()>()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that a line logged by an earlier refusal cannot stand in for a
        // missing one.
        log.lines.clear();
        EXPECT_EQ(c.make(), nullptr);
        EXPECT_FALSE(log.lines.empty());
    }
}

TEST_F(ActionTest, OneActionRunsOnOneTargetOnly) {
    holdline_test::LogCapture log;
    Node* other = Node::create();
    scene->addChild(other);
    auto* move = MoveBy::create(1.f, Vec2(10.f, 0.f));
    node->runAction(move);
    // An action keeps its progress and target in itself, so it cannot serve two nodes at once. The
    // second start is refused with one log line, and the first run goes on undisturbed to its end;
    // a clone is the way to run it elsewhere.
    other->runAction(move);
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    step(60);
    EXPECT_EQ(node->getPositionX(), 10.f);
}

// --- stopping, removal, pausing ---------------------------------------------------

TEST_F(ActionTest, StopAllActionsDropsAPendingCall) {
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; }), nullptr));
    // Ten of the 30 frames of the delay have passed, so the call is still pending. The 60 frames
    // after the stop go well beyond the moment it would have come.
    step(10);
    node->stopAllActions();
    step(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTest, ACallThatStopsAllActionsEndsTheRestAtOnce) {
    struct Case {
        const char* name;
        // Each wrapper places the stopper directly before the other call, both due in the same
        // frame. A composite must notice after each part that it was stopped, or it would still
        // run the next part or another round.
        std::function<Action*(FiniteTimeAction* stopper, FiniteTimeAction* after)> wrap;
    } cases[] = {
        {"sequence", [](auto s, auto a) { return Sequence::create(s, a, nullptr); }},
        {"spawn", [](auto s, auto a) { return Spawn::create(s, a, nullptr); }},
        {"repeat", [](auto s, auto a) { return Repeat::create(Sequence::create(s, a, nullptr), 3); }},
        {"repeat forever", [](auto s, auto a) { return RepeatForever::create(Sequence::create(s, a, nullptr)); }},
        {"eased sequence",
         [](auto s, auto a) { return EaseSineIn::create(Sequence::create(DelayTime::create(0.1f), s, a, nullptr)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int after = 0, sibling = 0;
        node->runAction(c.wrap(CallFuncN::create([](Node* n) { n->stopAllActions(); }),
                               CallFunc::create([&] { ++after; })));
        // A second action on the same node, due later than the stopper. It has to go as well, as
        // the stop is meant for the whole node and not only for the action that made the call.
        node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++sibling; }), nullptr));
        step(60);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(sibling, 0);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, ANodeMayRemoveItselfFromInsideItsOwnCall) {
    bool destroyed = false, after = false;
    Node* self = TrackedNode::create(&destroyed);
    scene->addChild(self);
    self->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* n) {
                                         n->removeFromParentAndCleanup(true);
                                     }),
                                     CallFunc::create([&] { after = true; }), nullptr));
    // A second, endless action on the same node. It must end with the removal too, or it would
    // keep turning a node that is gone.
    self->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    // The delay of 0.1 s is up on frame 6, so five frames leave the node alive and the next one
    // removes it.
    step(5);
    EXPECT_FALSE(destroyed);
    step(1);  // the call: the parent lets go, the step still holds the node
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(after);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // Runs on after the destruction, so that anything still pointing to the dead node would be
    // stepped here.
    step(10);
}

TEST_F(ActionTest, RemoveSelfInASequenceRemovesAndFreesTheNode) {
    bool destroyed = false;
    Node* self = TrackedNode::create(&destroyed);
    scene->addChild(self);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    self->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(), nullptr));
    // The delay ends on frame 15, and the node must already be destroyed when that frame is over.
    step(15);
    EXPECT_TRUE(destroyed);
    step(15);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);  // others go on
}

TEST_F(ActionTest, ACallMayRemoveANodeWhoseActionsStepLaterInTheFrame) {
    bool destroyed = false;
    int laterCalls = 0;
    Node* victim = TrackedNode::create(&destroyed);
    scene->addChild(victim);
    // Must be started before the victim's action: actions step in the order they came, so on frame
    // 30 this call comes first and the victim's own step is dropped. That is why its count stays
    // at 29.
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([victim] {
                                         victim->removeFromParentAndCleanup(true);
                                     }),
                                     nullptr));
    victim->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++laterCalls; }), nullptr)));
    step(29);
    EXPECT_EQ(laterCalls, 29);
    step(1);
    EXPECT_EQ(laterCalls, 29);
    EXPECT_TRUE(destroyed);
    step(5);
    EXPECT_EQ(laterCalls, 29);
}

TEST_F(ActionTest, AnActionStartedDuringTheStepStartsNextFrame) {
    // The move is added in the middle of a step. It waits for the next frame, so it gets its full
    // time: still 0 after frame 1, then 60 / 60 = 1 after frame 2.
    node->runAction(CallFuncN::create([](Node* n) { n->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f))); }));
    step(1);
    EXPECT_EQ(node->getPositionX(), 0.f);
    step(1);
    EXPECT_NEAR(node->getPositionX(), 1.f, 1e-4f);
}

TEST_F(ActionTest, PausedNodeFreezesAndResumes) {
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    step(30);
    node->pause();
    // Time spent paused does not count. After 30 frames before the pause, 29 more leave the action
    // running and the 30th ends it.
    step(100);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    node->resume();
    step(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(1);
    EXPECT_EQ(node->getPositionX(), 60.f);
}

TEST_F(ActionTest, LeavingTheStageWithoutCleanupPausesAndComingBackContinues) {
    // Removal takes away the scene's reference, and the test still uses the node afterwards, so it
    // holds one itself.
    RefPtr<Node> keep(node);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    step(30);
    // Without cleanup the actions stay with the node and wait at 30 of 60, and adding it again
    // resumes them for the remaining 30 frames.
    node->removeFromParentAndCleanup(false);
    step(100);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    scene->addChild(node);
    step(30);
    EXPECT_EQ(node->getPositionX(), 60.f);
}

TEST_F(ActionTest, LeavingTheStageWithCleanupStopsForGood) {
    RefPtr<Node> keep(node);
    int calls = 0;
    node->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([&] { ++calls; }), nullptr));
    step(30);
    node->removeFromParentAndCleanup(true);
    // Cleanup removes the actions at once, not on the next frame. Adding the node again does not
    // bring them back, so the call never comes.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    step(60);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTest, ActionsRunOnANodeNotYetOnStageWaitForIt) {
    Node* later = Node::create();
    // The 30 frames off stage do not count towards the move, which needs its full 60 frames once
    // the node has joined the scene.
    later->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    step(30);
    EXPECT_EQ(later->getPositionX(), 0.f);
    scene->addChild(later);
    step(60);
    EXPECT_EQ(later->getPositionX(), 60.f);
}

// A target's first actions are kept in place and the rest in a list of
// their own; stepping order must run across both, survive removals from
// either, and a target that lost every action steps after the others when
// it gets a new one.
TEST_F(ActionTest, ActionsStepInTheOrderTheyCameAcrossRemovalsAndNewTargets) {
    std::string order;
    // Makes an endless action that adds its letter once a frame, so the text of one frame spells
    // the stepping order. The name is captured by value because each ticker outlives this call,
    // while the text is shared by all.
    auto ticker = [&](char name) {
        return RepeatForever::create(Sequence::create(CallFunc::create([&order, name] { order += name; }), nullptr));
    };
    Node* other = Node::create();
    scene->addChild(other);
    std::vector<Action*> mine;
    // These plain pointers are good only while the actions run, so each is used for one stop and
    // not touched afterwards.
    for (char name : std::string("abcde")) mine.push_back(node->runAction(ticker(name)));
    other->runAction(ticker('x'));
    struct Stage {
        const char* what;
        std::function<void()> change;
        const char* frame;
    };
    // The stages build on each other: each change works on what the one before left behind. In the
    // last one the node has lost all its actions and lines up again behind the other node, hence
    // \"xg\".
    const Stage stages[] = {
        {"as started", [] {}, "abcdex"},
        {"one kept in place and one listed apart stopped",
         [&] {
             node->stopAction(mine[1]);
             node->stopAction(mine[3]);
         },
         "acex"},
        {"one more started", [&] { node->runAction(ticker('f')); }, "acefx"},
        {"the first stopped", [&] { node->stopAction(mine[0]); }, "cefx"},
        {"all stopped, then one started anew",
         [&] {
             node->stopAllActions();
             node->runAction(ticker('g'));
         },
         "xg"},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.what);
        stage.change();
        order.clear();
        step(1);
        EXPECT_EQ(order, stage.frame);
    }
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The node that was emptied and started anew counts once, next to the other node.
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfTargets(), 2u);
}

TEST_F(ActionTest, TaggedActionsCanBeFoundAndStopped) {
    auto* a = MoveBy::create(1.f, Vec2(60.f, 0.f));
    a->setTag(7);
    auto* b = MoveBy::create(1.f, Vec2(0.f, 60.f));
    b->setTag(7);
    auto* c = FadeOut::create(1.f);
    c->setTag(8);
    node->runAction(a);
    node->runAction(b);
    node->runAction(c);
    EXPECT_EQ(node->getActionByTag(7), a);
    // Stops only the first action with the tag, in the order they were started, so the second one
    // is found next. Stopping all by tag then clears the rest and leaves the fade with its tag 8
    // alone.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), b);
    node->stopAllActionsByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(60);
    // Both moves were stopped before any frame had passed, so the position is exactly untouched,
    // while the fade ran its full second.
    EXPECT_EQ(node->getPosition(), Vec2(0.f, 0.f));
    EXPECT_EQ(node->getOpacity(), 0);
}

}  // namespace
