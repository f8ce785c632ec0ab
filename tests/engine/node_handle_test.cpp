// The weak node handle: it names its node only while the node exists and
// is on stage, holds no reference, and its copies may outlive the node.

#include <gtest/gtest.h>

#include <functional>

#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/NodeHandle.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using engine::NodeHandle;

// Starts a scene for each test, so that adding a node to it puts the node on stage at once.
class NodeHandleTest : public holdline_test::EngineFixture {
protected:
    void SetUp() override {
        // The base fixture goes first because director() and step() are used right after it.
        EngineFixture::SetUp();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        // The scene is entered by the first frame; without it, children added by the tests would
        // not be on stage.
        step(1);
    }
    engine::Scene* scene = nullptr;
};

TEST_F(NodeHandleTest, NamesTheNodeOnlyWhileItIsOnStage) {
    engine::Layer* layer = engine::Layer::create();
    NodeHandle<engine::Layer> handle(layer);
    EXPECT_EQ(handle.get(), nullptr) << "made but not yet on stage";
    scene->addChild(layer);
    EXPECT_EQ(handle.get(), layer);
    EXPECT_TRUE(handle);

    // This extra reference keeps the layer alive through the removal, so the empty handle can only
    // come from leaving the stage.
    layer->retain();
    scene->removeChild(layer);
    EXPECT_EQ(handle.get(), nullptr) << "removed, though it still exists";
    scene->addChild(layer);
    EXPECT_EQ(handle.get(), layer) << "back on stage";
    layer->release();
}

TEST_F(NodeHandleTest, ACopyOutlivesTheNodeAndAReplyThroughItDoesNothing) {
    int replies = 0;
    std::function<void()> lateReply;
    {
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer);
        NodeHandle<engine::Layer> handle(layer);
        // The handle is captured by value, so the closure owns a copy that lives on after this
        // block.
        lateReply = [handle, &replies] {
            if (engine::Layer* l = handle.get()) {
                l->setTag(7);
                ++replies;
            }
        };
        lateReply();
        EXPECT_EQ(replies, 1);
        const unsigned refs = layer->getReferenceCount();
        NodeHandle<engine::Layer> another = handle;
        EXPECT_EQ(layer->getReferenceCount(), refs) << "a handle holds no reference";
        scene->removeChild(layer);  // the scene held the last reference
    }
    // A frame passes so that a reference left in the release pool is gone too. From here on the
    // layer may be reached only through the handle.
    step(1);
    lateReply();
    EXPECT_EQ(replies, 1) << "the node is gone; the copy names nothing";
}

TEST_F(NodeHandleTest, AChildDestroyedWithItsParentLeavesItsHandlesEmpty) {
    engine::Node* parent = engine::Node::create();
    scene->addChild(parent);
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    NodeHandle<engine::Node> handle(child);
    ASSERT_EQ(handle.get(), child);
    scene->removeChild(parent);
    EXPECT_EQ(handle.get(), nullptr) << "off stage with its parent";
    step(1);  // the release pool lets both go
    EXPECT_EQ(handle.get(), nullptr) << "destroyed";

    // A default handle and one made from nullptr both name nothing.
    NodeHandle<engine::Node> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(NodeHandle<engine::Node>(nullptr).get(), nullptr);
}

}  // namespace
