// The skeleton node in stepped frames: what its tracks play when, blends,
// time scale and the shared step, missing names, the life of shared data,
// and what it hands the renderer (tint, opacity, visibility, batches).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/SkeletonNode.h"
#include "engine/SkeletonStateData.h"
#include "support/LogCapture.h"
#include "support/StageRoot.h"
#include "tests/engine/SkeletonFixture.h"

namespace {

using engine::SkeletonNode;
using holdline_test::fixtureSkeleton;

// At time scale 1, step(n) moves a track by n of these, so "a" and "b" last 30 frames and "long"
// 66. The timing cases stop a frame to either side of such an end, because the exact frame would
// hang on float rounding.
constexpr float kFrame = 1.f / 60.f;

// Body translations: "a" and "b" last 0.5 s, "long" 1.1 s; "left" and
// "right" hold x -20 and 40; "wave" moves only the arm (for track 1).
const char* kAnimations =
    "{\"a\":{\"bones\":{\"body\":{\"translate\":[{\"time\":0,\"x\":0},{\"time\":0.5,\"x\":50}]}}},"
    "\"b\":{\"bones\":{\"body\":{\"translate\":[{\"time\":0,\"y\":0},{\"time\":0.5,\"y\":50}]}}},"
    "\"long\":{\"bones\":{\"body\":{\"rotate\":[{\"time\":0},{\"time\":1.1,\"angle\":30}]}}},"
    "\"left\":{\"bones\":{\"body\":{\"translate\":[{\"time\":0,\"x\":-20},{\"time\":0.5,\"x\":-20}]}}},"
    "\"right\":{\"bones\":{\"body\":{\"translate\":[{\"time\":0,\"x\":40},{\"time\":0.5,\"x\":40}]}}},"
    "\"wave\":{\"bones\":{\"arm\":{\"rotate\":[{\"time\":0,\"angle\":90},{\"time\":0.5,\"angle\":90}]}}}}";

// Loads one skeleton for each test and puts nodes of it under a stage root, where step() can run
// them. The root is entered before a node is added and left before the base class is torn down.
class SkeletonNodeTest : public holdline_test::SkeletonTest {
protected:
    void SetUp() override {
        SkeletonTest::SetUp();
        root = holdline_test::enterStageRoot();
        data = load(fixtureSkeleton(kAnimations));
        ASSERT_FALSE(data->isPlaceholder());
        // The step is one value for all skeleton nodes, so it is set again here in case an earlier
        // test changed it.
        engine::setSkeletonTimeStep(kFrame);
    }
    void TearDown() override {
        holdline_test::leaveStageRoot(root);
        SkeletonTest::TearDown();
    }
    SkeletonNode* onStage(engine::SkeletonStateData* stateData = nullptr) {
        SkeletonNode* node = SkeletonNode::create(data, stateData);
        root->addChild(node);
        return node;
    }
    // Relies on the fixture listing "body" second and "arm" third. The setup position the
    // expectations start from is x 100, y 50.
    static const engine::SkeletonPose::Bone& body(SkeletonNode* node) { return node->getPose().bones[1]; }

    engine::Node* root = nullptr;
    engine::SkeletonData* data = nullptr;
};

TEST_F(SkeletonNodeTest, TracksStartTheirAnimationsOnTime) {
    using Ops = std::function<void(SkeletonNode*, std::function<void(int)>)>;
    struct Case {
        const char* what;
        Ops ops;
        int track;
        const char* playing;
        float time;
        size_t waiting;
    } cases[] = {
        {"set once, queue looping: the first still plays before its end",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "a", false);
             n->queueAnimation(0, "b", true);
             step(29);
         },
         0, "a", 29 * kFrame, 1},
        {"set once, queue looping: the loop starts when the first ends",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "a", false);
             n->queueAnimation(0, "b", true);
             // 30 frames finish "a" and the one left over goes to "b", so its time is one frame
             // and not 0.
             step(31);
         },
         0, "b", kFrame, 0},
        {"queued behind a looping entry: it waits for the end of the cycle",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "b", true);
             step(40);
             n->queueAnimation(0, "a", false);
             // 40 + 19 = 59 frames. "b" was 10 frames into its second cycle when "a" was queued,
             // and that cycle ends at frame 60. The expected time also shows that a looping entry
             // keeps counting across cycles instead of going back to 0.
             step(19);
         },
         0, "b", 59 * kFrame, 1},
        {"queued behind a looping entry: it starts at the end of the cycle",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "b", true);
             step(40);
             n->queueAnimation(0, "a", false);
             step(21);
         },
         0, "a", kFrame, 0},
        {"set drops the queue",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "a", false);
             n->queueAnimation(0, "b", true);
             n->queueAnimation(0, "long", false);
             step(10);
             n->setAnimation(0, "left", false);
             step(60);
         },
         0, "left", 1.f, 0},
        {"queue on an empty track starts at once",
         [](SkeletonNode* n, auto) { n->queueAnimation(1, "wave", true); }, 1, "wave", 0.f, 0},
        {"a non-looping entry with nothing behind it stays",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "a", false);
             step(90);
         },
         0, "a", 1.5f, 0},
        {"time scale 3.666667 plays 1.1 s in 0.3 s: not yet at 17 frames",
         [](SkeletonNode* n, auto step) {
             n->setTimeScale(3.666667f);
             n->setAnimation(0, "long", false);
             n->queueAnimation(0, "a", false);
             // 17 / 60 * 3.666667 = 1.039 s of animation time, still short of 1.1. Frame 18 would
             // land on 1.1 itself, so the cases use 17 and 19.
             step(17);
         },
         0, "long", 17 * kFrame * 3.666667f, 1},
        {"time scale 3.666667 plays 1.1 s in 0.3 s: over by 19 frames",
         [](SkeletonNode* n, auto step) {
             n->setTimeScale(3.666667f);
             n->setAnimation(0, "long", false);
             n->queueAnimation(0, "a", false);
             // 19 / 60 * 3.666667 = 1.161 s, so 0.061 s is left over for "a". Track time is scaled
             // time, and the remainder is carried over without being scaled again.
             step(19);
         },
         0, "a", 19 * kFrame * 3.666667f - 1.1f, 0},
        {"a shared step of 0 freezes",
         [](SkeletonNode* n, auto step) {
             engine::setSkeletonTimeStep(0.f);
             n->setAnimation(0, "a", false);
             n->queueAnimation(0, "b", false);
             step(60);
         },
         0, "a", 0.f, 1},
        {"a paused node freezes",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "a", false);
             step(10);
             n->pause();
             step(60);
         },
         0, "a", 10 * kFrame, 0},
        {"a paused node goes on when resumed",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "a", false);
             step(10);
             n->pause();
             step(60);
             n->resume();
             step(5);
         },
         0, "a", 15 * kFrame, 0},
        {"missing names change nothing",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(0, "a", true);
             step(10);
             n->setAnimation(0, "nope", false);
             n->queueAnimation(0, "nope", false);
             n->queueAnimation(1, "nope", false);
             step(2);
         },
         0, "a", 12 * kFrame, 0},
        {"a cleared track is empty",
         [](SkeletonNode* n, auto step) {
             n->setAnimation(1, "wave", true);
             n->queueAnimation(1, "a", true);
             step(3);
             // Clearing takes the queued "a" as well as the playing "wave". The getters answer an
             // empty track with an empty name, time 0 and no entries waiting.
             n->clearTrack(1);
         },
         1, "", 0.f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the step back after the case that sets it to 0, or the cases after it would stand
        // still.
        engine::setSkeletonTimeStep(kFrame);
        SkeletonNode* node = onStage();
        c.ops(node, [this](int frames) { step(frames); });
        EXPECT_EQ(node->getCurrentAnimation(c.track), c.playing);
        EXPECT_NEAR(node->getTrackTime(c.track), c.time, 1e-4);
        EXPECT_EQ(node->getQueuedCount(c.track), c.waiting);
        node->removeFromParent();
    }
}

// The stages build on one another: each starts from the tracks the one before it left, so moving
// or dropping one changes what the next should see.
TEST_F(SkeletonNodeTest, PosesHoldTheEndLayerTrackOneAndBlend) {
    engine::SkeletonStateData* mixes = engine::SkeletonStateData::create(data);
    // Holds in this direction only. Going back from "right" to "left" has no mix, which the switch
    // further down depends on.
    mixes->setMix("left", "right", 0.2f);
    SkeletonNode* node = onStage(mixes);
    // The node has its own hold on the state data by now, so the blend below still finds its time.
    mixes->dispose();

    // Held at the end: "a" stays at x + 50.
    node->setAnimation(0, "a", false);
    step(45);
    EXPECT_FLOAT_EQ(body(node).x, 100.f + 50.f);

    // Track 1 turns the arm while track 0 keeps the body; cleared, the arm
    // is back where track 0 (which does not key it) leaves it.
    node->setAnimation(1, "wave", true);
    step(1);
    EXPECT_FLOAT_EQ(node->getPose().bones[2].rotation, 90.f);
    EXPECT_FLOAT_EQ(body(node).x, 150.f);
    // No step follows: the checks need clearTrack to bring the pose up to date by itself.
    node->clearTrack(1);
    EXPECT_FLOAT_EQ(node->getPose().bones[2].rotation, 0.f);
    EXPECT_FLOAT_EQ(body(node).x, 150.f);

    // A 0.2 s blend from -20 to 40 is halfway (10) after 0.1 s and done after 0.2 s.
    node->setAnimation(0, "left", true);
    step(10);
    node->setAnimation(0, "right", true);
    // At the moment of the switch the blend has weight 0, so the body still stands where "left"
    // had it.
    EXPECT_FLOAT_EQ(body(node).x, 100.f - 20.f);
    step(6);
    EXPECT_NEAR(body(node).x, 100.f + 10.f, 0.01);
    // 6 + 7 = 13 frames, or 0.217 s. Twelve would be the blend's exact end and open to rounding.
    step(7);
    EXPECT_FLOAT_EQ(body(node).x, 100.f + 40.f);

    // Pairs without a mix switch at once.
    node->setAnimation(0, "left", true);
    EXPECT_FLOAT_EQ(body(node).x, 100.f - 20.f);

    // Clearing both tracks shows the setup pose.
    node->clearTracks();
    EXPECT_FLOAT_EQ(body(node).x, 100.f);
}

// Four calls on two nodes and two tracks name only two missing animations, so two warnings are
// due. setAnimation and queueAnimation count together.
TEST_F(SkeletonNodeTest, AMissingNameIsToldOncePerName) {
    holdline_test::LogCapture log;
    SkeletonNode* node = onStage();
    SkeletonNode* other = onStage();
    node->setAnimation(0, "nope", true);
    node->queueAnimation(1, "nope", true);
    other->setAnimation(0, "nope", true);
    other->setAnimation(0, "never", true);
    EXPECT_EQ(log.messages(engine::LogLevel::Warning, "skeleton").size(), 2u);
    EXPECT_TRUE(log.said("\"nope\""));
    EXPECT_TRUE(log.said("\"never\""));
}

// The reference count of the page texture shows who still holds the atlas. Nodes hold it through
// their data, so disposing the class's own four objects must not free it while a node is left.
TEST_F(SkeletonNodeTest, DisposedClassDataLivesWhileANodeUsesItAndGoesWithTheLast) {
    // The way a boss class holds its four objects.
    engine::SkeletonAtlas* classAtlas = engine::SkeletonAtlas::createWithFile("fig.atlas");
    engine::SkeletonAttachmentLoader* classLoader = engine::SkeletonAttachmentLoader::create(classAtlas);
    ASSERT_TRUE(dir.write("fig.json", fixtureSkeleton(kAnimations)));
    engine::SkeletonData* classData = engine::SkeletonData::createWithJsonFile("fig.json", classLoader, 1.f);
    ASSERT_FALSE(classData->isPlaceholder());
    engine::SkeletonStateData* classState = engine::SkeletonStateData::create(classData);
    engine::Texture2D* page = classAtlas->getPages()[0].texture.get();
    // This reference keeps the page alive to the end of the test, so its count can still be read
    // after the atlas has let go.
    engine::RefPtr<engine::Texture2D> watch(page);
    // Lets pending autoreleased references go first, so that before counts only the lasting ones,
    // watch among them.
    engine::PoolManager::getInstance()->drain();
    const unsigned before = page->getReferenceCount();

    SkeletonNode* first = SkeletonNode::create(classData, classState);
    SkeletonNode* second = SkeletonNode::create(classData, classState);
    root->addChild(first);
    root->addChild(second);
    first->setAnimation(0, "a", true);
    classState->dispose();
    classData->dispose();
    classLoader->dispose();
    classAtlas->dispose();
    step(5);

    holdline_test::RecordingRenderer renderer;
    root->visit(&renderer, engine::Mat4::IDENTITY);
    ASSERT_EQ(renderer.quads.size(), 4u);
    EXPECT_EQ(renderer.quads[0].texture, page);

    first->removeFromParent();
    step(1);
    EXPECT_EQ(page->getReferenceCount(), before) << "the second node still holds the atlas";
    second->removeFromParent();
    step(1);
    EXPECT_EQ(page->getReferenceCount(), before - 1) << "the last node took the atlas with it";
}

TEST_F(SkeletonNodeTest, TintOpacityAndVisibilityReachEverySlot) {
    SkeletonNode* node = onStage();
    node->setPosition(10.f, 20.f);
    holdline_test::RecordingRenderer plain;
    root->visit(&plain, engine::Mat4::IDENTITY);
    ASSERT_EQ(plain.quads.size(), 2u);
    // 10 from the node, 100 from the bone, and 10 - 20 = -10 for the box's own left corner against
    // the bone: 100 in all.
    EXPECT_NEAR(plain.quads[0].quad.bl.x, 10.f + 100.f + 10.f - 20.f, 1e-4) << "placed by the node and the bone";
    EXPECT_EQ(plain.quads[0].quad.bl.r, 255);

    // A fading parent with cascading opacity, and a red tint.
    engine::Node* parent = engine::Node::create();
    parent->setCascadeOpacityEnabled(true);
    root->addChild(parent);
    // Leaving the old parent gives up its reference to the node. This one bridges the gap until
    // the new parent has taken its own.
    node->retain();
    node->removeFromParent();
    parent->addChild(node);
    node->release();
    node->setColor(engine::Color3B(255, 0, 0));
    parent->runAction(engine::FadeTo::create(0.5f, 128));
    // 40 frames are 0.667 s, past the 0.5 s fade, so the opacity is exactly 128 and not a value on
    // the way.
    step(40);
    holdline_test::RecordingRenderer tinted;
    root->visit(&tinted, engine::Mat4::IDENTITY);
    ASSERT_EQ(tinted.quads.size(), 2u);
    for (const auto& call : tinted.quads) {
        // Premultiplied pages carry the opacity in the colour too.
        EXPECT_EQ(call.quad.tl.r, call.texture->hasPremultipliedAlpha() ? 128 : 255);
        EXPECT_EQ(call.quad.tl.g, 0);
        EXPECT_EQ(call.quad.tl.b, 0);
        EXPECT_EQ(call.quad.tl.a, 128);
    }

    node->setVisible(false);
    holdline_test::RecordingRenderer hidden;
    root->visit(&hidden, engine::Mat4::IDENTITY);
    EXPECT_TRUE(hidden.quads.empty());
}

// Counts the renderer's calls, not only its quads.
struct CallCounter : holdline_test::RecordingRenderer {
    std::vector<size_t> calls;
    // Notes the size of each batch and passes it on; without the call to the base class, quads
    // would stay empty.
    void drawQuads(engine::Texture2D* texture, const engine::Quad* q, size_t count, const engine::BlendFunc& blend,
                   engine::GLProgramState* program) override {
        calls.push_back(count);
        RecordingRenderer::drawQuads(texture, q, count, blend, program);
    }
};

// Slots share a draw call only while page and blend stay the same. s1 and s2 go out together, the
// additive glow ends their run, and s4 needs a call of its own: joining it to s1 and s2 would draw
// it before glow.
TEST_F(SkeletonNodeTest, SlotsDrawInOrderBatchedByPageAndBlend) {
    // Three slots on one page: normal, normal, additive, normal.
    const std::string json =
        "{\"bones\":[{\"name\":\"root\"}],\"slots\":["
        "{\"name\":\"s1\",\"bone\":\"root\",\"attachment\":\"w\"},{\"name\":\"s2\",\"bone\":\"root\",\"attachment\":\"w\"},"
        "{\"name\":\"glow\",\"bone\":\"root\",\"attachment\":\"w\",\"blend\":\"additive\"},"
        "{\"name\":\"s3\",\"bone\":\"root\",\"attachment\":\"w\",\"color\":\"ffffff00\"},"
        "{\"name\":\"s4\",\"bone\":\"root\",\"attachment\":\"w\"}],"
        "\"skins\":{\"default\":{"
        "\"s1\":{\"w\":{\"path\":\"white\",\"x\":1,\"width\":2,\"height\":2}},"
        "\"s2\":{\"w\":{\"path\":\"white\",\"x\":2,\"width\":2,\"height\":2}},"
        "\"glow\":{\"w\":{\"path\":\"white\",\"x\":3,\"width\":2,\"height\":2}},"
        "\"s3\":{\"w\":{\"path\":\"white\",\"x\":4,\"width\":2,\"height\":2}},"
        "\"s4\":{\"w\":{\"path\":\"white\",\"x\":5,\"width\":2,\"height\":2}}}}}";
    engine::SkeletonData* d = load(json);
    ASSERT_FALSE(d->isPlaceholder());
    SkeletonNode* node = SkeletonNode::create(d);
    CallCounter renderer;
    node->visit(&renderer, engine::Mat4::IDENTITY);
    // s3 is fully transparent and left out, so s4 joins nothing: s1+s2, glow, s4.
    EXPECT_EQ(renderer.calls, (std::vector<size_t>{2, 1, 1}));
    ASSERT_EQ(renderer.quads.size(), 4u);
    // Each slot has its own x, so a left edge tells which one a quad came from: s1 is 1 - 2 / 2 =
    // 0, glow 3 - 2 / 2 = 2.
    EXPECT_NEAR(renderer.quads[0].quad.bl.x, 0.f, 1e-5);
    EXPECT_NEAR(renderer.quads[2].quad.bl.x, 2.f, 1e-5);
    // The values of GL_ONE and GL_ONE_MINUS_SRC_ALPHA.
    const uint32_t one = 1, oneMinusSourceAlpha = 0x0303;
    EXPECT_EQ(renderer.quads[2].blend.dst, one) << "additive";
    EXPECT_EQ(renderer.quads[3].blend.dst, oneMinusSourceAlpha) << "normal";
}

TEST_F(SkeletonNodeTest, WithoutARendererTheTracksStillRun) {
    SkeletonNode* node = onStage();
    node->setAnimation(0, "a", false);
    node->queueAnimation(0, "b", false);
    director()->setRenderer(nullptr);
    step(40);
    EXPECT_EQ(node->getCurrentAnimation(0), "b");
    // Of the 40 frames 30 go to "a" and 10 to "b", which is then a third of the way through its
    // rise of 50: y = 50 + 16.67.
    EXPECT_FLOAT_EQ(body(node).y, 50.f + 50.f * (10.f / 30.f));
}

}  // namespace

namespace {

class SkeletonStateDataTest : public holdline_test::SkeletonTest {};

TEST_F(SkeletonStateDataTest, MixesNeedNamesTheDataHasAndStateDataFitsOnlyItsOwnData) {
    engine::SkeletonData* data = load(fixtureSkeleton(kAnimations));
    // Same text but a separate object, so names that match are not enough for state data to fit.
    engine::SkeletonData* other = load(fixtureSkeleton(kAnimations));
    engine::SkeletonStateData* mixes = engine::SkeletonStateData::create(data);
    const engine::SkeletonAnimation* left = data->findAnimation("left");
    const engine::SkeletonAnimation* right = data->findAnimation("right");
    holdline_test::LogCapture log;
    mixes->setDefaultMix(0.1f);
    mixes->setMix("left", "right", 0.3f);
    mixes->setMix("left", "gone", 0.5f);
    // Counts as a time of 0 for this pair. It does not fall back on the default, or getMix would
    // give 0.1.
    mixes->setMix("right", "left", -1.f);
    EXPECT_FLOAT_EQ(mixes->getMix(left, right), 0.3f);
    EXPECT_FLOAT_EQ(mixes->getMix(right, left), 0.f) << "a negative time counts as none";
    EXPECT_FLOAT_EQ(mixes->getMix(left, left), 0.1f) << "pairs of their own fall back on the default";
    EXPECT_TRUE(log.said("\"gone\""));

    SkeletonNode* node = SkeletonNode::create(other, mixes);
    ASSERT_NE(node, nullptr);
    // State data made for another skeleton is left out and logged, yet the node is still created.
    EXPECT_EQ(node->getStateData(), nullptr);
    EXPECT_TRUE(log.said("does not fit"));
    mixes->dispose();
}

}  // namespace
