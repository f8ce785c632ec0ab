// The scrolling grid with the character selector's values (view 448 x 211,
// first cell at (58, 167), pitch (112, -80), 4 columns, vertical), driven
// by touches in stepped time: cell places and scroll range, the hard stop
// at the ends, release speeds, coasting into an end, the speed sample of
// short frames, clearing, swallowing and the bad column counts.

#include <gtest/gtest.h>

#include <vector>

#include "engine/Node.h"
#include "support/LogCapture.h"
#include "ui/ToolkitFixture.h"
#include "ui/UiScrollMatrix.h"

using engine::Size;
using engine::Vec2;

namespace {

// Drives a grid of empty nodes with touches and frames of chosen length, and reads the result from
// the content node's position, the speed and the coasting flag. Inserting cells fixes their places
// and the scroll range; a drag then moves the content within 0 and that range and samples a speed,
// which the release uses to decide on coasting. Positions and speeds are compared exactly in many
// places, so the step sizes and frame times are part of each test. Grids made in a loop are
// removed at the end of each pass, because they share one place in the scene.
class GridTest : public holdline_test::ToolkitFixture {
protected:
    // Nine cells in 4 columns make three lines and a range of 37 px, the set-up most tests below
    // rely on. Zero cells give an empty grid.
    UiScrollMatrix* addGrid(int cells, ScrollType type = ScrollVertical) {
        UiScrollMatrix* grid = UiScrollMatrix::create(Size(448.f, 211.f), Vec2(58.f, 167.f), Vec2(112.f, -80.f), 4,
                                                      type);
        EXPECT_NE(grid, nullptr);
        grid->setPosition(33.f, 182.f);
        scene->addChild(grid);
        for (int i = 0; i < cells; ++i) grid->insertUnits(engine::Node::create());
        return grid;
    }
    static Vec2 at(const engine::Node* node, float x, float y) { return node->convertToWorldSpace(Vec2(x, y)); }
    // These Vec2 forms hide the fixture's two-number forms of the same names, hence the qualified
    // calls.
    static void down(Vec2 p) { ToolkitFixture::down(p.x, p.y); }
    static void up(Vec2 p) { ToolkitFixture::up(p.x, p.y); }
    // Moves from `from` by `perStep` each frame (frame time dt); returns the
    // last point.
    static Vec2 drag(Vec2 from, Vec2 perStep, int steps, float dt = 1.f / 60.f) {
        Vec2 p = from;
        for (int i = 0; i < steps; ++i) {
            p = p + perStep;
            touch(Phase::Moved, p.x, p.y);
            step(1, dt);
        }
        return p;
    }
    static float contentY(const UiScrollMatrix* grid) { return grid->getContentNode()->getPositionY(); }
};

TEST_F(GridTest, CellsGoLineByLineAndTheLastLineSetsTheRange) {
    struct Case {
        const char* what;
        Size view;
        Vec2 origin, step;
        int columns;
        ScrollType type;
        int cells;
        Vec2 farEdge;
        std::vector<Vec2> places;
        float range;
    };
    // The far edge mirrors the first cell: 211 - 167 = 44 vertically, 300 - 50 = 250 horizontally.
    // The range is how far the last line lies beyond it: 44 - 7 = 37 for nine cells, 350 - 250 =
    // 100 for seven in columns of 2. Eight cells end at y 87, inside the edge, so their range is
    // 0.
    const Case cases[] = {
        {"the character selector's weapon boxes", Size(448.f, 211.f), Vec2(58.f, 167.f), Vec2(112.f, -80.f), 4,
         ScrollVertical, 9, Vec2(58.f, 44.f),
         {{58.f, 167.f}, {170.f, 167.f}, {282.f, 167.f}, {394.f, 167.f}, {58.f, 87.f}, {170.f, 87.f},
          {282.f, 87.f}, {394.f, 87.f}, {58.f, 7.f}},
         37.f},
        {"two lines stay inside the far edge", Size(448.f, 211.f), Vec2(58.f, 167.f), Vec2(112.f, -80.f), 4,
         ScrollVertical, 8, Vec2(58.f, 44.f), {}, 0.f},
        {"horizontal, columns of 2", Size(300.f, 100.f), Vec2(50.f, 70.f), Vec2(100.f, -40.f), 2, ScrollHorizontal,
         7, Vec2(250.f, 70.f),
         {{50.f, 70.f}, {50.f, 30.f}, {150.f, 70.f}, {150.f, 30.f}, {250.f, 70.f}, {250.f, 30.f}, {350.f, 70.f}},
         100.f},
        {"another scroll type places nothing", Size(300.f, 100.f), Vec2(50.f, 70.f), Vec2(100.f, -40.f), 2,
         ScrollType(2), 7, Vec2(250.f, 70.f), std::vector<Vec2>(7, Vec2()), 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScrollMatrix* grid = UiScrollMatrix::create(c.view, c.origin, c.step, c.columns, c.type);
        ASSERT_NE(grid, nullptr);
        scene->addChild(grid);
        EXPECT_EQ(grid->getFarEdge(), c.farEdge);
        for (int i = 0; i < c.cells; ++i) grid->insertUnits(engine::Node::create());
        EXPECT_EQ(grid->getScrollRange(), c.range);
        const auto& cells = grid->getContentNode()->getChildren();
        ASSERT_EQ(cells.size(), size_t(c.cells));
        // Cases with no listed places check just the range.
        for (size_t i = 0; i < c.places.size(); ++i) EXPECT_EQ(cells[i]->getPosition(), c.places[i]) << i;
        grid->removeFromParent();
    }
}

TEST_F(GridTest, TheContentFollowsTheFingerWithAHardStopAtBothEnds) {
    struct Case {
        const char* what;
        float perStep;
        int steps;
        float endsAt;
    };
    // Six moves of 10 px would reach 60, but the content stops at the range of 37. Pulling down
    // from 0 has nowhere to go.
    const Case cases[] = {
        {"down at 0 stays at 0", -10.f, 3, 0.f},
        {"up within the range", 10.f, 2, 20.f},
        {"up past the range stops at it", 10.f, 6, 37.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScrollMatrix* grid = addGrid(9);
        Vec2 from = at(grid, 200.f, 100.f);
        down(from);
        Vec2 last = drag(from, Vec2(0.f, c.perStep), c.steps);
        EXPECT_EQ(contentY(grid), c.endsAt);
        if (c.endsAt == 0.f) {
            // A stopped drag measures no speed, so the release does not coast.
            up(last);
            EXPECT_FALSE(grid->isCoasting());
        }
        grid->removeFromParent();
    }
}

// Coasting keeps going while |speed| > 20 px/s, moving speed x dt and then
// keeping 94 % of the speed. At 64 frames per second the positions and
// speeds below are exact in float.
TEST_F(GridTest, ReleaseSpeedsAroundTwentyPxPerSecond) {
    const float dt = 1.f / 64.f;
    struct Case {
        float speed;
        float movedAtRelease;
        float speedAfter;
    };
    // The test is strictly "greater than 20". At 21 the release frame moves 21/64 px and leaves
    // 19.74 px/s, so the next frame stops. At exactly 20 the release neither moves the content nor
    // reduces the speed.
    const Case cases[] = {
        {21.f, 21.f / 64.f, 21.f * 0.94f},
        {20.f, 0.f, 20.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        UiScrollMatrix* grid = addGrid(9);
        Vec2 from = at(grid, 200.f, 100.f);
        // Sent by hand like the drag, so that every frame of the gesture lasts 1/64 s.
        touch(Phase::Began, from.x, from.y);
        step(1, dt);
        Vec2 last = drag(from, Vec2(0.f, c.speed / 64.f), 3, dt);
        EXPECT_EQ(grid->getSpeed().y, c.speed);
        float before = contentY(grid);
        touch(Phase::Ended, last.x, last.y);
        step(1, dt);
        EXPECT_EQ(contentY(grid) - before, c.movedAtRelease);
        EXPECT_FLOAT_EQ(grid->getSpeed().y, c.speedAfter);
        step(1, dt);
        EXPECT_FALSE(grid->isCoasting());
        // The position is unchanged after the second frame, so one coasting frame was all that the
        // release gave.
        EXPECT_EQ(contentY(grid) - before, c.movedAtRelease);
        grid->removeFromParent();
    }
}

TEST_F(GridTest, CoastingThatReachesAnEndStopsThereInTheSameFrame) {
    UiScrollMatrix* grid = addGrid(9);
    Vec2 from = at(grid, 200.f, 100.f);
    down(from);
    // 6 px in a sixtieth of a second is 360 px/s; five moves leave 7 px to the end at 37.
    Vec2 last = drag(from, Vec2(0.f, 6.f), 5);  // 360 px/s, to y 30
    ASSERT_EQ(contentY(grid), 30.f);
    up(last);  // the first coasting frame: 6 px, to 36
    EXPECT_TRUE(grid->isCoasting());
    // The speed is now 360 x 0.94 = 338.4 px/s, or 5.64 px per frame. From 36 that would lead to
    // 41.64, so the position is cut to 37 and coasting ends without waiting for another frame.
    step(1);  // 5.64 px would pass 37
    EXPECT_EQ(contentY(grid), 37.f);
    EXPECT_FALSE(grid->isCoasting());
}

TEST_F(GridTest, AShortFrameIsSampledAsASixtiethOfASecond) {
    UiScrollMatrix* grid = addGrid(9);
    Vec2 from = at(grid, 200.f, 100.f);
    down(from);
    // 1 px in 0.01 s would be 100 px/s; divided by 0.016667 s instead it gives about 60, so a
    // short frame cannot inflate the release speed.
    drag(from, Vec2(0.f, 1.f), 1, 0.01f);
    EXPECT_NEAR(grid->getSpeed().y, 1.f / 0.016667f, 1e-3f);
    // 0.02 s is longer than the minimum and is used as it is: 1 / 0.02 = 50 px/s.
    drag(from + Vec2(0.f, 1.f), Vec2(0.f, 1.f), 1, 0.02f);
    EXPECT_NEAR(grid->getSpeed().y, 50.f, 1e-3f) << "longer frames keep their time";
}

TEST_F(GridTest, ClearingAScrolledGridPutsItBackAtTheStart) {
    UiScrollMatrix* grid = addGrid(9);
    Vec2 from = at(grid, 200.f, 100.f);
    down(from);
    // The release at 300 px/s leaves the grid coasting, so clearing has a running motion to end as
    // well as an offset to undo.
    up(drag(from, Vec2(0.f, 5.f), 4));
    ASSERT_TRUE(grid->isCoasting());
    grid->clearUnits();
    EXPECT_EQ(grid->getContentNode()->getPosition(), Vec2());
    EXPECT_EQ(grid->getScrollRange(), 0.f);
    EXPECT_EQ(grid->getContentNode()->getChildrenCount(), 0u);
    EXPECT_FALSE(grid->isCoasting());
    // Further frames show that no leftover speed moves the emptied content.
    step(5);
    EXPECT_EQ(grid->getContentNode()->getPosition(), Vec2());
    // Counting restarts too: the new cell takes the first place, not the tenth.
    grid->insertUnits(engine::Node::create());
    EXPECT_EQ(grid->getContentNode()->getChildren()[0]->getPosition(), Vec2(58.f, 167.f)) << "cell 0 again";
}

TEST_F(GridTest, TheGridSwallowsTheTouchesItTakes) {
    struct Case {
        Vec2 point;  // in the grid's space
        int reachesFloor;
    };
    // The view's corners belong to the grid, from (0, 0) to (448, 211). Half a pixel outside, the
    // tap goes through to the floor beneath.
    const Case cases[] = {
        {Vec2(0.f, 0.f), 0},
        {Vec2(448.f, 211.f), 0},
        {Vec2(448.5f, 100.f), 1},
        {Vec2(100.f, -0.5f), 1},
    };
    addFloor();
    UiScrollMatrix* grid = addGrid(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        // The same grid serves all cases, so the count is reset for each tap.
        floorTouches = 0;
        Vec2 p = at(grid, c.point.x, c.point.y);
        ToolkitFixture::tap(p.x, p.y);
        EXPECT_EQ(floorTouches, c.reachesFloor);
    }
}

TEST_F(GridTest, AGridThatLeftTheStageTakesNoTouch) {
    UiScrollMatrix* grid = addGrid(9);
    // Holds the grid while it has no parent; without this reference its removal could destroy it
    // before it is added again.
    engine::RefPtr<UiScrollMatrix> keep(grid);
    grid->removeFromParent();
    // Adding the grid back does not make it listen again, so the drag below leaves the content at
    // 0.
    scene->addChild(grid);
    Vec2 from = at(grid, 200.f, 100.f);
    down(from);
    up(drag(from, Vec2(0.f, 10.f), 2));
    EXPECT_EQ(contentY(grid), 0.f);
    EXPECT_FALSE(grid->isListening());
}

TEST_F(GridTest, FewerThanOneColumnIsRefusedWithALogLine) {
    // Zero and a negative count are both refused, with one line and no grid for each.
    for (int columns : {0, -4}) {
        SCOPED_TRACE(columns);
        holdline_test::LogCapture log;
        EXPECT_EQ(UiScrollMatrix::create(Size(448.f, 211.f), Vec2(58.f, 167.f), Vec2(112.f, -80.f), columns,
                                         ScrollVertical),
                  nullptr);
        EXPECT_EQ(log.problems("ui"), 1u);
    }
    holdline_test::LogCapture log;
    UiScrollMatrix* grid = addGrid(0);
    // Null is refused with a line and leaves the content without children.
    grid->insertUnits(nullptr);
    EXPECT_EQ(log.problems("ui"), 1u);
    EXPECT_EQ(grid->getContentNode()->getChildrenCount(), 0u);
}

}  // namespace
