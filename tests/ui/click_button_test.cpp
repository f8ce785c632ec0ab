// The game's button driven by touches in stepped time: which touches it
// takes, what it reports and when, its looks, lock and badge; and the
// pause and resume of whole node trees.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "engine/Scheduler.h"
#include "engine/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "ui/ClickButton.h"
#include "ui/ToolkitFixture.h"

using engine::Vec2;

namespace {

// A 100 x 50 button centred on (200, 300): x 150..250, y 275..325.
constexpr float kX = 200.f, kY = 300.f;
constexpr float kLeft = 150.f, kRight = 250.f, kBottom = 275.f, kTop = 325.f;

// Drives buttons in a scene by touches in stepped frames. Buttons from addButton write each
// callback into events as "name:what", so a test compares one list and checks the number and the
// order of calls together. The scene, the stepping and the touch helpers come from the base
// fixture.
class ClickButtonTest : public holdline_test::ToolkitFixture {
protected:
    // The three frames are registered here because addButton creates its button by these names,
    // and in strict mode a name without a frame gives no button.
    void SetUp() override {
        ToolkitFixture::SetUp();
        normal = frame("n.png");
        pressed = frame("p.png");
        locked = frame("l.png");
    }

    // The callbacks copy the name but reach events through the fixture. Two buttons with different
    // names can therefore share one list, which shows their calls interleaved in the order they
    // ran.
    ClickButton* addButton(const std::string& name = "B", Vec2 at = Vec2(kX, kY)) {
        ClickButton* b = ClickButton::create("n.png", "p.png", "l.png");
        EXPECT_NE(b, nullptr);
        b->setPosition(at);
        b->setPressedCallBack([this, name] { events.push_back(name + ":pressed"); });
        // Set after the pressed callback on purpose: setting that callback also changes the click
        // sound, as PressPlaysTheClickSound shows, so the other order would lose this choice.
        b->setClickEffect("sfx_button_default");
        b->setReleasedCallBack([this, name] { events.push_back(name + ":released"); });
        b->setCanceledCallBack([this, name] { events.push_back(name + ":cancelled"); });
        scene->addChild(b);
        return b;
    }

    // Kept so that tests can compare the displayed frame with the exact frame object, not just
    // with a name.
    engine::SpriteFrame *normal = nullptr, *pressed = nullptr, *locked = nullptr;
    // Grows over the whole test. Tests that run several scripts or buttons clear it between them.
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

// One event of a script. Steps must be listed by rising frame, because the loop in TouchScripts
// walks them with a single index and would wait for good on a step whose frame has already passed.
// Steps with the same frame are sent in list order.
struct TouchStep {
    int frame;  // the frame whose start sees the event
    engine::Director::TouchPhase phase;
    float x, y;
};

TEST_F(ClickButtonTest, TouchScripts) {
    using P = engine::Director::TouchPhase;
    // The two holds lie 0.02 s on either side of the 1.0 s limit, so the cases do not depend on
    // which exact frame the limit falls on.
    const int holdJustUnder = framesFor(0.98f), holdJustOver = framesFor(1.02f);
    struct Case {
        const char* what;
        std::vector<TouchStep> script;
        Events expected;
    };
    // The drag limit is on the straight distance, not on each axis: 17 px both ways is sqrt(17*17
    // + 17*17) = 24.04 px and cancels, while 24 px along one axis does not. Leaving the button is
    // a separate reason to cancel: from x 245 to 255 is only 10 px, but 255 lies past the right
    // edge at 250. That last script has no lift, so its cancel must come from the move alone.
    const Case cases[] = {
        {"tap inside", {{0, P::Began, kX, kY}, {1, P::Ended, kX, kY}}, {"B:pressed", "B:released"}},
        {"drag of exactly 24 px stays pressed",
         {{0, P::Began, kX, kY}, {1, P::Moved, kX + 24.f, kY}, {2, P::Ended, kX + 24.f, kY}},
         {"B:pressed", "B:released"}},
        {"drag of 24.5 px cancels, and the end inside does nothing",
         {{0, P::Began, kX, kY}, {1, P::Moved, kX + 24.5f, kY}, {2, P::Ended, kX, kY}},
         {"B:pressed", "B:cancelled"}},
        {"diagonal drag just over 24 px cancels",
         {{0, P::Began, kX, kY}, {1, P::Moved, kX + 17.f, kY + 17.f}, {2, P::Ended, kX, kY}},
         {"B:pressed", "B:cancelled"}},
        {"ends exactly on the right edge", {{0, P::Began, kRight - 10.f, kY}, {1, P::Ended, kRight, kY}},
         {"B:pressed", "B:released"}},
        {"ends exactly on the top edge", {{0, P::Began, kX, kTop - 10.f}, {1, P::Ended, kX, kTop}},
         {"B:pressed", "B:released"}},
        {"starts on the bottom-left corner", {{0, P::Began, kLeft, kBottom}, {1, P::Ended, kLeft, kBottom}},
         {"B:pressed", "B:released"}},
        {"starts just outside", {{0, P::Began, kRight + 0.5f, kY}, {1, P::Ended, kX, kY}}, {}},
        {"ends outside", {{0, P::Began, kRight - 5.f, kY}, {1, P::Ended, kRight + 5.f, kY}},
         {"B:pressed", "B:cancelled"}},
        {"moves out within 24 px", {{0, P::Began, kRight - 5.f, kY}, {1, P::Moved, kRight + 5.f, kY}},
         {"B:pressed", "B:cancelled"}},
        {"system cancel inside counts as an end inside", {{0, P::Began, kX, kY}, {1, P::Cancelled, kX, kY}},
         {"B:pressed", "B:released"}},
        {"held just under 1.0 s", {{0, P::Began, kX, kY}, {holdJustUnder, P::Ended, kX, kY}},
         {"B:pressed", "B:released"}},
        {"held over 1.0 s: cancelled once, the lift does nothing",
         {{0, P::Began, kX, kY}, {holdJustOver, P::Ended, kX, kY}},
         {"B:pressed", "B:cancelled"}},
    };
    // Each case makes its own button and takes it away at the end. All of them stand in the same
    // place, so one left behind would compete for the next case's touches.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClickButton* b = addButton();
        events.clear();
        int last = c.script.back().frame;
        size_t next = 0;
        // Five frames are stepped past the last event, so a callback that came late or twice would
        // still land in events before the comparison.
        for (int f = 0; f <= last + 5; ++f) {
            // A loop rather than a single test, so that several steps may share a frame. They are
            // sent before step(1), which makes them visible to the frame they name.
            while (next < c.script.size() && c.script[next].frame == f) {
                touch(c.script[next].phase, c.script[next].x, c.script[next].y);
                ++next;
            }
            step(1);
        }
        EXPECT_EQ(events, c.expected);
        // Holds for every script, including the ones that end in a cancel, the one that never
        // pressed and the one without a lift.
        EXPECT_FALSE(b->isPressed());
        EXPECT_EQ(ClickButton::getLastPressed(), nullptr);
        EXPECT_TRUE(b->isFrameDisplayed(normal)) << "look back to normal";
        b->removeFromParent();
    }
}

TEST_F(ClickButtonTest, LookIsPressedWhileHeldAndNormalWhenCallbacksRun) {
    ClickButton* b = addButton();
    bool normalInCallback = false;
    // Replaces the logging callback from addButton. The look is sampled inside the callback,
    // because reading it after the lift could not tell whether the frame was restored before or
    // after the call.
    b->setReleasedCallBack([&] { normalInCallback = b->isFrameDisplayed(normal); });
    down(kX, kY);
    EXPECT_TRUE(b->isPressed());
    EXPECT_TRUE(b->isFrameDisplayed(pressed));
    EXPECT_EQ(ClickButton::getLastPressed(), b);
    up(kX, kY);
    EXPECT_TRUE(normalInCallback);
}

// Blockers are asked twice in a touch's life. At the start a true answer refuses the touch, which
// then goes on to the floor below; on a move it cancels a press that was already taken.
TEST_F(ClickButtonTest, BlockersRefuseAtTheStartAndCancelOnAMove) {
    addFloor();
    ClickButton* b = addButton();
    bool block = true;
    int laterCalls = 0;
    // Reads block by reference, so the test can change the answer between the start and the move
    // of one touch.
    b->pushNewBlocker([&](engine::Touch*) { return block; });
    b->pushNewBlocker([&](engine::Touch*) {
        ++laterCalls;
        return false;
    });

    tap(kX, kY);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(floorTouches, 1) << "a refused touch reaches the listeners below";
    EXPECT_EQ(laterCalls, 0) << "the first blocker that says true decides";

    // With the first blocker saying false the second one is asked too, and it also says false, so
    // the press goes through.
    block = false;
    down(kX, kY);
    EXPECT_EQ(floorTouches, 1) << "a claimed touch is swallowed";
    block = true;
    // One pixel is far below the 24 px drag limit and stays inside the button, so the cancel can
    // only come from the blocker.
    move(kX + 1.f, kY);
    up(kX, kY);
    EXPECT_EQ(events, (Events{"B:pressed", "B:cancelled"}));
}

// The last argument of down and up is the touch id. The single floor touch is the second finger's,
// and lifting that finger must not release the button held by the first: events holds one release,
// from finger 1.
TEST_F(ClickButtonTest, SecondFingerOnAHeldButtonFallsThrough) {
    addFloor();
    addButton();
    down(kX, kY, 1);
    down(kX + 5.f, kY, 2);
    EXPECT_EQ(floorTouches, 1);
    up(kX + 5.f, kY, 2);
    up(kX, kY, 1);
    EXPECT_EQ(events, (Events{"B:pressed", "B:released"}));
}

TEST_F(ClickButtonTest, PressingAnotherButtonCancelsTheHeldOneFirst) {
    ClickButton* a = addButton("A", Vec2(kX, kY));
    // B stands 200 px higher, covering y 475 to 525, so it does not overlap A at 275 to 325 and
    // each touch can hit just one of them.
    ClickButton* b = addButton("B", Vec2(kX, kY + 200.f));
    down(kX, kY, 1);
    down(kX, kY + 200.f, 2);
    // The cancel of A comes before the press of B. Code in B's pressed callback can thus count on
    // no other button being held.
    EXPECT_EQ(events, (Events{"A:pressed", "A:cancelled", "B:pressed"}));
    EXPECT_FALSE(a->isPressed());
    EXPECT_EQ(ClickButton::getLastPressed(), b);
    // Finger 1 is still down on A, but A's press is over, so its lift adds nothing to the list.
    up(kX, kY, 1);
    up(kX, kY + 200.f, 2);
    EXPECT_EQ(events, (Events{"A:pressed", "A:cancelled", "B:pressed", "B:released"}));
}

TEST_F(ClickButtonTest, LockCancelsOnceRefusesTouchesAndUnlockRunsNothing) {
    addFloor();
    ClickButton* b = addButton();
    down(kX, kY);
    b->lockButton();
    // The second lock finds the button already locked and must not cancel again.
    b->lockButton();
    EXPECT_EQ(events, (Events{"B:pressed", "B:cancelled"}));
    EXPECT_TRUE(b->isFrameDisplayed(locked));
    // Lifts the finger whose press the lock has ended; the floor count below shows that this touch
    // did not reach the floor.
    up(kX, kY);

    tap(kX, kY);
    EXPECT_EQ(floorTouches, 1) << "a locked button takes no touch";

    // While the button is locked the new frame is only stored. It becomes visible at the unlock,
    // which shows whatever normal frame is set by then.
    b->setFrameNormal(frame("n2.png"));
    EXPECT_TRUE(b->isFrameDisplayed(locked)) << "a new normal frame waits for the unlock";
    b->unlockButton();
    b->unlockButton();
    // Still the two events from before the lock: neither the unlock nor the repeated one runs a
    // callback.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_TRUE(b->isFrameDisplayed(b->getFrameNormal()));
    EXPECT_EQ(b->getFrameNormal()->getName(), "n2.png");
    tap(kX, kY);
    EXPECT_EQ(events.back(), "B:released");
}

TEST_F(ClickButtonTest, BadgeIsShownOnceHiddenWhileLockedAndPlacedAtTheCorner) {
    ClickButton* b = addButton();
    // The badge picture is shared by all buttons, not kept per button. Without one, showRedPoint
    // writes to the log and makes no badge.
    ClickButton::setRedPointFrame(nullptr);
    {
        holdline_test::LogCapture log;
        b->showRedPoint();
        EXPECT_FALSE(b->isRedPointShown());
        EXPECT_TRUE(log.said("red-point"));
    }
    ClickButton::setRedPointFrame(frame("red.png", 20.f, 20.f));
    b->removeRedPoint();  // none yet: nothing
    // Set before the badge exists, so the offset has to be remembered until showRedPoint places
    // it.
    b->setRedPointOffset(3.f, -2.f);
    b->showRedPoint();
    b->showRedPoint();
    ASSERT_EQ(b->getChildrenCount(), 1u);
    engine::Sprite* badge = b->getRedPoint();
    // The badge sits 12 px in from the right and top edges of the 100 x 50 button, and the offset
    // is then added: x = 100 - 12 + 3 = 91, y = 50 - 12 - 2 = 36.
    EXPECT_EQ(badge->getPosition(), Vec2(100.f - 12.f + 3.f, 50.f - 12.f - 2.f));
    b->lockButton();
    EXPECT_FALSE(badge->isVisible());
    b->unlockButton();
    EXPECT_TRUE(badge->isVisible());
    b->removeRedPoint();
    EXPECT_EQ(b->getChildrenCount(), 0u);

    // Locking hides a badge that is there at that moment, but it does not hold back one made
    // later.
    b->lockButton();
    b->showRedPoint();
    EXPECT_TRUE(b->getRedPoint()->isVisible()) << "a badge made while locked shows at once";
    // The frame is static and would otherwise stay set for the tests that run after this one.
    ClickButton::setRedPointFrame(nullptr);
}

TEST_F(ClickButtonTest, PressPlaysTheClickSound) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*setUp)(ClickButton*);
        const char* file;
    };
    const Case cases[] = {
        {"default", [](ClickButton*) {}, "ost/sfx/sfx_button_default.mp3"},
        {"chosen", [](ClickButton* b) { b->setClickEffect("sfx_battle_start"); }, "ost/sfx/sfx_battle_start.mp3"},
        {"pressed callback after a chosen sound",
         [](ClickButton* b) {
             // The order is the point of this case: the pressed callback set second replaces the
             // chosen sound with the tab click. Swapped, the weapon sound would play.
             b->setClickEffect("sfx_weapon_load");
             b->setPressedCallBack(ClickButton::doNothing);
         },
         "ost/sfx/sfx_tab_click.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::AudioEngine::getInstance()->clearRecord();
        // Not made with addButton, which sets a callback and a sound of its own and would hide the
        // default.
        ClickButton* b = ClickButton::create("n.png", "p.png", "l.png");
        b->setPosition(kX, kY);
        scene->addChild(b);
        c.setUp(b);
        down(kX, kY);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{c.file});
        up(kX, kY);
        EXPECT_EQ(effectsPlayed().size(), 1u) << "the release plays nothing";
        b->removeFromParent();
    }
}

TEST_F(ClickButtonTest, ACallbackMayRemoveItsOwnButtonOrReplaceItself) {
    ClickButton* b = addButton();
    // The callback clears itself and then still reads the captured b to remove the button. This
    // works only if the button keeps the running callback alive until it returns.
    b->setReleasedCallBack([&] {
        b->setReleasedCallBack(nullptr);
        b->removeFromParent();
    });
    tap(kX, kY);
    step(2);
    EXPECT_EQ(ClickButton::getLastPressed(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // Drops the press logged by the first button, so that the list below holds C's events alone.
    events.clear();
    ClickButton* c = addButton("C");
    c->setReleasedCallBack(nullptr);  // an empty callback does nothing
    tap(kX, kY);
    EXPECT_EQ(events, (Events{"C:pressed"}));
}

TEST_F(ClickButtonTest, AButtonThatLeftTheStageNoLongerReacts) {
    ClickButton* b = addButton();
    // Leaving the scene would give up the scene's hold on the button, and the test still uses it
    // afterwards. The matching release comes once the scene holds it again.
    b->retain();
    down(kX, kY);
    // Leaving while pressed clears the last-pressed button without running the cancelled callback.
    b->removeFromParent();
    EXPECT_EQ(ClickButton::getLastPressed(), nullptr);
    up(kX, kY);
    scene->addChild(b);
    b->release();
    // Being added again does not bring the touches back: the only event is the press from before
    // the removal.
    tap(kX, kY);
    EXPECT_EQ(events, (Events{"B:pressed"}));
}

TEST_F(ClickButtonTest, BoardShrinksWhilePressedAndKeepsItsPicture) {
    ClickButtonBoard* board = ClickButtonBoard::create("n.png");
    ASSERT_NE(board, nullptr);
    board->setPosition(kX, kY);
    scene->addChild(board);
    int cancels = 0;
    board->setCanceledCallBack([&] { ++cancels; });

    down(kX, kY);
    EXPECT_FLOAT_EQ(board->getScale(), 0.95f);
    EXPECT_TRUE(board->isFrameDisplayed(normal));
    up(kX, kY);
    EXPECT_FLOAT_EQ(board->getScale(), 1.f);

    down(kX, kY);
    // 30 px is over the 24 px drag limit, so this move is a cancel and the scale must return
    // before the finger lifts.
    move(kX + 30.f, kY);
    EXPECT_FLOAT_EQ(board->getScale(), 1.f);
    up(kX, kY);

    down(kX, kY);
    board->lockButton();
    EXPECT_FLOAT_EQ(board->getScale(), 1.f);
    EXPECT_TRUE(board->isFrameDisplayed(normal));
    // One cancel from the long move and one from the lock. The plain release of the first press
    // does not count.
    EXPECT_EQ(cancels, 2);
}

TEST_F(ClickButtonTest, MissingFrameInStrictModeGivesNoButton) {
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    holdline_test::LogCapture log;
    // A single missing frame out of the three is enough to get no button. The last check shows
    // that the failed calls leave creation with complete frames working.
    EXPECT_EQ(ClickButton::create("n.png", "absent.png", "l.png"), nullptr);
    EXPECT_EQ(ClickButtonBoard::create("absent.png"), nullptr);
    EXPECT_TRUE(log.said("absent.png"));
    EXPECT_NE(ClickButton::create("n.png", "p.png", "l.png"), nullptr);
}

TEST_F(ClickButtonTest, CopyViewTypeGivesLooksWorldPlaceAndBadge) {
    // The holder's offset separates the local from the world position of the source: (40, 60) +
    // (10, 20) = (50, 80). The target hangs directly in the scene, so that sum is its own
    // position.
    engine::Node* holder = engine::Node::create();
    holder->setPosition(40.f, 60.f);
    scene->addChild(holder);
    ClickButton* source = ClickButton::create("n.png", "p.png", "l.png");
    source->setPosition(10.f, 20.f);
    holder->addChild(source);
    ClickButton::setRedPointFrame(frame("red.png", 20.f, 20.f));
    source->showRedPoint();

    ClickButton* target = ClickButton::create(frame("t.png"), frame("t.png"), frame("t.png"));
    scene->addChild(target);
    // A child that has to go: the count of 1 at the end is the copied badge, so the copy clears
    // the target's children first.
    target->addChild(engine::Sprite::create());
    target->lockButton();
    source->copyViewType(target);

    EXPECT_EQ(target->getPosition(), Vec2(50.f, 80.f));
    EXPECT_TRUE(target->isFrameDisplayed(normal)) << "even on a locked target";
    EXPECT_EQ(target->getFramePressed(), pressed);
    EXPECT_EQ(target->getFrameLocked(), locked);
    EXPECT_TRUE(target->isRedPointShown());
    EXPECT_EQ(target->getChildrenCount(), 1u) << "only the new badge";
    ClickButton::setRedPointFrame(nullptr);
}

// --- node trees -----------------------------------------------------------------

class Ticker : public engine::Node {
public:
    // Stands in for the engine's create: the node is handed to the release pool, so a parent has
    // to take it before the pool next lets go.
    static Ticker* make() {
        auto* t = new Ticker;
        t->init();
        t->autorelease();
        return t;
    }
    void tick(float) { ++ticks; }
    int ticks = 0;
};

// Builds root with child and sibling, and grandchild under child, so a walk that stopped after one
// level or after the first branch would leave a node running.
TEST_F(ClickButtonTest, LoopPauseAndResumeReachEveryLevel) {
    Ticker* root = Ticker::make();
    Ticker* child = Ticker::make();
    Ticker* grandchild = Ticker::make();
    Ticker* sibling = Ticker::make();
    root->addChild(child);
    root->addChild(sibling);
    child->addChild(grandchild);
    scene->addChild(root);
    const std::vector<Ticker*> all = {root, child, grandchild, sibling};
    for (Ticker* t : all) {
        // Interval 0 asks for a call in each frame, which makes the tick count equal to the number
        // of frames run.
        t->schedule(schedule_selector(Ticker::tick), 0.f);
        // The move lasts 10 s, far longer than the few frames stepped here, so a node that stands
        // still is paused and not finished.
        t->runAction(engine::MoveBy::create(10.f, Vec2(600.f, 0.f)));
    }
    step(2);

    loopPauseNode(root);
    // Taken after the pause, so that the ten frames that follow can be compared exactly.
    std::vector<int> ticks;
    std::vector<float> xs;
    for (Ticker* t : all) {
        ticks.push_back(t->ticks);
        xs.push_back(t->getPositionX());
    }
    step(10);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->ticks, ticks[i]) << "node " << i;
        EXPECT_EQ(all[i]->getPositionX(), xs[i]) << "node " << i;
    }

    loopResumeNode(root);
    step(3);
    for (size_t i = 0; i < all.size(); ++i) {
        // Exactly three more: the ten paused frames are not made up for after the resume.
        EXPECT_EQ(all[i]->ticks, ticks[i] + 3) << "node " << i;
        EXPECT_GT(all[i]->getPositionX(), xs[i]) << "node " << i;
    }
}

}  // namespace
