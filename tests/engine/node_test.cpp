// The scene-graph node: tree, draw order, transforms, colour cascading,
// life cycle, and schedules/actions that follow the node on and off stage.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

using namespace engine;
using holdline_test::EngineFixture;
using holdline_test::LogCapture;
using holdline_test::RecordingRenderer;

namespace {

// A node that notes its name in a shared list when it draws, enters, exits
// or ticks.
class NoteNode : public Node {
public:
    // The release pool takes over the first reference, so a caller must add the node to a parent
    // or retain it before the next frame.
    static NoteNode* make(const std::string& name, std::vector<std::string>* notes) {
        auto* n = new NoteNode();
        n->init();
        n->setName(name);
        n->_notes = notes;
        n->autorelease();
        return n;
    }
    void draw(Renderer*, const Mat4&) override { _notes->push_back(getName()); }
    // The note is written before the base call, which enters the children. That order is why a
    // parent's name comes ahead of its child's in the lists; onExit and cleanup work the same way.
    void onEnter() override {
        _notes->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        _notes->push_back("exit " + getName());
        Node::onExit();
    }
    void cleanup() override {
        _notes->push_back("cleanup " + getName());
        Node::cleanup();
    }
    // Removes itself and then still uses its own members, as callbacks do.
    void leave() {
        // If the parent held the last reference, the node stays usable after this line only when
        // the code that called it holds one. The push that follows reads both _notes and the name,
        // so AddressSanitizer would report a node freed too early.
        removeFromParentAndCleanup(true);
        _notes->push_back("left " + getName());
    }
    void tick(float) {
        ++ticks;
        // Leaving comes last, after the counter has been updated.
        if (removeOnTick) leave();
    }
    void update(float) override {
        ++updates;
        if (removeOnUpdate) leave();
    }
    int ticks = 0;
    int updates = 0;
    bool removeOnTick = false;
    bool removeOnUpdate = false;

private:
    // Not owned; the list has to outlive the node's callbacks.
    std::vector<std::string>* _notes = nullptr;
};

std::vector<std::string> names(const std::vector<Node*>& nodes) {
    std::vector<std::string> out;
    for (Node* n : nodes) out.push_back(n->getName());
    return out;
}

// The tolerance absorbs float error, since sines and cosines of right angles do not come out
// exact.
void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

// Holds the list that NoteNodes write to and a helper that brings a scene on stage.
class NodeTest : public EngineFixture {
protected:
    // A running scene, entered by the first frame.
    Scene* stage() {
        Scene* scene = Scene::create();
        director()->runWithScene(scene);
        step(1);
        return scene;
    }
    std::vector<std::string> notes;
};

}  // namespace

TEST_F(NodeTest, DrawOrderIsZThenOrderOfArrivalWithNegativeZBehindTheParent) {
    RecordingRenderer renderer;
    NoteNode* root = NoteNode::make("root", &notes);
    // The root has no parent to own it, so the test holds a reference until the release at the
    // end.
    root->retain();
    // Added out of z order; "b" and "c" share z 1 and keep their arrival order.
    root->addChild(NoteNode::make("b", &notes), 1);
    root->addChild(NoteNode::make("back", &notes), -1);
    root->addChild(NoteNode::make("c", &notes), 1);
    root->addChild(NoteNode::make("a", &notes), 0);
    // z is compared among siblings only: at -5 this node draws just before "a", yet still after
    // "back" at -1 and after the root.
    root->getChildByName("a")->addChild(NoteNode::make("a-under", &notes), -5);

    root->visit(&renderer, Mat4::IDENTITY);
    // A node draws its children with negative z, then itself, then the rest by rising z. Hence
    // back, root, then "a" with its own child in front of it, then b and c.
    EXPECT_EQ(notes, (std::vector<std::string>{"back", "root", "a-under", "a", "b", "c"}));

    std::vector<Node*> order;
    // Collects the same order without drawing, so the two walks are checked against one list.
    collectDrawOrder(root, order);
    EXPECT_EQ(names(order), (std::vector<std::string>{"back", "root", "a-under", "a", "b", "c"}));

    // Reordering to the same z still moves a node behind its equals' later arrivals...
    notes.clear();
    // reorderChild counts as a fresh arrival, so b now comes after c although both have z 1.
    root->reorderChild(root->getChildByName("b"), 1);
    root->visit(&renderer, Mat4::IDENTITY);
    EXPECT_EQ(notes, (std::vector<std::string>{"back", "root", "a-under", "a", "c", "b"}));
    // ...but setting a node's own z to its current value changes nothing.
    notes.clear();
    // If this counted as an arrival too, c would move behind b again.
    root->getChildByName("c")->setLocalZOrder(1);
    root->visit(&renderer, Mat4::IDENTITY);
    EXPECT_EQ(notes, (std::vector<std::string>{"back", "root", "a-under", "a", "c", "b"}));

    // Invisible nodes and their children are skipped; null renderer draws nothing.
    notes.clear();
    // Hiding "a" also removes "a-under" from the output, though that node is itself still visible.
    root->getChildByName("a")->setVisible(false);
    root->visit(&renderer, Mat4::IDENTITY);
    EXPECT_EQ(notes, (std::vector<std::string>{"back", "root", "c", "b"}));
    notes.clear();
    root->visit(nullptr, Mat4::IDENTITY);
    EXPECT_TRUE(notes.empty());
    root->release();
}

// Each case sets up one node without a parent and checks the conversion in both directions.
TEST_F(NodeTest, TransformsMapNodePointsToWorldPoints) {
    struct Case {
        const char* what;
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        Vec3 rotation3D;
        bool ignoreAnchor;
        Vec2 nodePoint, worldPoint;
    };
    // The anchor of a 40 by 20 node at (0.5, 0.5) is (20, 10), so the origin lands at (100-20,
    // 200-10) = (80, 190), and with scales 2 and 3 at (100-40, 200-30) = (60, 170). The point (40,
    // 10) lies 20 right of the anchor: a clockwise quarter turn puts it 20 below, at (100, 180),
    // and a half turn about y puts it 20 to the left, at (80, 200). With scale 2 and rotation -90,
    // (5, 0) becomes (10, 0) and then (0, 10).
    const Case cases[] = {
        {"anchor at the position", {100, 200}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {}, false, {0, 0}, {80, 190}},
        {"scale about the anchor", {100, 200}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {}, false, {0, 0}, {60, 170}},
        {"90 degrees is clockwise", {100, 200}, {0.5f, 0.5f}, {40, 20}, 1, 1, 90, {}, false, {40, 10}, {100, 180}},
        {"rotation then scale", {0, 0}, {0, 0}, {10, 10}, 2, 1, -90, {}, false, {5, 0}, {0, 10}},
        {"ignored anchor puts the origin at the position", {100, 200}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {}, true,
         {0, 0}, {100, 200}},
        {"y turn of 180 mirrors about the anchor", {100, 200}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {0, 180, 0}, false,
         {40, 10}, {80, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScale(c.scaleX, c.scaleY);
        // Only one rotation setter runs per case. The y angle alone decides, so a case that turns
        // only about x or z would take the flat branch.
        if (c.rotation3D.y != 0.f)
            n->setRotation3D(c.rotation3D);
        else
            n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        expectNear(n->convertToWorldSpace(c.nodePoint), c.worldPoint);
        // The way back needs an invertible transform, so a case must not use a scale of 0.
        expectNear(n->convertToNodeSpace(c.worldPoint), c.nodePoint);
    }
}

TEST_F(NodeTest, ConversionsFollowTheParentChainAndTheAnchorRelativeForms) {
    Node* parent = Node::create();
    parent->setPosition(10, 10);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setPosition(5, 5);
    child->setContentSize(Size(8, 4));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);

    // Child (0,0) is 4,2 left/below its position in the parent: (1,3) -> world (12,16).
    expectNear(child->convertToWorldSpace(Vec2(0, 0)), Vec2(12, 16));
    // The AR forms measure from the anchor, which sits at the child's position (5, 5) in the
    // parent: 10 + 2*5 = 20 on each axis.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(20, 20));
    expectNear(child->convertToNodeSpaceAR(Vec2(20, 20)), Vec2(0, 0));

    // Moving the parent moves the child's world point (no stale cache).
    parent->setPosition(0, 0);
    // With the parent at the origin the same anchor is at 2*5 = 10.
    expectNear(child->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(10, 10));
}

TEST_F(NodeTest, BoundingBoxIsInTheParentsSpaceAroundTheTransformedContent) {
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 200);
    Rect box = n->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 80);
    EXPECT_FLOAT_EQ(box.getMinY(), 190);
    EXPECT_FLOAT_EQ(box.size.width, 40);

    n->setRotation(90);
    n->setScale(2.f);
    // The content scales to 80 by 40 and the quarter turn swaps the sides, giving a box 40 wide
    // and 80 tall around (100, 200). Its lower left corner is therefore (80, 160).
    box = n->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 80, 1e-3);
    EXPECT_NEAR(box.getMinY(), 160, 1e-3);
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
}

// The switch sits on the parent and decides whether its displayed value is multiplied into the
// children. A node's own value stays as set; only the displayed one changes.
TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereAsked) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);

    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    child->setOpacity(128);
    EXPECT_EQ(child->getOpacity(), 128);
    // 128*128/255 is about 64.25 and is stored as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // child does not cascade

    child->setCascadeOpacityEnabled(true);
    // Turning the switch on must update existing children at once: 255 scaled by the child's
    // displayed 64 gives 64.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);

    // A child added later takes the displayed value at once.
    Node* late = Node::create();
    late->setOpacity(255);
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    // Switching off restores the children's own values.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    // The child still cascades, so the grandchild follows the child's restored 128 and not its own
    // 255.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);

    // Colour has a switch of its own and is multiplied channel by channel, so a white child shows
    // the parent's colour.
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(255, 255, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(child->getColor(), Color3B::WHITE);
}

TEST_F(NodeTest, EnterAndExitRunParentFirstAndRemovalWithCleanupExitsThenCleansUp) {
    Scene* scene = stage();
    NoteNode* parent = NoteNode::make("p", &notes);
    // The parent is not on stage yet, so this adds no note; both enter notes come from the scene's
    // addChild below.
    parent->addChild(NoteNode::make("c", &notes));
    int enterCalls = 0, exitCalls = 0;
    parent->setOnEnterCallback([&] { ++enterCalls; });
    parent->setOnExitCallback([&] { ++exitCalls; });

    scene->addChild(parent);
    EXPECT_EQ(notes, (std::vector<std::string>{"enter p", "enter c"}));
    EXPECT_TRUE(parent->getChildByName("c")->isRunning());
    EXPECT_EQ(enterCalls, 1);

    notes.clear();
    // Removal drops the scene's reference; this one keeps the node readable for the checks that
    // follow.
    RefPtr<Node> keep(parent);
    parent->removeFromParentAndCleanup(true);
    // The whole subtree exits before cleanup starts, so the two passes are not interleaved node by
    // node.
    EXPECT_EQ(notes, (std::vector<std::string>{"exit p", "exit c", "cleanup p", "cleanup c"}));
    EXPECT_EQ(exitCalls, 1);
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTest, MisuseOfTheTreeIsLoggedAndLeavesItUnchanged) {
    Node* parent = Node::create();
    Node* other = Node::create();
    RefPtr<Node> child(Node::create());
    parent->addChild(child.get());
    // Includes the parent's reference. Comparing with it later shows that the refused calls
    // neither took nor dropped one.
    unsigned countAfterAdd = child->getReferenceCount();

    LogCapture log;
    parent->addChild(nullptr);
    other->addChild(child.get());   // already has a parent
    child->addChild(parent);        // would make a cycle
    child->addChild(child.get());   // itself
    other->removeChild(child.get());  // not its child
    parent->removeChild(nullptr);
    // One line for each of the six refused calls.
    EXPECT_EQ(log.lines.size(), 6u);
    EXPECT_EQ(child->getParent(), parent);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getReferenceCount(), countAfterAdd);

    parent->removeChild(child.get());
    parent->removeChild(child.get());  // twice
    // The first removal is valid and silent; only the second adds a line.
    EXPECT_EQ(log.lines.size(), 7u);
    EXPECT_EQ(child->getParent(), nullptr);
    // Removing twice gives back only the one reference the parent held.
    EXPECT_EQ(child->getReferenceCount(), countAfterAdd - 1);
}

TEST_F(NodeTest, DestroyingANodeReleasesItsChildren) {
    RefPtr<Node> child(Node::create());
    Node* parent = Node::create();
    // Without this the parent would be destroyed in the frame below, when the release pool lets
    // go.
    parent->retain();
    parent->addChild(child.get());
    step(1);  // the release pool lets go of both
    // One reference is held by the RefPtr and one by the parent.
    EXPECT_EQ(child->getReferenceCount(), 2u);
    parent->release();
    EXPECT_EQ(child->getReferenceCount(), 1u);
    // The parent pointer is cleared as well, so a surviving child does not point at a destroyed
    // node.
    EXPECT_EQ(child->getParent(), nullptr);
}

TEST_F(NodeTest, SchedulesAndActionsOffStageWaitAndRunOnceTheNodeEnters) {
    Scene* scene = stage();
    Node* n = Node::create();
    int calls = 0;
    // Without an interval the closure runs once a frame, which lets the test count frames by
    // calls.
    n->schedule([&](float) { ++calls; }, "count");
    n->runAction(MoveBy::create(0.1f, Vec2(60, 0)));
    step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);

    scene->addChild(n);
    step(6);
    // Six calls for six frames: the ten frames spent off stage are not made up. The same six
    // frames cover the 0.1 second move, so it ends at 60.
    EXPECT_EQ(calls, 6);
    EXPECT_NEAR(n->getPositionX(), 60.f, 1e-3);

    // Leaving without clean-up pauses; coming back resumes.
    RefPtr<Node> keep(n);
    n->removeFromParentAndCleanup(false);
    step(3);
    EXPECT_EQ(calls, 6);
    scene->addChild(n);
    step(1);
    // Again the three frames spent away are not made up: 6 + 1 = 7.
    EXPECT_EQ(calls, 7);

    // Leaving with clean-up ends them for good.
    n->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    n->removeFromParentAndCleanup(true);
    scene->addChild(n);
    step(3);
    EXPECT_EQ(calls, 7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// These run under AddressSanitizer too: the node is owned only by its
// parent and goes away while its own code is on the stack.
TEST_F(NodeTest, ANodeCanRemoveItselfFromItsOwnCallbacks) {
    Scene* scene = stage();
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing;
        // each gets the node as its argument.
        void (*start)(NoteNode*);
    };
    // Each case has the removal run from a different caller: a member timer, the per-frame update,
    // a closure timer, a callback action and the removal action itself.
    const Case cases[] = {
        {"member timer",
         [](NoteNode* n) {
             n->removeOnTick = true;
             n->schedule(schedule_selector(NoteNode::tick), 0.f);
         }},
        {"per-frame update",
         [](NoteNode* n) {
             n->removeOnUpdate = true;
             n->scheduleUpdate();
         }},
        {"closure timer",
         [](NoteNode* n) { n->scheduleOnce([n](float) { n->leave(); }, 0.f, "go"); }},
        {"action callback",
         [](NoteNode* n) {
             // The nullptr ends the argument list of the sequence. The 0.02 second delay is over
             // well within the five frames stepped below.
             n->runAction(Sequence::create(DelayTime::create(0.02f),
                                           CallFunc::create([n] { n->leave(); }), nullptr));
         }},
        {"removal action",
         [](NoteNode* n) { n->runAction(Sequence::create(DelayTime::create(0.02f), RemoveSelf::create(), nullptr)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // RemoveSelf takes the node out without going through leave(), so this case has no "left"
        // note.
        bool removalAction = std::string(c.what) == "removal action";
        notes.clear();
        NoteNode* n = NoteNode::make("n", &notes);
        n->addChild(NoteNode::make("kid", &notes));
        scene->addChild(n);
        step(1);  // the release pool lets go: the parent holds the last reference
        c.start(n);
        // The node is expected to be destroyed during these frames, so the checks afterwards read
        // only the scene and the notes.
        step(5);
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        std::vector<std::string> expected{"enter n", "enter kid", "exit n", "exit kid", "cleanup n", "cleanup kid"};
        // Coming last, this note shows that the node could still use its members after exit and
        // cleanup had finished.
        if (!removalAction) expected.push_back("left n");
        EXPECT_EQ(notes, expected);
    }
}
