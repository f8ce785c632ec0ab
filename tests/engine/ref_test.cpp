// The reference count: every change goes through the three virtual
// operations, whoever makes it (the object's own calls, RefPtr, the scene
// graph, the release pool).

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Ref.h"
#include "support/EngineFixture.h"

namespace {

using holdline_test::EngineFixture;

int g_destroyed = 0;

// Counts the operations it sees and passes each on.
class CountingNode : public engine::Node {
public:
    static CountingNode* make() {
        auto* node = new CountingNode();
        node->init();
        return node;  // count 1, not in the pool
    }
    ~CountingNode() override { ++g_destroyed; }
    int retains = 0, releases = 0, autoreleases = 0;

protected:
    void retainAction() override {
        ++retains;
        Node::retainAction();
    }
    void releaseAction() override {
        ++releases;
        Node::releaseAction();
    }
    void autoreleaseAction() override {
        ++autoreleases;
        Node::autoreleaseAction();
    }
};

class RefCount : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_destroyed = 0;
    }
};

// What the operations saw accounts for the whole count (the pool's
// reference handed back at the drain is a release like any other).
::testing::AssertionResult seenByTheOperations(const CountingNode* node) {
    const long expected = 1L + node->retains - node->releases;
    if (static_cast<long>(node->getReferenceCount()) == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "count " << node->getReferenceCount() << ", the operations saw "
                                         << expected;
}

TEST_F(RefCount, EveryChangeGoesThroughTheVirtualOperations) {
    CountingNode* node = CountingNode::make();
    node->retain();
    EXPECT_EQ(node->retains, 1);
    EXPECT_EQ(node->getReferenceCount(), 2u);
    EXPECT_TRUE(seenByTheOperations(node));
    {
        engine::RefPtr<CountingNode> held(node);
        EXPECT_EQ(node->retains, 2);
        EXPECT_TRUE(seenByTheOperations(node));
    }
    EXPECT_EQ(node->releases, 1);

    engine::Node* parent = engine::Node::create();
    parent->addChild(node);
    EXPECT_GE(node->retains, 3) << "the parent's reference";
    EXPECT_TRUE(seenByTheOperations(node));
    node->removeFromParent();
    EXPECT_TRUE(seenByTheOperations(node));
    EXPECT_EQ(node->getReferenceCount(), 2u);

    node->autorelease();
    EXPECT_EQ(node->autoreleases, 1);
    EXPECT_EQ(node->getReferenceCount(), 2u) << "autorelease hands over a reference, it takes none";
    const int releasesBefore = node->releases;
    step(1);
    EXPECT_EQ(node->releases, releasesBefore + 1) << "the pool gives back the autoreleased reference";
    EXPECT_TRUE(seenByTheOperations(node));
    EXPECT_EQ(g_destroyed, 0);
    node->release();
    EXPECT_EQ(g_destroyed, 1) << "the last release on the main thread destroys at once";
}

// An override that keeps its objects: the default destruction never runs,
// since every release reaches releaseAction.
class KeptNode : public CountingNode {
public:
    static KeptNode* make() {
        auto* node = new KeptNode();
        node->init();
        return node;
    }

protected:
    void releaseAction() override {
        ++releases;
        if (_referenceCount.load() > 1) _referenceCount.fetch_sub(1);
    }
};

TEST_F(RefCount, AnOverriddenReleaseDecidesWhatTheLastReleaseDoes) {
    KeptNode* node = KeptNode::make();
    engine::Node* parent = engine::Node::create();
    parent->addChild(node);
    node->release();
    node->removeFromParent();
    EXPECT_GE(node->releases, 2);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(node->getReferenceCount(), 1u);
    engine::Ref::destroy(node);
    EXPECT_EQ(g_destroyed, 1);
}

}  // namespace
