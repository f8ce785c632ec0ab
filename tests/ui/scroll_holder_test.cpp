// The scrolling list driven by touches in stepped time: scroll areas, the
// rubber band and spring-back, the 24 px rule for the items' buttons,
// inertia, locking, scrolling to an item, and the managed buttons' lives.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "support/LogCapture.h"
#include "ui/ClickButton.h"
#include "ui/ScrollHolder.h"
#include "ui/ToolkitFixture.h"

using engine::Vec2;

namespace {

using Events = std::vector<std::string>;

// Fixture that builds lists and button rows in a running scene and drives them with touches given
// as world points. The buttons' callbacks write to one shared list of events, so a test can check
// both which button reacted and in what order.
class ScrollHolderTest : public holdline_test::ToolkitFixture {
protected:
    void SetUp() override {
        ToolkitFixture::SetUp();
        // The buttons are created from these three names, so the frames have to be there before
        // the first addButtonRow.
        frame("n.png");
        frame("p.png");
        frame("l.png");
    }

    // A 400 x 400 list (unless told otherwise) at (320, 600) in the scene.
    ScrollHolder* addList(bool horizontal, int spacing, int restX, int restY, float halfW = 200.f,
                          float halfH = 200.f) {
        // The first two arguments are half sizes, so 200 by 200 gives the 400 x 400 rectangle,
        // which reaches 200 to each side of the list's origin.
        ScrollHolder* list = ScrollHolder::create(halfW, halfH, horizontal, spacing);
        EXPECT_NE(list, nullptr);
        list->setPosition(320.f, 600.f);
        // The rest position also sets the visible extent, which is twice its distance from the
        // origin on the list's axis: a rest of 200 gives 400. It is set before items are added,
        // since the scroll area depends on it.
        list->setOrginLocation(restX, restY);
        scene->addChild(list);
        return list;
    }
    static void addRows(ScrollHolder* list, int n) {
        for (int i = 0; i < n; ++i) list->addObject(engine::Node::create());
    }
    // A row holding a 100 x 50 button at (x, 0) of the row, managed by the list.
    ClickButton* addButtonRow(ScrollHolder* list, const std::string& name, float x = -100.f) {
        // At x = -100 the 100 px wide button stays clear of x = 100, where the tests put the
        // finger that drags the list itself.
        engine::Node* row = engine::Node::create();
        ClickButton* b = ClickButton::create("n.png", "p.png", "l.png");
        b->setPosition(x, 0.f);
        // The name is captured by value because the callbacks outlive this call.
        b->setPressedCallBack([this, name] { events.push_back(name + ":pressed"); });
        b->setReleasedCallBack([this, name] { events.push_back(name + ":released"); });
        b->setCanceledCallBack([this, name] { events.push_back(name + ":cancelled"); });
        row->addChild(b);
        list->addObject(row);
        list->manageButton(b);
        return b;
    }

    // World point of a point in the node's own space.
    static Vec2 at(const engine::Node* node, float x, float y) { return node->convertToWorldSpace(Vec2(x, y)); }
    static Vec2 at(const engine::Node* node, Vec2 p) { return node->convertToWorldSpace(p); }
    // These overloads hide the fixture's own functions of the same name, so the calls inside have
    // to be qualified. The finger number tells touches apart that are down at the same time.
    static void down(Vec2 p, int finger = 0) { ToolkitFixture::down(p.x, p.y, finger); }
    static void move(Vec2 p, int finger = 0) { ToolkitFixture::move(p.x, p.y, finger); }
    static void up(Vec2 p, int finger = 0) { ToolkitFixture::up(p.x, p.y, finger); }
    static void tap(Vec2 p) { ToolkitFixture::tap(p.x, p.y); }

    // The content's offset from its rest position on the list's axis.
    static float offset(const ScrollHolder* list) {
        // Signs follow the axis: scrolling on moves a vertical list's content up, a positive
        // offset, and a horizontal list's content left, a negative one.
        Vec2 d = list->getContentNode()->getPosition() - list->getRestPosition();
        return list->isHorizontal() ? d.x : d.y;
    }

    // Shared by all buttons of a test and not emptied between the cases of a loop, so each case
    // clears it itself.
    std::vector<std::string> events;
};

TEST_F(ScrollHolderTest, ScrollAreaFollowsTheLastItemAdded) {
    struct Case {
        const char* what;
        bool horizontal;
        int spacing, restX, restY, items;
        int area;
        Vec2 lastItem;
    };
    // The area is how far the last item lies past the visible extent, or 0 if it lies inside. Six
    // items put the last at 5 x 100 = 500, and 500 - 400 = 100. Across, four items put it at 3 x
    // 160 = 480, and 480 - 434 = 46, negative because the content moves left.
    const Case cases[] = {
        {"vertical, 3 items inside 400", false, 100, 0, 200, 3, 0, Vec2(7.f, -200.f)},
        {"vertical, 6 items: the sixth at 500", false, 100, 0, 200, 6, 100, Vec2(7.f, -500.f)},
        {"horizontal, 4 items: the fourth at 480 past 434", true, 160, -217, 0, 4, -46, Vec2(480.f, 7.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollHolder* list = addList(c.horizontal, c.spacing, c.restX, c.restY);
        engine::Node* item = nullptr;
        for (int i = 0; i < c.items; ++i) {
            item = engine::Node::create();
            item->setPosition(7.f, 7.f);  // the other coordinate is the caller's
            list->addObject(item);
        }
        EXPECT_EQ(list->getScrollArea(), c.area);
        EXPECT_EQ(list->getItemCount(), c.items);
        EXPECT_EQ(item->getPosition(), c.lastItem);
        EXPECT_EQ(list->getContentNode()->getPosition(), Vec2(float(c.restX), float(c.restY)));
        list->removeFromParent();
    }
}

// Signed overflow is undefined in C++, so the list has to clamp these sums instead of letting them
// run over. Each case pushes one result past the range of int: twice the distance of INT_MIN, or
// an item at two times INT_MAX.
TEST_F(ScrollHolderTest, ExtentAndScrollAreaSaturateInsteadOfWrapping) {
    struct Case {
        const char* what;
        bool horizontal;
        int spacing, restX, restY, items;
        int extent, area;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const Case cases[] = {
        {"rest at INT_MIN: twice its distance is past INT_MAX", false, 100, 0, kMin, 1, kMax, 0},
        {"vertical, the third item two INT_MAX down", false, kMax, 0, 0, 3, 0, kMax},
        {"horizontal, the third item two INT_MAX along", true, kMax, 0, 0, 3, 0, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollHolder* list = addList(c.horizontal, c.spacing, c.restX, c.restY);
        addRows(list, c.items);
        EXPECT_EQ(list->getVisibleExtent(), c.extent);
        EXPECT_EQ(list->getScrollArea(), c.area);
        list->removeFromParent();
    }
}

TEST_F(ScrollHolderTest, DragPastAnEndStretchesAndSpringsBackInAFifthOfASecond) {
    struct Case {
        const char* what;
        bool horizontal;
        Vec2 drag;
        float stretched;
    };
    // The stretch in these cases is the square root of the finger's way past the end: 9 px gives 3
    // and 16 px gives 4. It keeps the sign of the drag.
    const Case cases[] = {
        {"vertical, 9 px up past the far end", false, Vec2(0.f, 9.f), 3.f},
        {"vertical, 9 px down past the near end", false, Vec2(0.f, -9.f), -3.f},
        {"horizontal, 16 px left past the far end", true, Vec2(-16.f, 0.f), -4.f},
        {"horizontal, 16 px right past the near end", true, Vec2(16.f, 0.f), 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two items inside the visible extent: scroll area 0.
        ScrollHolder* list = c.horizontal ? addList(true, 100, -200, 0) : addList(false, 100, 0, 200);
        addRows(list, 2);
        ASSERT_EQ(list->getScrollArea(), 0);
        // With a scroll area of 0 both ends are the rest position, so any drag is out of range
        // from its first pixel.
        down(at(list, 0.f, 0.f));
        move(at(list, c.drag));
        EXPECT_FLOAT_EQ(offset(list), c.stretched);
        up(at(list, c.drag));
        // Stopping two frames short shows that the content travels back over time and does not
        // jump to its place.
        step(framesFor(ScrollHolder::kSpringBack) - 2);
        EXPECT_NE(offset(list), 0.f) << "still on its way";
        step(2);
        // An exact comparison: the spring-back has to finish on the rest position itself, and no
        // action may be left running on the content.
        EXPECT_EQ(offset(list), 0.f);
        EXPECT_EQ(list->getContentNode()->getNumberOfRunningActions(), 0u);
        list->removeFromParent();
    }
}

TEST_F(ScrollHolderTest, DragOfMoreThan24PxReleasesTheButtonsAndBlocksThemUntilTheListStops) {
    struct Case {
        float drag;
        Events afterDrag;
        bool locked;
    };
    // The limit is strict: 24 px is still a press, 25 px is a drag. What counts is the finger's
    // way and not the content's, since this list has no scroll area and 25 px of finger stretch it
    // by only about 5 px.
    const Case cases[] = {
        {24.f, {"A:pressed"}, false},
        {25.f, {"A:pressed", "A:cancelled"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drag);
        // The events and the scene are shared by both cases, so the first case's events are
        // cleared here and its list is removed at the end.
        events.clear();
        ScrollHolder* list = addList(false, 100, 0, 150);
        ClickButton* a = addButtonRow(list, "A");
        ClickButton* b = addButtonRow(list, "B");
        // One finger holds A; a second drags the list where no button is.
        down(at(a, 50.f, 25.f), 1);
        down(at(list, 100.f, 0.f), 2);
        move(at(list, 100.f, c.drag), 2);
        // A is cancelled while its own finger is still down and has not moved; the drag by the
        // second finger is enough.
        EXPECT_EQ(events, c.afterDrag);
        EXPECT_EQ(list->isButtonsLocked(), c.locked);
        up(at(list, 100.f, c.drag), 2);
        up(at(a, 50.f, 25.f), 1);

        events.clear();
        // The point is worked out from the button's present place, because the content is still
        // moving. A tap on the old place could miss B and pass as a blocked one.
        tap(at(b, 50.f, 25.f));  // during the spring-back
        EXPECT_EQ(events, (c.locked ? Events{} : Events{"B:pressed", "B:released"}));
        step(framesFor(ScrollHolder::kSpringBack) + 1);
        // The lock has to end with the movement. If it stayed, the buttons would be dead until
        // some other call freed them.
        EXPECT_FALSE(list->isButtonsLocked()) << "the list has stopped";
        events.clear();
        tap(at(b, 50.f, 25.f));
        EXPECT_EQ(events, (Events{"B:pressed", "B:released"}));
        list->removeFromParent();
    }
}

// Coasting after a release: each frame moves by speed x dt and keeps
// 0.0156 / dt of the speed (93.6 % at 60 fps), a further 0.006 / dt (36 %)
// when the step ends out of range; below 5 px/s the list stops, unlocks
// its buttons and springs back if it would stop out of range.
TEST_F(ScrollHolderTest, InertiaDecaysPerFrameAndStopsBelow5PxPerSecond) {
    struct Case {
        const char* what;
        float startOffset;  // from rest, before the drag
        float perFrame;     // drag step, px per frame
        int frames;
        bool locksButtons;  // the drag passed 24 px
        bool springsBack;
    };
    const Case cases[] = {
        {"coasting up, within range", 0.f, 10.f, 6, true, false},
        {"coasting down past the near end", 30.f, -10.f, 2, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollHolder* list = addList(false, 100, 0, 150);
        // The extent is 2 x 150 = 300 and the twelfth row lies at 1100, which leaves 800 to
        // scroll.
        addRows(list, 12);  // scroll area 800
        // confirmPosition takes the content's coordinate and not an offset, so the rest position
        // of 150 is added.
        list->confirmPosition(150.f + c.startOffset);
        Vec2 finger = at(list, 0.f, 0.f);
        down(finger);
        // Six steps of 10 px make 60 px and pass the 24 px limit. Two steps make 20 px and do not,
        // so the second case coasts with its buttons unlocked.
        for (int i = 0; i < c.frames; ++i) move(finger = finger + Vec2(0.f, c.perFrame));
        EXPECT_NEAR(list->getSpeed(), c.perFrame * 60.f, 0.01f);

        // Taken before the finger goes up, as the start for the first comparison in the loop.
        float speed = list->getSpeed(), pos = offset(list);
        up(finger);
        bool wentOut = false;
        // The first pass checks before any step(1), so up() must already have brought one frame of
        // coasting. The cap of 200 frames keeps a list that never stops from hanging the test;
        // from 600 px/s, 0.936 per frame falls below 5 after about 73 frames.
        for (int frame = 0; frame < 200 && list->isCoasting(); ++frame) {
            SCOPED_TRACE(frame);
            float now = offset(list);
            EXPECT_NEAR(now, pos + speed / 60.f, 1e-3f);
            // The second case starts at 30 - 20 = 10 px and -600 px/s. One frame takes it to about
            // 0, the next about 9.4 px beyond, where the stronger braking sets in. The first case
            // travels about 156 px in all and stays well inside 800.
            bool out = now < 0.f || now > 800.f;
            wentOut = wentOut || out;
            EXPECT_NEAR(list->getSpeed() / speed, out ? 0.936f * 0.36f : 0.936f, 1e-4f);
            EXPECT_EQ(list->isButtonsLocked(), c.locksButtons);
            speed = list->getSpeed();
            pos = now;
            step(1);
        }
        EXPECT_FALSE(list->isCoasting());
        EXPECT_LT(std::fabs(list->getSpeed()), 5.f);
        EXPECT_FALSE(list->isButtonsLocked());
        EXPECT_EQ(wentOut, c.springsBack);
        float stopped = offset(list);
        step(framesFor(ScrollHolder::kSpringBack) + 1);
        // A list that stopped within range must stay exactly where it stopped, even after the time
        // a spring-back would take.
        EXPECT_EQ(offset(list), c.springsBack ? 0.f : stopped);
        list->removeFromParent();
    }
}

TEST_F(ScrollHolderTest, ATouchOutsideTheClipRectangleIsRefusedAndLeavesTheCoastingAlone) {
    struct Case {
        const char* what;
        Vec2 point;  // in the list's space
        bool keepsCoasting;
    };
    // The rectangle reaches 200 px to each side and its border belongs to it: 201 is refused,
    // while the corner at (200, -200) is taken.
    const Case cases[] = {
        {"outside, right of the rectangle", Vec2(201.f, 0.f), true},
        {"outside, below it", Vec2(0.f, -201.f), true},
        {"inside, on its corner", Vec2(200.f, -200.f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollHolder* list = addList(false, 100, 0, 150);
        addRows(list, 12);
        Vec2 finger = at(list, 0.f, 0.f);
        down(finger);
        for (int i = 0; i < 4; ++i) move(finger = finger + Vec2(0.f, 10.f));
        up(finger);
        // The list goes on tracking the touch that set it coasting after that finger is up. The
        // pointer is only compared later, to see whether the new touch took its place.
        engine::Touch* coastingTouch = list->getTrackedTouch();
        ASSERT_TRUE(list->isCoasting());
        down(at(list, c.point), 3);
        EXPECT_EQ(list->isCoasting(), c.keepsCoasting);
        EXPECT_EQ(list->getTrackedTouch() == coastingTouch, c.keepsCoasting);
        float pos = offset(list);
        // A touch that is taken catches the moving list, so the next frame must not move it; a
        // refused one must leave it coasting.
        step(1);
        EXPECT_EQ(offset(list) != pos, c.keepsCoasting);
        up(at(list, c.point), 3);
        list->removeFromParent();
    }
}

TEST_F(ScrollHolderTest, LockedListTakesNoTouchAndUnlockSpringsBackWhatWasLeftOutOfRange) {
    addFloor();
    ScrollHolder* list = addList(false, 100, 0, 150);
    ClickButton* a = addButtonRow(list, "A");
    ASSERT_EQ(list->getScrollArea(), 0);

    down(at(a, 50.f, 25.f), 1);
    Vec2 finger = at(list, 100.f, 0.f);
    down(finger, 2);
    // The drag of 16 px stretches the list by 4 px and stays under the 24 px limit, so the cancel
    // of A checked next can only come from lockControl.
    move(finger + Vec2(0.f, 16.f), 2);  // past the far end, still held
    ASSERT_FLOAT_EQ(offset(list), 4.f);
    list->lockControl();
    EXPECT_EQ(events, (Events{"A:pressed", "A:cancelled"})) << "locking releases the managed buttons";
    // Both fingers were down when the lock came. Their later moves and releases must not move the
    // content or start the spring-back.
    move(finger + Vec2(0.f, 30.f), 2);
    up(finger + Vec2(0.f, 30.f), 2);
    up(at(a, 50.f, 25.f), 1);
    EXPECT_FLOAT_EQ(offset(list), 4.f) << "a locked list does not drag";

    events.clear();
    // The lock has to hold for new touches as well, on a managed button and on the bare list.
    tap(at(a, 50.f, 25.f));
    down(at(list, 100.f, 0.f));
    move(at(list, 100.f, -40.f));
    up(at(list, 100.f, -40.f));
    EXPECT_TRUE(events.empty()) << "no managed button takes a touch";
    EXPECT_FLOAT_EQ(offset(list), 4.f);
    // Four touches have gone down so far. The floor gets all but the press that A took; the two
    // made under the lock and the drag on the bare list pass through.
    EXPECT_EQ(floorTouches, 3) << "the list never swallows";

    // The stretch of 4 px was kept all through the lock, and nothing else would bring it back once
    // the finger is gone, so unlocking has to start the spring-back.
    list->unlockControl();
    EXPECT_FALSE(list->isButtonsLocked());
    step(framesFor(ScrollHolder::kSpringBack) + 1);
    EXPECT_EQ(offset(list), 0.f);
    tap(at(a, 50.f, 25.f));
    EXPECT_EQ(events, (Events{"A:pressed", "A:released"}));
}

TEST_F(ScrollHolderTest, ConfirmObjectScrollsToTheClampedItemWithinTheRange) {
    struct Case {
        const char* what;
        int items;
        int index;
        float expected;  // offset from rest
    };
    // Spacing 100, visible extent 100: 4 items give a scroll area of 200.
    const Case cases[] = {
        {"index 5 of 4 goes to the last", 4, 5, 200.f},
        {"an inner index", 4, 1, 100.f},
        {"-1 goes to the first", 4, -1, 0.f},
        {"an empty list goes to the rest position", 0, 2, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollHolder* list = addList(false, 100, 0, 50);
        addRows(list, c.items);
        // This puts the content at offset 150, which none of the cases expects, so a call that
        // does nothing cannot pass.
        list->confirmPosition(50.f + 150.f);  // start away from every target
        // Two clamps apply in turn. Index 5 of 4 becomes 3, whose slot lies at 300, and that is
        // then held to the scroll area of 200. Index -1 becomes 0.
        list->confirmObject(c.index);
        step(framesFor(ScrollHolder::kScrollToItem) + 1);
        EXPECT_EQ(offset(list), c.expected);
        list->removeFromParent();
    }
    ScrollHolder* list = addList(false, 100, 0, 50);
    addRows(list, 4);
    list->confirmBottom();
    step(framesFor(ScrollHolder::kScrollToItem) + 1);
    EXPECT_EQ(offset(list), 200.f) << "confirmBottom";
}

TEST_F(ScrollHolderTest, ConfirmObjectStopsADragAndFreesTheButtons) {
    ScrollHolder* list = addList(false, 100, 0, 50);
    ClickButton* a = addButtonRow(list, "A");
    addRows(list, 3);
    Vec2 finger = at(list, 100.f, 0.f);
    down(finger);
    move(finger + Vec2(0.f, 30.f));
    ASSERT_TRUE(list->isButtonsLocked());
    // Called in the middle of a drag with the finger still down. The list has to let go of the
    // touch, or the next move would fight with the scrolling.
    list->confirmObject(1);
    EXPECT_EQ(list->getTrackedTouch(), nullptr);
    EXPECT_FALSE(list->isButtonsLocked());
    move(finger + Vec2(0.f, 60.f));
    step(framesFor(ScrollHolder::kScrollToItem) + 1);
    EXPECT_EQ(offset(list), 100.f) << "the finger no longer drags";
    up(finger + Vec2(0.f, 60.f));
    // A's row now stands at 50 + 100 = 150 in the list's space, still inside the half height of
    // 200, so it can be tapped.
    tap(at(a, 50.f, 25.f));
    EXPECT_EQ(events, (Events{"A:pressed", "A:released"}));
}

TEST_F(ScrollHolderTest, ItemsSlidingInEndExactlyOnTheirSlots) {
    struct Case {
        const char* what;
        bool horizontal;
        Vec2 lastSlot;  // of the third item
    };
    // The third item has index 2, so its slot lies 2 x 145 = 290 along the list's axis.
    const Case cases[] = {
        {"vertical", false, Vec2(0.f, -290.f)},
        {"horizontal", true, Vec2(290.f, 0.f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollHolder* list = addList(c.horizontal, 145, -10, 80);
        std::vector<engine::Node*> items;
        for (int i = 0; i < 3; ++i) {
            items.push_back(engine::Node::create());
            // A start of (33, 33) must leave no trace: unlike addObject, which keeps the caller's
            // other coordinate, sliding in sets both, so the items end with 0 across the axis.
            items.back()->setPosition(33.f, 33.f);
            list->addObjectWithMotion(items.back(), 0.15f, Vec2(640.f, 0.f));
            // The items start 0.05 s apart and slide for 0.15 s, so several move at once and the
            // third has about 0.1 s to go when the loop ends.
            step(framesFor(0.05f));
        }
        EXPECT_NE(items.back()->getPosition(), c.lastSlot) << "still sliding";
        step(framesFor(0.15f));
        EXPECT_EQ(items[0]->getPosition(), Vec2());
        EXPECT_EQ(items.back()->getPosition(), c.lastSlot);
        list->removeFromParent();
    }
}

TEST_F(ScrollHolderTest, AListThatLeftTheStageTakesNoTouch) {
    ScrollHolder* list = addList(false, 100, 0, 150);
    addRows(list, 12);
    // Without this reference the list could be destroyed when it leaves the scene, before it is
    // added again.
    engine::RefPtr<ScrollHolder> keep(list);
    list->removeFromParent();
    scene->addChild(list);
    Vec2 finger = at(list, 0.f, 0.f);
    down(finger);
    move(finger + Vec2(0.f, 50.f));
    up(finger + Vec2(0.f, 50.f));
    // Twelve rows leave plenty to scroll, so a drag of 50 px would show if the list still took
    // touches. Adding it to the scene again does not make it listen.
    EXPECT_EQ(offset(list), 0.f);
    EXPECT_FALSE(list->isListening());
}

// The list holds its managed buttons: a row its page removes leaves a live
// button behind, which locking and dragging then reach without effect.
// (Under AddressSanitizer a freed button here is a use after free.)
TEST_F(ScrollHolderTest, AButtonItsPageRemovedIsStillSafeToReach) {
    ScrollHolder* list = addList(false, 100, 0, 150);
    ClickButton* a = addButtonRow(list, "A");
    addRows(list, 12);
    // This takes out A's row and with it the parent's hold on the button. From here the list's own
    // reference is what keeps A alive.
    a->getParent()->removeFromParent();
    step(1);  // the release pool has drained

    // Locking goes through the managed buttons, and so does the drag below once it passes 24 px,
    // so both reach the button that has left the scene.
    list->lockControl();
    list->unlockControl();
    Vec2 finger = at(list, 100.f, 0.f);
    down(finger);
    move(finger + Vec2(0.f, 30.f));
    up(finger + Vec2(0.f, 30.f));
    EXPECT_TRUE(events.empty());
    // The list does not notice that the row has gone; the button stays managed until the content
    // is cleared or replaced.
    EXPECT_EQ(list->getManagedButtonCount(), 1u);
}

TEST_F(ScrollHolderTest, ClearingAndReplacingTheContentGiveTheButtonsBack) {
    ScrollHolder* list = addList(false, 100, 0, 150);
    ClickButton* a = addButtonRow(list, "A");
    engine::RefPtr<ClickButton> mine(a);
    // A fresh object still counts the release pool's reference, so the counts below are exact only
    // after a frame has drained it.
    step(1);  // the release pool lets go of what was made
    EXPECT_EQ(a->getReferenceCount(), 3u) << "the row, the list and this test";
    list->clearAllObjects();
    // Clearing has to drop both the row and the list's own reference, which leaves the test's.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_EQ(list->getItemCount(), 0);

    ClickButton* b = addButtonRow(list, "B");
    engine::RefPtr<ClickButton> mineToo(b);
    step(1);
    engine::Node* content = engine::Node::create();
    // Replacing the content lets go of the old node with its rows and of the managed buttons, then
    // puts the new node at the rest position.
    list->resetScrollNode(content);
    EXPECT_EQ(list->getContentNode(), content);
    EXPECT_EQ(content->getParent(), list);
    EXPECT_EQ(content->getPosition(), list->getRestPosition());
    EXPECT_EQ(b->getReferenceCount(), 1u);
    EXPECT_EQ(list->getManagedButtonCount(), 0u);
}

TEST_F(ScrollHolderTest, AManagedButtonOutsideTheListOutlivesIt) {
    ScrollHolder* list = addList(false, 100, 0, 150);
    ClickButton* b = ClickButton::create("n.png", "p.png", "l.png");
    b->setPosition(100.f, 100.f);
    b->setReleasedCallBack([this] { events.push_back("released"); });
    // The button hangs in the scene and not in a row, so it stays on stage when the list is
    // destroyed.
    scene->addChild(b);
    list->manageButton(b);
    list->removeFromParent();
    step(1);  // the list is gone
    // The list must leave the button usable when it goes: still alive, not locked, and with its
    // callback in place.
    tap(at(b, 50.f, 25.f));
    EXPECT_EQ(events, (Events{"released"}));
}

TEST_F(ScrollHolderTest, BadInputsAreRefusedWithALogLine) {
    ScrollHolder* list = addList(false, 100, 0, 150);
    addRows(list, 2);
    engine::Node* content = list->getContentNode();
    engine::Node* owned = engine::Node::create();
    // Having a parent already is what makes this node unfit as new content.
    scene->addChild(owned);
    holdline_test::LogCapture log;
    list->addObject(nullptr);
    list->addObjectWithMotion(nullptr, 0.1f, Vec2());
    list->manageButton(nullptr);
    list->resetScrollNode(nullptr);
    list->resetScrollNode(owned);
    // One line for each of the five calls above, and none of them may change the items, the
    // content or the buttons.
    EXPECT_EQ(log.problems("ui"), 5u);
    EXPECT_EQ(list->getItemCount(), 2);
    EXPECT_EQ(list->getContentNode(), content);
    EXPECT_EQ(list->getManagedButtonCount(), 0u);

    log.clear();
    engine::Node* item = engine::Node::create();
    // A negative time is reported but the item is not refused. It becomes the third row at once,
    // on the slot at 2 x 100 = 200 px down.
    list->addObjectWithMotion(item, -1.f, Vec2(640.f, 0.f));
    EXPECT_EQ(log.problems("ui"), 1u);
    EXPECT_EQ(item->getPosition(), Vec2(0.f, -200.f)) << "placed on its slot at once";
}

}  // namespace
