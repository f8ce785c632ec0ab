/*
 * Feeds the Scheduler frame times by hand and checks which callbacks run, in which frame and in
 * what order. Callbacks write the frame number or a letter to a local log, which is compared with
 * a sequence worked out beforehand. Further cases follow the reference counts of member targets
 * and nodes, some of them with a scene running. The churn test replays one seeded stream of
 * operations on the scheduler and on a plain model and compares their logs frame by frame.
 * Callbacks capture locals by reference, so a scheduler must not be updated once those locals are
 * gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// At this rate 0.1 s is 6 frames, 0.5 s is 30 and 1 s is 60; the expected frame numbers below are
// built from these.
constexpr float kFrame = 1.f / 60.f;

// A fresh scheduler of its own for the pure timing cases.
class SchedulerTest : public ::testing::Test {
protected:
    // The counter goes up before the update, so a callback reading it sees the number of the frame
    // it runs in, counted from 1.
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            ++frame;
            scheduler.update(dt);
        }
    }
    Scheduler scheduler;
    int frame = 0;
    int target = 0;  // an address to key timers by
};

struct TimerCase {
    const char* name;
    float interval;
    // Counts the calls after the first, so 0 means a single call and 2 means three.
    unsigned repeat;
    // When above zero it takes the place of the first interval instead of adding to it: delay 1
    // with interval 0.5 gives calls at 1 s and 1.5 s, frames 60 and 90.
    float delay;
    float dt;
    int framesToRun;
    std::vector<int> calls;  // the frame of each call
};

TEST_F(SchedulerTest, TimersFireOnTheirFrames) {
    // In the long-frame case 0.25 s has passed after frame 1, which covers the calls due at 0.1
    // and 0.2. After frame 2 the total is 0.5 s, which adds those due at 0.3, 0.4 and 0.5, hence
    // two 1s and three 2s. With interval 0 there is no such catching up: one call per frame, so a
    // 0.05 s delay (3 frames) and repeat 2 give frames 3, 4 and 5.
    const std::vector<TimerCase> cases = {
        {"1 s at 60 fps", 1.f, kRepeatForever, 0.f, 1.f / 60.f, 200, {60, 120, 180}},
        {"1 s at 50 fps", 1.f, kRepeatForever, 0.f, 1.f / 50.f, 160, {50, 100, 150}},
        {"0.1 s at 60 fps", 0.1f, kRepeatForever, 0.f, 1.f / 60.f, 20, {6, 12, 18}},
        {"once, no delay: next frame", 0.f, 0, 0.f, 1.f / 60.f, 10, {1}},
        {"once after 0.5 s", 0.f, 0, 0.5f, 1.f / 60.f, 60, {30}},
        {"repeat 2: three calls", 0.25f, 2, 0.f, 1.f / 60.f, 100, {15, 30, 45}},
        {"delay, then interval", 0.5f, 1, 1.f, 1.f / 60.f, 200, {60, 90}},
        {"interval 0: every frame", 0.f, kRepeatForever, 0.f, 1.f / 60.f, 4, {1, 2, 3, 4}},
        {"interval 0 after a delay", 0.f, 2, 0.05f, 1.f / 60.f, 8, {3, 4, 5}},
        {"a long frame covers several intervals", 0.1f, kRepeatForever, 0.f, 0.25f, 2, {1, 1, 2, 2, 2}},
    };
    for (const TimerCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> calls;
        frame = 0;
        scheduler.schedule([&](float) { calls.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false,
                           "timer");
        frames(c.framesToRun, c.dt);
        EXPECT_EQ(calls, c.calls);
        // The callback refers to this pass's calls vector, so the timer has to go before the
        // vector does.
        scheduler.unscheduleAll();
    }
}

TEST_F(SchedulerTest, IntervalTimersDoNotDriftOverLongRuns) {
    for (float dt : {1.f / 60.f, 1.f / 50.f, 1.f / 30.f}) {
        SCOPED_TRACE(dt);
        // Rounded, because 1 / dt in float may land just below the whole number and a plain cast
        // would then lose a frame per second.
        const int perSecond = static_cast<int>(std::lround(1.f / dt));
        std::vector<int> late;
        frame = 0;
        int calls = 0;
        // This overload takes no repeat count or delay and keeps repeating.
        scheduler.schedule(
            [&](float) {
                ++calls;
                // Call n belongs on frame n * perSecond, for example call 3 on frame 180 at 60
                // fps. Comparing each call, not just the total, catches a timer that slips by a
                // frame and recovers later.
                if (frame != calls * perSecond) late.push_back(frame);
            },
            &target, 1.f, false, "second");
        frames(perSecond * 1800, dt);  // half an hour
        EXPECT_EQ(calls, 1800);
        // The message is evaluated only on failure, so front() is not called on an empty vector.
        EXPECT_TRUE(late.empty()) << "first off at frame " << late.front();
        scheduler.unscheduleAll();
    }
}

TEST_F(SchedulerTest, CallbacksAreGivenTheTimeTheyStandFor) {
    std::vector<float> got;
    // The first call stands for the 1 s delay and the second for the 0.5 s interval; neither is
    // handed the 1/60 s of the frame that triggered it.
    scheduler.schedule([&](float dt) { got.push_back(dt); }, &target, 0.5f, 1, 1.f, false, "t");
    frames(120);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_FLOAT_EQ(got[0], 1.f);
    EXPECT_FLOAT_EQ(got[1], 0.5f);
}

TEST_F(SchedulerTest, TimeScaleSpeedsUpTimers) {
    int calls = 0;
    scheduler.setTimeScale(2.f);
    scheduler.schedule([&](float) { ++calls; }, &target, 1.f, false, "t");
    // 30 frames are 0.5 s of real time, which a scale of 2 turns into the full 1 s interval.
    frames(30);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrivalAndBeforeTimers) {
    std::string order;
    int a = 0, b = 0, c = 0, d = 0;
    // Registered first and still expected last: timers come after the updates whatever the order
    // of registration. The updates sit on four targets because a target has one update at a time,
    // and a second would replace the first.
    scheduler.schedule([&](float) { order += 'T'; }, &a, 0.f, false, "timer");
    scheduler.scheduleUpdate([&](float) { order += '5'; }, &a, 5, false);
    scheduler.scheduleUpdate([&](float) { order += 'x'; }, &b, 0, false);
    scheduler.scheduleUpdate([&](float) { order += '-'; }, &c, -1, false);
    scheduler.scheduleUpdate([&](float) { order += 'y'; }, &d, 0, false);
    frames(1);
    // Priority -1 leads, the two updates of priority 0 keep their order of arrival (b before d),
    // then comes 5 and finally the timer.
    EXPECT_EQ(order, "-xy5T");
}

TEST_F(SchedulerTest, PauseFreezesTimeAndResumeContinues) {
    std::vector<int> calls;
    int updates = 0;
    scheduler.schedule([&](float) { calls.push_back(frame); }, &target, 1.f, false, "t");
    scheduler.scheduleUpdate([&](float) { ++updates; }, &target, 0, false);
    frames(30);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    frames(100);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(updates, 30);
    scheduler.resumeTarget(&target);
    frames(40);
    // The timer had 30 of its 60 frames behind it when paused. The 100 paused frames do not count,
    // so the other 30 end at frame 30 + 100 + 30 = 160.
    EXPECT_EQ(calls, std::vector<int>{160});
    // 30 updates before the pause and 40 after it.
    EXPECT_EQ(updates, 70);
}

TEST_F(SchedulerTest, ScheduledAsPausedWaitsForResume) {
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, 0.f, true, "t");
    frames(5);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&target);
    frames(5);
    // The five frames spent paused are not made up for after the resume.
    EXPECT_EQ(calls, 5);
}

TEST_F(SchedulerTest, ReschedulingAPendingOnceCallPostponesIt) {
    std::vector<int> calls;
    auto once = [&](float) { calls.push_back(frame); };
    scheduler.schedule(once, &target, 0.f, 0, 0.5f, false, "once");
    frames(20);
    // Same key and target, so this replaces the pending timer and its delay starts again: the call
    // moves from frame 30 to 20 + 30 = 50. Two entries would have logged both frames.
    scheduler.schedule(once, &target, 0.f, 0, 0.5f, false, "once");
    frames(100);
    EXPECT_EQ(calls, std::vector<int>{50});
    // A timer that has used up its calls is removed without an unschedule.
    EXPECT_FALSE(scheduler.isScheduled("once", &target));
}

TEST_F(SchedulerTest, SameKeyOnAnotherTargetIsAnotherTimer) {
    int other = 0, calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, 0.f, false, "k");
    scheduler.schedule([&](float) { ++calls; }, &other, 0.f, false, "k");
    frames(1);
    EXPECT_EQ(calls, 2);
    // Removal needs both parts of the identity, key and target; the timer under the same key on
    // the other target stays.
    scheduler.unschedule("k", &other);
    EXPECT_TRUE(scheduler.isScheduled("k", &target));
    EXPECT_FALSE(scheduler.isScheduled("k", &other));
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    int a = 0, b = 0;
    int selfCalls = 0, laterCalls = 0, updateCalls = 0;
    // Priority 0 runs before b's priority 1, so b's update is removed in the very frame that was
    // about to call it.
    scheduler.scheduleUpdate([&](float) { scheduler.unscheduleUpdate(&b); }, &a, 0, false);
    scheduler.scheduleUpdate([&](float) { ++updateCalls; }, &b, 1, false);
    scheduler.schedule(
        [&](float) {
            ++selfCalls;
            // The callback goes on using its captures after this line, so the scheduler has to
            // keep the callable until it returns, even though its entry is already unscheduled.
            scheduler.unschedule("self", &target);
            scheduler.unschedule("later", &target);
        },
        &target, 0.f, false, "self");
    scheduler.schedule([&](float) { ++laterCalls; }, &target, 0.f, false, "later");
    frames(3);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(laterCalls, 0);
    EXPECT_EQ(updateCalls, 0);
}

TEST_F(SchedulerTest, UnscheduleAllInsideACallbackStopsTheRestOfTheFrame) {
    int calls = 0;
    // Clears the scheduler from inside the loop that is walking its entries; "second" was due in
    // this same frame and must not be reached.
    scheduler.schedule([&](float) { scheduler.unscheduleAll(); }, &target, 0.f, false, "first");
    scheduler.schedule([&](float) { ++calls; }, &target, 0.f, false, "second");
    frames(2);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, ScheduledDuringUpdateStartsNextFrame) {
    std::vector<int> calls;
    // "maker" fires once, in frame 1. The timer it adds has interval 0 but sits out the frame that
    // created it, so its calls start at 2.
    scheduler.schedule(
        [&](float) { scheduler.schedule([&](float) { calls.push_back(frame); }, &target, 0.f, false, "new"); },
        &target, 0.f, 0, 0.f, false, "maker");
    frames(3);
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

TEST_F(SchedulerTest, ACallbackMayRescheduleItself) {
    std::vector<int> calls;
    // The lambda schedules itself through this variable, which it holds by reference, so the
    // variable must outlive the frames run below.
    std::function<void(float)> tick = [&](float) {
        calls.push_back(frame);
        // The new entry has the key of the one-shot entry now running. When the call returns,
        // retiring the finished entry must not take its successor with it; each 0.1 s delay then
        // adds 6 frames.
        scheduler.schedule(tick, &target, 0.f, 0, 0.1f, false, "tick");
    };
    scheduler.schedule(tick, &target, 0.f, 0, 0.1f, false, "tick");
    frames(20);
    EXPECT_EQ(calls, (std::vector<int>{6, 12, 18}));
}

// --- member timers -------------------------------------------------------------

class Counter : public Ref {
public:
    // The flag belongs to the test and must outlive the object, since the destructor writes to it.
    explicit Counter(bool* destroyed) : _destroyed(destroyed) {}
    void tick(float) { ++ticks; }
    void tickAndLeave(float) {
        // Drops the scheduler's claim on this object in the middle of a call into it. If that
        // reference were released here, the next statement would write to freed memory.
        scheduler->unschedule(schedule_selector(Counter::tickAndLeave), this);
        ++ticks;  // still alive: the scheduler lets go after the frame
    }
    int ticks = 0;
    Scheduler* scheduler = nullptr;

protected:
    // Protected, so the tests cannot delete a Counter directly and have to go through release().
    ~Counter() override { *_destroyed = true; }
    bool* _destroyed;
};

TEST_F(SchedulerTest, MemberTimersHoldTheirTargetWhileScheduled) {
    bool destroyed = false;
    auto* counter = new Counter(&destroyed);
    scheduler.schedule(schedule_selector(Counter::tick), counter, 0.f, kRepeatForever, 0.f, false);
    // One reference from new and one taken by the scheduler.
    EXPECT_EQ(counter->getReferenceCount(), 2u);
    EXPECT_TRUE(scheduler.isScheduled(schedule_selector(Counter::tick), counter));
    // Gives up the test's own reference. From here the scheduler's is the last, and the pointer
    // may be used only while the timer is scheduled.
    counter->release();
    frames(3);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(counter->ticks, 3);
    // No frame is running, so the reference goes at once and the object is destroyed inside this
    // call.
    scheduler.unschedule(schedule_selector(Counter::tick), counter);
    EXPECT_TRUE(destroyed);
}

TEST_F(SchedulerTest, AMemberTimerHoldingTheLastReferenceMayUnscheduleItself) {
    bool destroyed = false;
    auto* counter = new Counter(&destroyed);
    counter->scheduler = &scheduler;
    scheduler.schedule(schedule_selector(Counter::tickAndLeave), counter, 0.f, kRepeatForever, 0.f, false);
    counter->release();
    frames(1);
    // Within the frame the object outlived its own unschedule call; by the time update returns it
    // must be gone.
    EXPECT_TRUE(destroyed);
    // A leftover entry would call into the destroyed object in these frames.
    frames(2);
}

TEST_F(SchedulerTest, UnscheduleAllReleasesMemberTargets) {
    bool destroyed = false;
    auto* counter = new Counter(&destroyed);
    scheduler.schedule(schedule_selector(Counter::tick), counter, 1.f, kRepeatForever, 0.f, false);
    counter->release();
    // No frame has run, so the 1 s timer never fired; clearing alone has to give back the
    // reference.
    scheduler.unscheduleAll();
    EXPECT_TRUE(destroyed);
}

// --- with nodes on stage ----------------------------------------------------------

class SchedulerNodeTest : public holdline_test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A pass of zero length, so the scene can be required to be running before a test begins
        // without any time having gone by for its timers.
        Director::getInstance()->mainLoop(0.f);
        ASSERT_TRUE(scene->isRunning());
    }
    Scene* scene = nullptr;
};

TEST_F(SchedulerNodeTest, ANodeMayRemoveItselfFromItsOwnTimer) {
    Node* node = Node::create();
    scene->addChild(node);
    int other = 0, sibling = 0;
    // 0.1 s is due on the 6th frame. This timer was scheduled before "after", so it runs first in
    // that frame and the cleanup removes "after" before its 6th call, leaving 5. The sibling node
    // is untouched by this and gets all 10.
    node->scheduleOnce([node](float) { node->removeFromParentAndCleanup(true); }, 0.1f, "leave");
    node->schedule([&](float) { ++other; }, "after");
    Node* next = Node::create();
    scene->addChild(next);
    next->schedule([&](float) { ++sibling; }, "tick");
    step(10);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(other, 5);  // it ran until the frame its node left
    EXPECT_EQ(sibling, 10);
}

// A node's own per-frame update holds it only while the call runs: a node
// dropped without unscheduling goes at once, and the frames after it do
// not call into it (AddressSanitizer sees a freed node being called).
TEST_F(SchedulerNodeTest, ANodesOwnUpdateDoesNotKeepItAlive) {
    struct Counting : Node {
        // Results are kept outside the node, so the test can read them after the node has been
        // freed.
        int* calls = nullptr;
        // Stays null for the sibling, whose destructor then writes nothing; for the other node it
        // is set just before the node is dropped.
        bool* gone = nullptr;
        void update(float) override { ++*calls; }
        ~Counting() override {
            if (gone) *gone = true;
        }
    };
    bool gone = false;
    int calls = 0, siblingCalls = 0;
    // The test owns the reference from new and keeps it until the last release below; addChild
    // gives the scene one of its own.
    auto* node = new Counting;
    node->calls = &calls;
    scene->addChild(node);
    node->scheduleUpdate();
    auto* sibling = new Counting;
    sibling->calls = &siblingCalls;
    scene->addChild(sibling);
    sibling->scheduleUpdate();
    sibling->release();  // the scene holds it
    step(2);
    EXPECT_EQ(calls, 2);
    node->gone = &gone;
    // Without cleanup the update stays registered, and the scene's reference goes. That leaves the
    // scheduler with an entry for a node that is about to be freed.
    node->removeFromParentAndCleanup(false);  // keeps its update, off stage
    node->release();                          // the last reference
    EXPECT_TRUE(gone) << "the scheduler kept the node alive";
    step(2);
    // Two more frames passed without a call to the freed node, while the sibling's count went from
    // 2 to 4, so the frames did run.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(siblingCalls, 4);
}

TEST_F(SchedulerNodeTest, NodeTimersWaitOffStageAndStopWithCleanup) {
    // Holds the node through the removals below, where the scene gives up its reference.
    RefPtr<Node> node(Node::create());
    int calls = 0;
    node->schedule([&](float) { ++calls; }, "tick");
    step(3);
    EXPECT_EQ(calls, 0);
    scene->addChild(node.get());
    step(3);
    EXPECT_EQ(calls, 3);
    // Leaving without cleanup only suspends the timer: the next three frames add nothing, and
    // adding the node again brings the count from 3 to 6.
    node->removeFromParentAndCleanup(false);
    step(3);
    EXPECT_EQ(calls, 3);
    scene->addChild(node.get());
    step(3);
    EXPECT_EQ(calls, 6);
    // Cleanup discards the timer, so putting the node back on stage does not revive it.
    node->removeFromParentAndCleanup(true);
    scene->addChild(node.get());
    step(3);
    EXPECT_EQ(calls, 6);
}

}  // namespace

namespace {

// A callback that clears its own target and schedules it anew: the old
// entries stop at once and the new one follows its own pause state.
TEST_F(SchedulerTest, ATargetClearedAndRefilledByItsOwnCallbackStartsOver) {
    // In frame 1 the update runs before any timer and reaches 1. "clear" then removes it along
    // with "later", which has not had its turn and stays at 0.
    int oldTimer = 0, oldUpdate = 0, fresh = 0;
    scheduler.scheduleUpdate([&](float) { ++oldUpdate; }, &target, 10, false);
    scheduler.schedule(
        [&](float) {
            // Must come before the new schedule call. Clearing also forgets the target's pause
            // state, and only for a target with nothing scheduled does the paused argument count.
            scheduler.unscheduleAllForTarget(&target);
            scheduler.schedule([&](float) { ++fresh; }, &target, 0.f, /*paused=*/true, "fresh");
        },
        &target, 0.f, 0, 0.f, false, "clear");
    scheduler.schedule([&](float) { ++oldTimer; }, &target, 0.f, false, "later");
    frames(3);
    EXPECT_EQ(oldUpdate, 1);
    EXPECT_EQ(oldTimer, 0);
    EXPECT_EQ(fresh, 0);
    // "clear" was removed from inside its own call, so finishing that call must not disturb
    // "fresh" or the pause state that came with it.
    EXPECT_FALSE(scheduler.isScheduled("clear", &target));
    EXPECT_TRUE(scheduler.isScheduled("fresh", &target));
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    scheduler.resumeTarget(&target);
    frames(2);
    EXPECT_EQ(fresh, 2);
    scheduler.unscheduleAllForTarget(&target);
    EXPECT_FALSE(scheduler.isScheduled("fresh", &target));
    EXPECT_FALSE(scheduler.isTargetPaused(&target));
}

}  // namespace

namespace {

// --- the rules under churn -----------------------------------------------------
//
// A seeded run of schedules, replacements, removals, pauses and resumes,
// made between frames and from inside the callbacks, against a plain model
// of the rules in engine/Scheduler.h: each frame must call the same
// callbacks in the same order, and the queries must agree after it. Some
// pauses between frames make hundreds of calls, so retired entries pile up
// between two updates.

class ChurnModel {
public:
    // Dead entries are only marked, never erased, so an index taken at the start of a frame stays
    // valid while callbacks remove and add entries.
    struct Entry {
        int id;
        int target;
        int priority;  // updates
        std::string key;  // timers
        bool once = false;
        uint64_t seq = 0;
        bool live = true;
    };

    // Replaces the old update without dropping the target's state in between, so a paused target
    // stays paused even when its only update is scheduled again with paused false.
    void scheduleUpdate(int id, int target, int priority, bool paused) {
        touch(target, paused);
        if (Entry* old = liveUpdate(target)) old->live = false;
        updates.push_back({id, target, priority, "", false, ++seq});
    }
    // The replacement is appended, so a timer scheduled again under its key moves behind the
    // others. Its place in the list is its place in the running order.
    void schedule(int id, int target, const std::string& key, bool once, bool paused) {
        touch(target, paused);
        if (Entry* old = liveTimer(target, key)) old->live = false;
        timers.push_back({id, target, 0, key, once, ++seq});
    }
    // Once the last entry is gone the pause state goes too, and a later schedule call decides it
    // afresh.
    void unscheduleUpdate(int target) {
        if (Entry* e = liveUpdate(target)) e->live = false;
        dropIfUnused(target);
    }
    void unschedule(int target, const std::string& key) {
        if (Entry* e = liveTimer(target, key)) e->live = false;
        dropIfUnused(target);
    }
    void unscheduleAllForTarget(int target) {
        for (Entry& e : updates)
            if (e.target == target) e.live = false;
        for (Entry& e : timers)
            if (e.target == target) e.live = false;
        dropIfUnused(target);
    }
    // A target with nothing scheduled has no state, so pausing it has no effect on what is
    // scheduled later.
    void pause(int target, bool paused) {
        auto it = states.find(target);
        if (it != states.end()) it->second = paused;
    }
    bool isPaused(int target) const {
        auto it = states.find(target);
        return it != states.end() && it->second;
    }
    bool isScheduled(int target, const std::string& key) { return liveTimer(target, key) != nullptr; }

    // One update; call(entry) is the callback, which may change the model.
    template <class Call>
    void frame(Call call) {
        // Holds indices, not pointers, because a callback may append to the list and move its
        // storage.
        std::vector<size_t> order;
        for (size_t i = 0; i < updates.size(); ++i)
            if (updates[i].live) order.push_back(i);
        // seq is unique, so it settles ties in priority by order of arrival. Timers need no sort,
        // being appended in that order already.
        std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            return updates[a].priority != updates[b].priority ? updates[a].priority < updates[b].priority
                                                              : updates[a].seq < updates[b].seq;
        });
        // What this frame runs is fixed when it starts.
        std::vector<size_t> due;
        // Collected before the updates run, so a timer added by an update callback waits for the
        // next frame.
        for (size_t i = 0; i < timers.size(); ++i)
            if (timers[i].live) due.push_back(i);
        for (size_t i : order) {
            // Copied: the callback may add entries, which moves the list.
            const Entry e = updates[i];
            // Both conditions are read again for each entry, since an earlier callback in this
            // frame may have removed it, paused its target or resumed it.
            if (updates[i].live && !isPaused(e.target)) call(e);
        }
        for (size_t i : due) {
            const Entry e = timers[i];
            if (!timers[i].live || isPaused(e.target)) continue;
            call(e);
            // A one-shot timer is retired after its call and only if still live. If the callback
            // replaced it under the same key, the old entry is dead by now and the new one is left
            // alone.
            if (e.once && timers[i].live) {
                timers[i].live = false;
                dropIfUnused(e.target);
            }
        }
    }

private:
    // At most one can match, as scheduling marks the previous one dead. The pointer is good only
    // until the next push_back.
    Entry* liveUpdate(int target) {
        for (Entry& e : updates)
            if (e.live && e.target == target) return &e;
        return nullptr;
    }
    Entry* liveTimer(int target, const std::string& key) {
        for (Entry& e : timers)
            if (e.live && e.target == target && e.key == key) return &e;
        return nullptr;
    }
    bool hasAny(int target) {
        for (const Entry& e : updates)
            if (e.live && e.target == target) return true;
        for (const Entry& e : timers)
            if (e.live && e.target == target) return true;
        return false;
    }
    // The paused argument counts only for a target with nothing scheduled.
    void touch(int target, bool paused) {
        if (!states.count(target)) states[target] = paused;
    }
    // Keeps a state for exactly those targets that have a live entry, whether update or timer.
    void dropIfUnused(int target) {
        if (!hasAny(target)) states.erase(target);
    }

    std::vector<Entry> updates, timers;
    std::map<int, bool> states;
    uint64_t seq = 0;
};

// One seeded change, made the same way on the real scheduler and the model.
struct ChurnOp {
    enum Kind { Update, Timer, Unupdate, Untimer, Clear, Pause, Resume } kind = Update;
    int target = 0;
    // A fresh number per drawn operation, so the log tells a replacement from the entry it
    // replaced.
    int id = 0;  // of the entry it schedules
    int priority = 0;
    bool paused = false;
    std::string key;
    bool once = false;
};

using ChurnCall = std::function<void(char kind, int id)>;

class RealChurn {
public:
    // Few targets and two keys make operations meet on the same entries often, which is what
    // exercises replacement and removal.
    static constexpr int kTargets = 6;

    // The lambdas keep a reference to called, which must therefore live through every later frame.
    // The id is copied because op is a temporary in the caller.
    void apply(const ChurnOp& op, const ChurnCall& called) {
        void* address = &_targets[op.target];
        const int id = op.id;
        switch (op.kind) {
            case ChurnOp::Update:
                scheduler.scheduleUpdate([&called, id](float) { called('U', id); }, address, op.priority, op.paused);
                break;
            case ChurnOp::Timer:
                // Interval 0 makes a timer due each frame, so this comparison is about order and
                // state, not timing.
                scheduler.schedule([&called, id](float) { called('T', id); }, address, 0.f,
                                   op.once ? 0u : kRepeatForever, 0.f, op.paused, op.key);
                break;
            case ChurnOp::Unupdate: scheduler.unscheduleUpdate(address); break;
            case ChurnOp::Untimer: scheduler.unschedule(op.key, address); break;
            case ChurnOp::Clear: scheduler.unscheduleAllForTarget(address); break;
            case ChurnOp::Pause: scheduler.pauseTarget(address); break;
            case ChurnOp::Resume: scheduler.resumeTarget(address); break;
        }
    }
    // The argument goes unused because the scheduled lambdas already hold the callback; it is
    // there to match the model's side.
    void frame(const ChurnCall&) { scheduler.update(kFrame); }
    bool isPaused(int target) { return scheduler.isTargetPaused(&_targets[target]); }
    bool isScheduled(int target, const std::string& key) { return scheduler.isScheduled(key, &_targets[target]); }

private:
    Scheduler scheduler;
    int _targets[kTargets] = {};
};

class ModelChurn {
public:
    // The model stores ids instead of callables, so the callback is needed in frame() and not
    // here.
    void apply(const ChurnOp& op, const ChurnCall&) {
        switch (op.kind) {
            case ChurnOp::Update: model.scheduleUpdate(op.id, op.target, op.priority, op.paused); break;
            case ChurnOp::Timer: model.schedule(op.id, op.target, op.key, op.once, op.paused); break;
            case ChurnOp::Unupdate: model.unscheduleUpdate(op.target); break;
            case ChurnOp::Untimer: model.unschedule(op.target, op.key); break;
            case ChurnOp::Clear: model.unscheduleAllForTarget(op.target); break;
            case ChurnOp::Pause: model.pause(op.target, true); break;
            case ChurnOp::Resume: model.pause(op.target, false); break;
        }
    }
    void frame(const ChurnCall& called) {
        // Timers are drawn with key "a" or "b", so an empty key marks an update. The callback may
        // apply further operations to the model while its frame is still running.
        model.frame([&](const ChurnModel::Entry& e) { called(e.key.empty() ? 'U' : 'T', e.id); });
    }
    bool isPaused(int target) { return model.isPaused(target); }
    bool isScheduled(int target, const std::string& key) { return model.isScheduled(target, key); }

private:
    ChurnModel model;
};

// Runs one side with the seed's choices: the calls of every frame ("U<id>"
// for updates, "T<id>" for timers), then each target's paused state and
// whether its two keys are scheduled.
class Churn {
public:
    static constexpr int kFrames = 400;

    explicit Churn(unsigned seed) : _random(seed) {}

    template <class Side>
    std::vector<std::string> run(Side& side) {
        std::vector<std::string> log;
        std::string* frameLog = nullptr;
        // Operations are drawn inside callbacks too, so both sides use the random stream alike
        // only as long as they make the same calls. After a first difference the later frames mean
        // little.
        ChurnCall called = [&](char kind, int id) {
            *frameLog += kind + std::to_string(id) + " ";
            if (pick(3) == 0) side.apply(draw(), called);
        };
        for (int f = 0; f < kFrames; ++f) {
            for (int i = betweenFrames(f); i > 0; --i) side.apply(draw(), called);
            log.emplace_back();
            // Set again each frame, because growing the log may move its strings.
            frameLog = &log.back();
            side.frame(called);
            // Adds three characters per target: "ps." is a paused target with "a" scheduled and
            // "b" not. None is a space, so the spaces in a line count its calls.
            for (int t = 0; t < RealChurn::kTargets; ++t) {
                *frameLog += side.isPaused(t) ? "p" : "-";
                for (const char* key : {"a", "b"}) *frameLog += side.isScheduled(t, key) ? "s" : ".";
            }
        }
        return log;
    }

private:
    // Gives 0 to n - 1. It uses a plain remainder because the output of mt19937 is fixed by the
    // standard while that of the library's distributions is not, so a seed means the same run
    // everywhere.
    int pick(int n) { return static_cast<int>(_random() % static_cast<unsigned>(n)); }
    // Now and then a long run of calls between two frames.
    int betweenFrames(int frame) { return frame % 50 == 25 ? 300 : pick(5); }
    ChurnOp draw() {
        // Updates and timers are listed twice, so 4 draws in 9 schedule something.
        static constexpr ChurnOp::Kind kKinds[] = {ChurnOp::Update,   ChurnOp::Update,  ChurnOp::Timer,
                                                   ChurnOp::Timer,    ChurnOp::Unupdate, ChurnOp::Untimer,
                                                   ChurnOp::Clear,    ChurnOp::Pause,   ChurnOp::Resume};
        ChurnOp op;
        // How many numbers are drawn depends on the kind, and each draw has its own statement to
        // keep their order fixed. Reordering these lines changes what every seed produces.
        op.kind = kKinds[pick(9)];
        op.target = pick(RealChurn::kTargets);
        op.id = ++_nextId;
        if (op.kind == ChurnOp::Update) op.priority = pick(3) - 1;
        if (op.kind == ChurnOp::Timer) op.once = pick(2) == 0;
        if (op.kind == ChurnOp::Timer || op.kind == ChurnOp::Untimer) op.key = pick(2) ? "a" : "b";
        if (op.kind == ChurnOp::Update || op.kind == ChurnOp::Timer) op.paused = pick(4) == 0;
        return op;
    }

    std::mt19937 _random;
    int _nextId = 0;
};

TEST(SchedulerChurn, OrderRemovalAndPauseFollowTheRulesUnderChurn) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        RealChurn realSide;
        ModelChurn modelSide;
        // Each side gets its own generator started from the same seed.
        const std::vector<std::string> real = Churn(seed).run(realSide);
        const std::vector<std::string> model = Churn(seed).run(modelSide);
        ASSERT_EQ(real.size(), model.size());
        size_t calls = 0;
        for (size_t f = 0; f < real.size(); ++f) {
            // Stops at the first differing frame, since later ones differ merely as a consequence.
            ASSERT_EQ(real[f], model[f]) << "first difference in frame " << f + 1;
            calls += static_cast<size_t>(std::count(real[f].begin(), real[f].end(), ' '));
        }
        // Guards against two logs that agree because hardly anything ran.
        EXPECT_GT(calls, 1000u) << "the run keeps callbacks busy";
    }
}

// A target paused by a callback runs nothing more in that frame, not even
// its own entries further down the order; resumed by a callback, its later
// entries run in the same frame.
TEST_F(SchedulerTest, PauseAndResumeFromACallbackActAtOnce) {
    int a = 0, b = 0;
    std::string order;
    // Pausing b here makes the frame skip its update and its first timer. The 'r' timer then
    // resumes b, and "late", which comes after it, still gets its turn.
    scheduler.scheduleUpdate([&](float) { order += 'p', scheduler.pauseTarget(&b); }, &a, 0, false);
    scheduler.scheduleUpdate([&](float) { order += 'B'; }, &b, 1, false);
    scheduler.schedule([&](float) { order += 'b'; }, &b, 0.f, false, "timer");
    scheduler.schedule([&](float) { order += 'r', scheduler.resumeTarget(&b); }, &a, 0.f, false, "resume");
    scheduler.schedule([&](float) { order += 'c'; }, &b, 0.f, false, "late");
    frames(1);
    EXPECT_EQ(order, "prc") << "b's update and first timer were skipped, its later timer ran";
}

// A node's per-frame update holds the node: unscheduled between frames it
// lets go at once, from inside the frame once the frame is over.
TEST_F(SchedulerTest, AnUnscheduledNodeUpdateLetsGoOfTheNodeWhenNoFrameRuns) {
    RefPtr<Node> kept(Node::create());
    Node* node = kept.get();
    // Releases the reference create() left to the pool, so that kept holds the only one and the
    // counts below are exact.
    PoolManager::getInstance()->drain();
    // Given to the scheduler directly, the node is retained, unlike with node->scheduleUpdate() in
    // the earlier case.
    scheduler.scheduleUpdate(node, 0, false);
    EXPECT_EQ(node->getReferenceCount(), 2u);
    scheduler.unscheduleUpdate(node);
    EXPECT_EQ(node->getReferenceCount(), 1u) << "between frames: at once";

    int other = 0;
    unsigned countInFrame = 0;
    scheduler.scheduleUpdate(node, 0, false);
    // Priority -1 puts this ahead of the node's own update, so the node is unscheduled inside the
    // frame before its turn comes.
    scheduler.scheduleUpdate(
        [&](float) {
            scheduler.unscheduleUpdate(node);
            countInFrame = node->getReferenceCount();
        },
        &other, -1, false);
    frames(1);
    EXPECT_EQ(countInFrame, 2u) << "inside the frame the scheduler keeps it";
    EXPECT_EQ(node->getReferenceCount(), 1u) << "and lets go when the frame ends";
}

}  // namespace
