// One-by-one touch dispatch on a tree of overlapping nodes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Node.h"

namespace {

using engine::Event;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::RefPtr;
using engine::Touch;
using engine::Vec2;

using Log = std::vector<std::string>;

// Builds a small tree of overlapping nodes, puts it on stage and checks the order in which the
// dispatcher asks their listeners. Listeners from the helpers append "name:phase" lines to one
// shared log; a test registers some, sends touches straight to the dispatcher and compares the log
// with the sequence it expects. Whether a listener's began handler returns true decides if it
// hears the rest of that touch, and swallowing decides if those behind it are asked. Registration
// has to come before the touch, and the log is cleared wherever a test wants to look at one touch
// alone.
class TouchDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        // Fetched after the reset, so the tests talk to the dispatcher that the fresh director
        // hands out.
        dispatcher = engine::Director::getInstance()->getEventDispatcher();
        // Back to front: d (z -1), root, a, a1 (child of a), b (z 0 after a), c (z 5).
        root = Node::create();
        a = Node::create();
        a1 = Node::create();
        b = Node::create();
        c = Node::create();
        d = Node::create();
        root->addChild(a);
        a->addChild(a1);
        root->addChild(c, 5);
        root->addChild(b);
        root->addChild(d, -1);
        // The root has no parent to hold it, so without this reference the drain below would free
        // it and the whole tree with it. TearDown gives the reference back.
        root->retain();
        engine::PoolManager::getInstance()->drain();  // the tree now holds the only references
        root->onEnter();
    }
    void TearDown() override {
        // The tree leaves the stage and is cleaned up while the root is still held; the release
        // comes after both, because it may destroy the nodes.
        if (root->isRunning()) root->onExit();
        root->cleanup();
        root->release();
        engine::Director::getInstance()->reset();
    }

    // A listener that logs "name:phase" and claims the touch when claim is true.
    EventListenerTouchOneByOne* make(const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the handler runs long after make
        // has returned. The returned claim decides whether this listener also gets the moved,
        // ended or cancelled calls of the same touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        return l;
    }
    // Ties the listener to a node, so its turn comes from the node's place in the tree. The
    // returned pointer carries no reference for the caller: it is good while the listener is
    // registered or the pool has not been drained.
    EventListenerTouchOneByOne* on(Node* node, const std::string& name, bool claim = false, bool swallow = false) {
        auto* l = make(name, claim, swallow);
        dispatcher->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    EventListenerTouchOneByOne* fixed(int priority, const std::string& name, bool claim = false,
                                      bool swallow = false) {
        auto* l = make(name, claim, swallow);
        dispatcher->addEventListenerWithFixedPriority(l, priority);
        return l;
    }
    // One whole touch at a single point. The position does not matter to the listeners from make,
    // which claim or refuse without looking at it.
    void tap(int id = 0) {
        dispatcher->touchBegan(id, Vec2(10, 10));
        dispatcher->touchEnded(id, Vec2(10, 10));
    }

    engine::EventDispatcher* dispatcher = nullptr;
    // Set in SetUp. Only root is retained by the fixture; the others live as long as their parents
    // hold them, so a test that removes one must not count on its pointer afterwards.
    Node *root, *a, *a1, *b, *c, *d;
    Log log;
};

// Nobody claims, so the whole order shows in one touch: -5 first, then the nodes, then 1 and 3.
// The nodes draw as d, root, a, a1, b, c, so they are asked as c, b, a1, a, root, d.
TEST_F(TouchDispatch, AsksFixedBelowZeroThenFrontToBackThenFixedAboveZero) {
    // Registered in a scrambled order on purpose.
    fixed(3, "f+3");
    on(a, "a");
    on(d, "d");
    fixed(-5, "f-5");
    on(root, "root");
    on(c, "c");
    fixed(1, "f+1");
    on(b, "b");
    on(a1, "a1");
    dispatcher->touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(log, (Log{"f-5:began", "c:began", "b:began", "a1:began", "a:began", "root:began", "d:began",
                        "f+1:began", "f+3:began"}));
    log.clear();
    dispatcher->touchEnded(0, Vec2(1, 1));
    EXPECT_TRUE(log.empty()) << "nobody claimed, nobody hears the end";
}

// Both nodes start at z 0, where b is in front because it was added later. Raising a to 7 puts it
// past b, so a is asked first.
TEST_F(TouchDispatch, ReorderedNodeChangesItsTurn) {
    on(a, "a");
    on(b, "b");
    root->reorderChild(a, 7);
    dispatcher->touchBegan(0, Vec2());
    EXPECT_EQ(log, (Log{"a:began", "b:began"}));
}

// The turns are worked out afresh on every touch: whatever changed in the
// tree since the last one (a node added, removed, re-ordered, hidden or
// moved to another parent) is asked in the place it now draws in, front
// first, as the drawing walk lists the nodes.
TEST_F(TouchDispatch, TurnsFollowTheTreeAsItChangesBetweenTouches) {
    Node* behind = Node::create();  // a1's child behind it
    a1->addChild(behind, -2);
    Node* front = Node::create();  // b's child in front of it
    b->addChild(front, 3);
    // Maps nodes to log names for both registration and the expected order. It is captured by
    // reference below, so a node appended by a later step is part of the expectation from then on.
    std::vector<std::pair<Node*, std::string>> named = {{root, "root"}, {a, "a"},          {a1, "a1"},
                                                        {b, "b"},       {c, "c"},          {d, "d"},
                                                        {behind, "behind"}, {front, "front"}};
    for (auto& [node, name] : named) on(node, name);
    // Works out the expected log from the engine's own draw order, read backwards. It must be
    // called after the change has been applied, as it looks at the tree as it stands.
    auto frontFirst = [&] {
        std::vector<Node*> order;
        engine::collectDrawOrder(root, order);
        Log expected;
        // The pointers are compared before isRunning is called, so a listed node that has left the
        // tree, and may be destroyed, is not touched. This matters after the last step, which
        // takes a, a1 and behind away.
        for (auto it = order.rbegin(); it != order.rend(); ++it)
            for (auto& [node, name] : named)
                if (node == *it && node->isRunning()) expected.push_back(name + ":began");
        return expected;
    };
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    Node* late = nullptr;
    const Change changes[] = {
        {"as built", [] {}},
        {"a child added under d",
         [&] {
             late = Node::create();
             d->addChild(late, 1);
             named.push_back({late, "late"});
             on(late, "late");
         }},
        {"c sent behind the root", [&] { root->reorderChild(c, -3); }},
        {"a1 brought in front of a's other children and b", [&] { root->reorderChild(a, 9); }},
        {"behind moved in front of a1", [&] { behind->setLocalZOrder(1); }},
        {"b hidden", [&] { b->setVisible(false); }},
        {"front moved under c",
         [&] {
             // The parent may hold the last reference, so without keep the removal could destroy
             // front before c takes it. Passing false skips the cleanup, and front's listener
             // still answers under its new parent.
             RefPtr<Node> keep(front);
             front->removeFromParentAndCleanup(false);
             c->addChild(front, -1);
         }},
        {"a removed", [&] { a->removeFromParentAndCleanup(true); }},
    };
    // The steps build on each other: each one changes the tree that the previous one left. The log
    // is cleared after the change and before the tap, so it holds a single touch.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        log.clear();
        tap();
        EXPECT_EQ(log, frontFirst());
    }
    // The final order is also written out, so the test does not rest on the draw walk alone. Back
    // to front the tree is now front (-1 under c), c (-3), d (-1), late (1 under d), root, b. The
    // hidden b still has its turn.
    EXPECT_EQ(log, (Log{"b:began", "root:began", "late:began", "d:began", "c:began", "front:began"}));
}

// The front node c refuses and hears nothing more. Then b claims without swallowing, so a is asked
// too; a swallows, so root is not asked although it would claim. Moves and the end go to b and a
// in the order they claimed.
TEST_F(TouchDispatch, SwallowingClaimStopsTheRestAndOnlyClaimersFollow) {
    on(c, "c", false);
    on(b, "b", true, false);  // claims, lets it through
    on(a, "a", true, true);   // claims and swallows
    on(root, "root", true);
    dispatcher->touchBegan(0, Vec2());
    dispatcher->touchMoved(0, Vec2(2, 2));
    dispatcher->touchEnded(0, Vec2(3, 3));
    EXPECT_EQ(log, (Log{"c:began", "b:began", "a:began", "b:moved", "a:moved", "b:ended", "a:ended"}));
}

// Disabling keeps the registration, hence the count of 2 at the end. Once enabled, b claims but
// does not swallow, so a is asked again; a returned false and therefore gets no ended line.
TEST_F(TouchDispatch, DisabledListenerIsSkippedUntilEnabledAgain) {
    auto* l = on(b, "b", true);
    on(a, "a");
    l->setEnabled(false);
    tap();
    EXPECT_EQ(log, (Log{"a:began"}));
    log.clear();
    l->setEnabled(true);
    tap();
    EXPECT_EQ(log, (Log{"b:began", "a:began", "b:ended"}));
    EXPECT_EQ(dispatcher->getListenerCount(), 2u);
}

TEST_F(TouchDispatch, PausedOrOffStageNodesAreNotAsked) {
    Node* loose = Node::create();  // never on stage
    // Claims and swallows, so if this node were asked the lines of the others would be missing
    // from the log.
    on(loose, "loose", true, true);
    on(b, "b", true, true);
    on(a, "a");
    dispatcher->pauseEventListenersForTarget(b);
    tap();
    EXPECT_EQ(log, (Log{"a:began"}));
    log.clear();
    // After the resume b swallows the touch, which is why a no longer appears.
    dispatcher->resumeEventListenersForTarget(b);
    tap();
    EXPECT_EQ(log, (Log{"b:began", "b:ended"}));
}

// Pausing, resuming and removing by node find a node's listeners however
// they came and went before: one of two removed, one added again.
TEST_F(TouchDispatch, PauseAndRemovalByNodeFindListenersThatCameAndWent) {
    auto* first = on(b, "b1");
    on(b, "b2");
    on(a, "a");
    dispatcher->removeEventListener(first);
    dispatcher->pauseEventListenersForTarget(b);
    tap();
    EXPECT_EQ(log, (Log{"a:began"})) << "b2 stays paused after b1 went";
    dispatcher->resumeEventListenersForTarget(b);
    // Takes b2, the last listener of b. With b3 added afterwards, the log shows that b2 is gone
    // and that the node can be used again.
    dispatcher->removeEventListenersForTarget(b);
    on(b, "b3");
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"b3:began", "a:began"}));
    dispatcher->pauseEventListenersForTarget(b);
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"a:began"})) << "a listener added again is paused with its node";
}

TEST_F(TouchDispatch, TwoFingersEachFollowTheirClaimerWithTheirOwnTouch) {
    Touch* first = nullptr;
    auto* front = on(c, "c");
    front->setSwallowTouches(true);
    // Replaces the began handler from make but leaves its ended handler, so the log has "c:ended"
    // without a finger number. Finger 1 is claimed and swallowed here; finger 2 is refused and
    // goes on to a.
    front->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("c:began " + std::to_string(t->getId()));
        if (first) return false;  // busy with one finger
        first = t;
        return true;
    };
    auto* back = on(a, "a", true, true);
    Touch* second = nullptr;
    back->onTouchMoved = [&](Touch* t, Event*) {
        second = t;
        log.push_back("a:moved " + std::to_string(t->getId()));
    };
    dispatcher->touchBegan(1, Vec2(100, 200));
    dispatcher->touchBegan(2, Vec2(300, 400));
    dispatcher->touchMoved(2, Vec2(310, 420));
    dispatcher->touchMoved(2, Vec2(330, 450));
    // The touches are read while both fingers are still down, as the test holds no reference to
    // them. After two moves the previous point is (310, 420) and the current one (330, 450),
    // giving a delta of (20, 30); the start stays at (300, 400).
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getStartLocation(), Vec2(300, 400));
    EXPECT_EQ(second->getPreviousLocation(), Vec2(310, 420));
    EXPECT_EQ(second->getLocation(), Vec2(330, 450));
    EXPECT_EQ(second->getDelta(), Vec2(20, 30));
    EXPECT_EQ(first->getLocation(), Vec2(100, 200));
    dispatcher->touchEnded(1, Vec2(105, 205));
    dispatcher->touchEnded(2, Vec2(330, 450));
    EXPECT_EQ(log, (Log{"c:began 1", "c:began 2", "a:began", "a:moved 2", "a:moved 2", "c:ended", "a:ended"}));
}

// In the first tap b removes itself, and its true neither swallows the touch nor earns an ended
// call. Then a1 removes a before a's turn. The second tap reaches a1 alone, the one listener left
// in the count.
TEST_F(TouchDispatch, ListenerRemovedInsideItsHandlerIsNotCalledAgain) {
    auto* self = on(b, "b");
    self->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("b:began");
        dispatcher->removeEventListener(self);
        return true;  // the claim of a removed listener does not count
    };
    auto* later = on(a, "a");
    // a1 is asked before a and removes it, so a is not called.
    auto* remover = on(a1, "a1");
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("a1:began");
        dispatcher->removeEventListener(later);
        return false;
    };
    tap();
    tap();
    EXPECT_EQ(log, (Log{"b:began", "a1:began", "a1:began"}));
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
}

// The node goes away in the middle of its own turn. Its swallowing claim is dropped with it, so
// the same touch still reaches b, which claims both taps.
TEST_F(TouchDispatch, HandlerMayRemoveItsOwnNode) {
    auto* l = on(c, "c", true, true);
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("c:began");
        c->removeFromParentAndCleanup(true);  // c may be destroyed here
        return true;
    };
    on(b, "b", true, true);
    tap();
    tap();
    EXPECT_EQ(log, (Log{"c:began", "b:began", "b:ended", "b:began", "b:ended"}));
}

TEST_F(TouchDispatch, HandlersCanBeReplacedAtRunTime) {
    auto* l = on(b, "b", true);
    const std::string firstName = "first, long enough to live on the heap";
    // The name is copied into the handler. Assigning a new handler from inside would normally
    // destroy that copy, and the push after the assignment reads it, so the running handler has to
    // outlive its replacement.
    l->onTouchBegan = [this, l, firstName](Touch*, Event*) {
        l->onTouchBegan = [this](Touch*, Event*) {  // replaces itself while running
            log.push_back("second");
            return true;
        };
        log.push_back(firstName);  // its own captures must still be there
        return true;
    };
    tap();
    tap();
    l->onTouchEnded = [&](Touch*, Event*) { log.push_back("new end"); };
    tap();
    EXPECT_EQ(log, (Log{firstName, "b:ended", "second", "b:ended", "second", "new end"}));
}

TEST_F(TouchDispatch, ListenerAddedDuringDispatchSeesTheNextTouch) {
    auto* l = on(b, "b");
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("b:began");
        // The count is 1 on the first tap alone, so c is added once. On the second tap c stands in
        // front of b and is asked first.
        if (dispatcher->getListenerCount() == 1) on(c, "c");
        return false;
    };
    tap();
    tap();
    EXPECT_EQ(log, (Log{"b:began", "c:began", "b:began"}));
}

// Two fingers with two claimers make four cancelled lines, c before b for each finger. The late
// touchEnded finds no touch under id 0 and adds nothing.
TEST_F(TouchDispatch, CancelAllTouchesTellsEachClaimer) {
    on(c, "c", true);
    on(b, "b", true, true);
    dispatcher->touchBegan(0, Vec2());
    dispatcher->touchBegan(1, Vec2());
    dispatcher->cancelAllTouches();
    dispatcher->touchEnded(0, Vec2());  // already over: nothing
    EXPECT_EQ(log, (Log{"c:began", "b:began", "c:began", "b:began", "c:cancelled", "b:cancelled", "c:cancelled",
                        "b:cancelled"}));
}

TEST_F(TouchDispatch, RemovalForATargetAndItsChildren) {
    on(a, "a");
    on(a1, "a1");
    on(b, "b");
    // With true the removal goes down the subtree, so a1 loses its listener along with a, and b's
    // is the one left.
    dispatcher->removeEventListenersForTarget(a, true);
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    tap();
    EXPECT_EQ(log, (Log{"b:began"}));
}

TEST_F(TouchDispatch, ListenerStaysAliveWhileRegistered) {
    auto* l = on(b, "b", true);
    engine::PoolManager::getInstance()->drain();  // drops the factory's reference
    // The single remaining reference is the dispatcher's, and it is enough for the tap that
    // follows.
    EXPECT_EQ(l->getReferenceCount(), 1u);
    tap();
    EXPECT_EQ(log, (Log{"b:began", "b:ended"}));
}

// Priority 0, a null node and a null listener are refused and leave l free to be registered
// properly. The second registration must not overwrite the first: l keeps priority 2 and has no
// node.
TEST_F(TouchDispatch, BadRegistrationsAreRefused) {
    auto* l = make("x", true, true);
    dispatcher->addEventListenerWithFixedPriority(l, 0);
    dispatcher->addEventListenerWithSceneGraphPriority(l, nullptr);
    dispatcher->addEventListenerWithSceneGraphPriority(nullptr, a);
    EXPECT_FALSE(l->isRegistered());
    dispatcher->addEventListenerWithFixedPriority(l, 2);
    dispatcher->addEventListenerWithSceneGraphPriority(l, a);  // already registered
    EXPECT_EQ(dispatcher->getListenerCount(), 1u);
    EXPECT_EQ(l->getAssociatedNode(), nullptr);
    EXPECT_EQ(l->getFixedPriority(), 2);
}

// A second began for an id that is still down closes the old touch first, so the claimer sees
// cancelled before the new began. The single end then belongs to the second touch.
TEST_F(TouchDispatch, SameFingerBeganTwiceCancelsTheFirst) {
    on(b, "b", true);
    dispatcher->touchBegan(0, Vec2());
    dispatcher->touchBegan(0, Vec2());
    dispatcher->touchEnded(0, Vec2());
    EXPECT_EQ(log, (Log{"b:began", "b:cancelled", "b:began", "b:ended"}));
}

}  // namespace
