// A last release on a worker thread: the object waits in the
// deferred-delete queue and the main thread destroys it at the end of the
// next frame, or at the director's end step.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "support/EngineFixture.h"

namespace {

using holdline_test::EngineFixture;

std::atomic<int> g_destroyed{0};
std::thread::id g_destroyedOn;

class Tracked : public engine::Ref {
public:
    ~Tracked() override {
        g_destroyedOn = std::this_thread::get_id();
        ++g_destroyed;
    }
};

class WorkerRelease : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::markMainThread();
        g_destroyed = 0;
    }
    // The last reference of obj goes on a worker, which has ended when this
    // returns.
    static void releaseOnAWorker(engine::Ref* obj) {
        std::thread worker([obj] { obj->release(); });
        worker.join();
    }
};

TEST_F(WorkerRelease, TheNextFrameDestroysTheObjectOnTheMainThread) {
    auto* obj = new Tracked();
    obj->retain();
    releaseOnAWorker(obj);
    EXPECT_EQ(g_destroyed, 0) << "not the last reference";
    releaseOnAWorker(obj);
    EXPECT_EQ(g_destroyed, 0) << "never destroyed on the worker";
    EXPECT_EQ(engine::DeferredDeleteQueue::size(), 1u);
    step(1);
    EXPECT_EQ(g_destroyed, 1) << "the frame drains the deferred-delete queue";
    EXPECT_EQ(g_destroyedOn, std::this_thread::get_id());
    EXPECT_EQ(engine::DeferredDeleteQueue::size(), 0u);
}

TEST_F(WorkerRelease, TheEndStepDestroysWhatWentAfterTheLastFrame) {
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    step(2);
    ASSERT_TRUE(scene->isRunning());
    engine::RefPtr<engine::Scene> kept(scene);
    releaseOnAWorker(new Tracked());
    auto* pooled = new Tracked();
    pooled->autorelease();

    director()->shutdown();
    EXPECT_FALSE(scene->isRunning()) << "the running scene exited";
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(g_destroyed, 2) << "the worker's object and the pool's";
    EXPECT_EQ(g_destroyedOn, std::this_thread::get_id());
    EXPECT_EQ(engine::PoolManager::getInstance()->size(), 0u);
}

// A node whose last reference is a real-time worker's: the worker lets go
// a while after the node left the stage, as a bullet's hit test does.
class HeldByAWorker : public engine::Node {
public:
    static HeldByAWorker* create() {
        auto* node = new HeldByAWorker();
        return engine::finishCreate(node, node->init());
    }
    void onExit() override {
        left = true;
        engine::Node::onExit();
    }
    std::atomic<bool> left{false};

protected:
    ~HeldByAWorker() override {
        g_destroyedOn = std::this_thread::get_id();
        ++g_destroyed;
    }
};

TEST_F(WorkerRelease, TheEndStepOfARealTimeRunWaitsForAWorkerThatLetsGoLater) {
    ASSERT_TRUE(engine::Clock::setMode(engine::Clock::Mode::RealTime));
    engine::Scene* scene = engine::Scene::create();
    director()->runWithScene(scene);
    step(1);
    HeldByAWorker* node = HeldByAWorker::create();
    scene->addChild(node);
    node->retain();  // the worker's
    ASSERT_TRUE(engine::startWorker([node] {
        while (!node->left) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        node->release();
    }));
    step(2);

    director()->shutdown();
    EXPECT_EQ(engine::Clock::liveWorkers(), 0u);
    EXPECT_EQ(g_destroyed, 1) << "let go by the worker after the scene exited, destroyed by the end step";
    EXPECT_EQ(g_destroyedOn, std::this_thread::get_id());
    EXPECT_EQ(engine::DeferredDeleteQueue::size(), 0u);
}

}  // namespace
