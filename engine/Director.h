#pragma once
// The director: the running scene, the frame loop and the engine services.
//
// mainLoop(dt), called by the host once per frame, does in this order:
//   1. dispatches the touches queued by the host (queueTouch);
//   2. performs a pending scene change;
//   3. runs the scheduler (dt times the scheduler's time scale);
//   4. steps the actions;
//   5. advances the clock and, in stepped mode, runs the due workers;
//   6. draws the scene when a renderer is attached;
//   7. drains the deferred-delete queue and the release pool.
// While the loop is stopped (stopAnimation) mainLoop only drains the queues
// (touches queued meanwhile are dropped). While a transition plays, queued
// touches are dropped too, and every touch in progress is cancelled when
// the running scene changes. The scene-changed callback fires when a scene
// other than a transition becomes the running scene.
//
// replaceScene takes effect at step 2 of the next mainLoop (so it may be
// called from a callback or touch handler of the leaving scene; one asked
// for by a touch handler takes effect in the same frame, after the touch
// dispatch); the new scene has already run its init, the old one then exits.

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    Size getWinSize() const;  // the design size (the visible size's frame)
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return _animationInterval; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return _animating; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return _runningScene; }
    // The scene that becomes running at the next frame, if any.
    Scene* getNextScene() const { return _nextScene; }
    // Whether the scene that leaves at the pending change is cleaned up
    // (replace, pop) or only exits (push); transitions ask.
    bool isSendCleanupToScene() const { return _sendCleanupToScene; }
    // Ends the run: the running scene exits and the director is emptied at
    // the next frame (the desktop host then quits).
    void end();
    bool isEnding() const { return _ending; }
    // The end step of a run, for the host once its frame loop is over (the
    // last frame, a signal, end()): the running scene and every pushed one
    // exit and are released, queued touches go, and the deferred-delete
    // queue and the release pool are drained until both are empty, so an
    // object whose last reference went on a worker after the final frame is
    // destroyed too. In real-time mode it first waits for the workers to end
    // (they let go of what the scenes left them as they end), then drains,
    // until no worker is left and both queues are empty; a worker that does
    // not end holds it up (said once after 2 s). Stepped workers only run
    // in their turn and are not waited for. Main thread; the director may
    // run a new scene after it.
    void shutdown();

    void mainLoop(float dt);
    unsigned getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }

    // Host side: touches in frame pixels (origin top left).
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void queueTouch(TouchPhase phase, int id, const Vec2& framePoint);
    // Same, already in design coordinates (touch scripts, tests).
    void queueDesignTouch(TouchPhase phase, int id, const Vec2& designPoint);
    // Dispatches the touches queued so far now, between two frames, as step
    // 1 of mainLoop would (dropped while the loop is stopped, the run ends
    // or a transition plays). The host calls it before the game goes to the
    // background, so a touch it ended on the way (a held button or finger
    // cancelled by minimising) reaches its listeners before the loop stops.
    void deliverQueuedTouches();

    void setRenderer(Renderer* renderer) { _renderer = renderer; }
    Renderer* getRenderer() const { return _renderer; }

    // Called whenever the running scene changes (the desktop host logs it).
    void setSceneChangedCallback(std::function<void(Scene*)> cb) { _sceneChanged = std::move(cb); }

    // Drops every scene, schedule, action, listener and queued object and
    // restores the defaults, so each test starts from a fresh engine.
    void reset();

private:
    Director();
    ~Director();
    void setNextScene();
    void dispatchQueuedTouches();
    // Exits and releases every scene (end, reset).
    void purgeScenes();
    // Until no worker is alive (real-time mode; the end step).
    void waitForWorkers();

    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    GLView* _view = nullptr;
    Renderer* _renderer = nullptr;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _ending = false;
    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    std::vector<Scene*> _sceneStack;
    bool _sendCleanupToScene = false;
    unsigned _totalFrames = 0;
    float _deltaTime = 0.f;
    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Vec2 point;
    };
    std::vector<QueuedTouch> _touches;
    std::function<void(Scene*)> _sceneChanged;
};

}  // namespace engine
