/*
 * Drives the game frame by frame and owns the scene stack. Scene calls such as pushScene() and
 * replaceScene() change the stack at once but merely note the arriving scene in _nextScene; the
 * switch itself happens in setNextScene(), at one fixed point of mainLoop(). A frame delivers
 * touches, switches scenes, updates scheduler and actions, runs due workers, draws, and finally
 * drains the deferred-delete and pool queues. end() also just sets a flag, which the next
 * mainLoop() acts on; shutdown() then empties what is left.
 */
#include "engine/Director.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "engine/ActionManager.h"
#include "engine/AnimationCache.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

const char* const kTag = "director";
const Size kDesignSize(640.f, 1136.f);
// A worker still running this long after the end step began is named once.
constexpr std::chrono::seconds kWorkerWaitNotice(2);

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes may still be released during process exit.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler((markMainThread(), new Scheduler())),
      _actionManager(new ActionManager()),
      _eventDispatcher(new EventDispatcher()) {}

Director::~Director() {
    // Scenes go first, while the dispatcher, action manager and scheduler that their exit code may
    // use still exist.
    purgeScenes();
    delete _eventDispatcher;
    delete _actionManager;
    delete _scheduler;
    if (_view) _view->release();
}

// --- view ------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : kDesignSize; }
Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : kDesignSize; }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

void Director::setAnimationInterval(double seconds) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused along with zero and negatives.
    if (!(seconds > 0.0) || !std::isfinite(seconds)) {
        logError(kTag, "setAnimationInterval: the interval must be a positive number of seconds");
        return;
    }
    _animationInterval = seconds;
}

void Director::stopAnimation() { _animating = false; }
void Director::startAnimation() { _animating = true; }

// --- scenes ----------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logError(kTag, "runWithScene: the scene is null");
        return;
    }
    if (_runningScene || !_sceneStack.empty()) {
        logWarning(kTag, "runWithScene: a scene is running already; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError(kTag, "replaceScene: the scene is null");
        return;
    }
    if (_sceneStack.empty()) {
        pushScene(scene);
        return;
    }
    // Retained before the release below, so replacing a scene with itself cannot drop its last
    // reference in between.
    scene->retain();
    _sceneStack.back()->release();  // the running scene keeps its own reference
    _sceneStack.back() = scene;
    // Not retained here: the stack's reference keeps the pending scene alive until the switch. A
    // second replaceScene() before that frame releases the first replacement, which then never
    // enters.
    _nextScene = scene;
    _sendCleanupToScene = true;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logError(kTag, "pushScene: the scene is null");
        return;
    }
    scene->retain();
    _sceneStack.push_back(scene);
    _nextScene = scene;
    // The covered scene stays on the stack and may come back through popScene(), so it exits
    // without cleanup().
    _sendCleanupToScene = false;
}

void Director::popScene() {
    if (_sceneStack.empty()) {
        logWarning(kTag, "popScene: no scene to pop");
        return;
    }
    _sceneStack.back()->release();
    _sceneStack.pop_back();
    if (_sceneStack.empty()) {
        _nextScene = nullptr;
        // With the stack empty there is nothing to switch to; the running scene is left for
        // purgeScenes() in the next mainLoop().
        end();
        return;
    }
    _nextScene = _sceneStack.back();
    _sendCleanupToScene = true;
}

void Director::end() { _ending = true; }

void Director::shutdown() {
    purgeScenes();
    _touches.clear();
    // In stepped mode workers advance only through Clock::runDueWorkers(), which is not called
    // from here, so waiting for them would never finish; hence the real-time check.
    _ending = false;
    // A real-time worker may still hold what the scenes let go of (a
    // bullet's hit test sees within a few ms that its bullet left) and hands
    // its last reference to the deferred-delete queue as it ends; so the
    // workers are waited for before each drain. Destroying one object may
    // release others into either queue, or start a worker.
    const bool realTime = Clock::getMode() == Clock::Mode::RealTime;
    do {
        if (realTime) waitForWorkers();
        while (DeferredDeleteQueue::size() > 0 || PoolManager::getInstance()->size() > 0) {
            DeferredDeleteQueue::drain();
            PoolManager::getInstance()->drain();
        }
    } while (realTime && Clock::liveWorkers() > 0);
}

void Director::waitForWorkers() {
    const auto start = std::chrono::steady_clock::now();
    bool said = false;
    while (Clock::liveWorkers() > 0) {
        if (!said && std::chrono::steady_clock::now() - start > kWorkerWaitNotice) {
            logWarning(kTag, "the end of the run waits for " + std::to_string(Clock::liveWorkers()) +
                                 " workers to end");
            said = true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void Director::setNextScene() {
    RefPtr<Scene> next(_nextScene);
    // Cleared before any scene callback runs, so a scene change requested from onExit() or
    // onEnter() is kept and handled in the next frame.
    _nextScene = nullptr;
    auto* runningTransition = dynamic_cast<TransitionScene*>(_runningScene);
    bool nextIsTransition = dynamic_cast<TransitionScene*>(next.get()) != nullptr;
    // The arriving scene of a finished transition is on stage already.
    bool nextIsOnStage = runningTransition && runningTransition->isFinished() &&
                         next.get() == runningTransition->getInScene() && next->isRunning();

    _eventDispatcher->cancelAllTouches();
    Scene* old = _runningScene;
    // A new transition leaves the old scene on stage (it fades it out),
    // unless the old one is a transition itself, which simply ends.
    if (old && (!nextIsTransition || runningTransition)) {
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        // A pushed-over scene skips cleanup because it will return. A transition is cleaned up
        // whatever the flag says, since it is over once another scene takes its place.
        if (_sendCleanupToScene || runningTransition) old->cleanup();
    }
    _runningScene = next.get();
    _runningScene->retain();
    // When a finished transition hands over to its arriving scene, that scene is already running,
    // and entering it again would repeat its onEnter().
    if (!nextIsOnStage && !_runningScene->isRunning()) {
        _runningScene->onEnter();
        _runningScene->onEnterTransitionDidFinish();
    }
    // Released only after the new scene was retained, which also keeps the count right when old
    // and new are the same scene.
    if (old) old->release();
    // Not called for a transition itself; the call comes when the scene it leads to takes over.
    if (!nextIsTransition && _sceneChanged) _sceneChanged(_runningScene);
}

void Director::purgeScenes() {
    _nextScene = nullptr;
    if (_runningScene) {
        RefPtr<Scene> running(_runningScene);
        if (running->isRunning()) {
            running->onExitTransitionDidStart();
            running->onExit();
        }
        running->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    std::vector<Scene*> stack;
    // Swapped out first, so exit code that touches _sceneStack cannot invalidate the loop below.
    stack.swap(_sceneStack);
    for (Scene* scene : stack) {
        // A scene other than the running one can still be on stage here, for example the old scene
        // beneath a pushed transition.
        if (scene->isRunning()) scene->onExit();
        scene->release();
    }
}

// --- frame loop --------------------------------------------------------------

void Director::queueTouch(TouchPhase phase, int id, const Vec2& framePoint) {
    // Without a view only y is flipped, from top-down to bottom-up: a frame y of 100 becomes 1136
    // - 100 = 1036.
    Vec2 design = _view ? _view->frameToDesign(framePoint) : Vec2(framePoint.x, kDesignSize.height - framePoint.y);
    _touches.push_back({phase, id, design});
}

void Director::queueDesignTouch(TouchPhase phase, int id, const Vec2& designPoint) {
    _touches.push_back({phase, id, designPoint});
}

void Director::deliverQueuedTouches() {
    if (_ending || !_animating)
        _touches.clear();
    else
        dispatchQueuedTouches();
}

void Director::dispatchQueuedTouches() {
    std::vector<QueuedTouch> touches;
    // Swapping before the transition check means touches during a transition are dropped, not
    // postponed. Touches queued by a listener land in the fresh _touches and wait for the next
    // delivery.
    touches.swap(_touches);
    // A transition takes no touches (its scenes are on their way).
    if (dynamic_cast<TransitionScene*>(_runningScene)) return;
    for (const QueuedTouch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: _eventDispatcher->touchBegan(t.id, t.point); break;
            case TouchPhase::Moved: _eventDispatcher->touchMoved(t.id, t.point); break;
            case TouchPhase::Ended: _eventDispatcher->touchEnded(t.id, t.point); break;
            case TouchPhase::Cancelled: _eventDispatcher->touchCancelled(t.id, t.point); break;
        }
    }
}

void Director::mainLoop(float dt) {
    if (!(dt >= 0.f) || !std::isfinite(dt)) {
        logWarning(kTag, "mainLoop: bad frame time; using 0");
        dt = 0.f;
    }
    // Tested before _animating, so a stopped director can still end. _ending stays set until
    // shutdown() or reset().
    if (_ending) {
        purgeScenes();
        _touches.clear();
    } else if (!_animating) {
        _touches.clear();
    } else {
        ++_totalFrames;
        _deltaTime = dt;
        dispatchQueuedTouches();
        // Comes after the touches, so a scene requested by a touch handler takes over in this
        // frame, while one requested by the updates or workers below waits for the next.
        if (_nextScene) setNextScene();
        _scheduler->update(dt);
        // Actions get scaled time: at time scale 0.5, a dt of 0.02 becomes 0.01. The clock below
        // gets the plain dt, so workers do not slow down with it.
        _actionManager->update(dt * _scheduler->getTimeScale());
        Clock::advance(dt);
        // After advance(), so a worker whose deadline falls within this dt runs now and its
        // changes are drawn in the same frame.
        Clock::runDueWorkers();
        if (_renderer && _runningScene) {
            _renderer->beginFrame();
            _runningScene->visit(_renderer, Mat4::IDENTITY);
            _renderer->endFrame();
        }
    }
    // Runs in every call, also when stopped or ending, so objects released meanwhile do not pile
    // up.
    DeferredDeleteQueue::drain();
    PoolManager::getInstance()->drain();
}

void Director::reset() {
    purgeScenes();
    _touches.clear();
    _scheduler->unscheduleAll();
    _scheduler->setTimeScale(1.f);
    _actionManager->removeAllActions();
    _eventDispatcher->removeAllEventListeners();
    AnimationCache::destroyInstance();
    // Draining can free objects that hand more to the queues; a few rounds
    // settle it.
    for (int round = 0; round < 8 && (PoolManager::getInstance()->size() || DeferredDeleteQueue::size()); ++round) {
        DeferredDeleteQueue::drain();
        PoolManager::getInstance()->drain();
    }
    _animationInterval = 1.0 / 60.0;
    _animating = true;
    _ending = false;
    _sendCleanupToScene = false;
    setOpenGLView(nullptr);
    _renderer = nullptr;
    _sceneChanged = nullptr;
    _totalFrames = 0;
    _deltaTime = 0.f;
    if (!Clock::reset()) logWarning(kTag, "reset: the clock keeps its time while stepped workers are alive");
}

}  // namespace engine
