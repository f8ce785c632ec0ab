#pragma once
// The scene-graph node: transform, tree, draw order, life-cycle callbacks,
// and the node's schedules, actions and touch listeners.
//
// Draw order: children are kept sorted by local z, and at equal z by order
// of arrival (the order addChild/reorderChild was called); children at
// negative z draw before (behind) their parent, the rest after it.
//
// Nodes that are not on stage (not "running") keep their schedules and
// actions paused; entering the stage resumes them, leaving pauses them.
// Removing with clean-up also stops actions, schedules and listeners.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Action;
class ActionManager;
class Scheduler;
class EventDispatcher;
class Renderer;
class Scene;

// Member-function callbacks for the scheduler, as in
//   schedule(schedule_selector(MyNode::tick), 1.0f);
using SEL_SCHEDULE = void (Ref::*)(float);
#define schedule_selector(_SELECTOR) static_cast<::engine::SEL_SCHEDULE>(&_SELECTOR)

constexpr unsigned kRepeatForever = 0xfffffffeu;

// Nodes start on a cache line, so what a frame reads of each (the vtable
// pointer, the count and the fields that come first) is one line.
class alignas(64) Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();

    // --- tree ----------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // Sorts children by (local z, order of arrival) if anything changed.
    void sortAllChildren();
    // The scene this node is in, or null.
    Scene* getScene() const;

    // --- identity ------------------------------------------------------
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // --- transform -----------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void getPosition(float* x, float* y) const;
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setPositionZ(float z);
    float getPositionZ() const { return _positionZ; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    // When true (layers, scenes) the anchor does not move the node's origin.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const;  // x scale; a warning when x and y differ
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, positive clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotationZ; }
    // x, y, z angles in degrees (y turns the node about its vertical axis).
    virtual void setRotation3D(const Vec3& degrees);
    Vec3 getRotation3D() const;
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return _skewX; }
    float getSkewY() const { return _skewY; }

    // Parent space <- node space.
    const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;  // relative to the anchor
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // In the parent's space.
    Rect getBoundingBox() const;

    // --- look ----------------------------------------------------------
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    unsigned getOrderOfArrival() const { return _orderOfArrival; }

    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    // With cascading on, children's displayed colour/opacity are multiplied
    // by this node's displayed values.
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- life cycle ----------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and touch listeners, for this node and,
    // through removal with clean-up, for its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    void setOnEnterCallback(std::function<void()> cb) { _onEnterCallback = std::move(cb); }
    void setOnExitCallback(std::function<void()> cb) { _onExitCallback = std::move(cb); }

    // --- drawing (the renderer calls these) ------------------------------
    virtual void visit(Renderer* renderer, const Mat4& parentTransform);
    virtual void draw(Renderer* renderer, const Mat4& transform);

    // --- schedules -----------------------------------------------------
    // update(dt) every frame; lower priority runs first (see Scheduler).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    // Closures are keyed by name.
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions -------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Pause/resume this node's schedules, actions and touch listeners.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // A cell that names this node until the node is destroyed and is null
    // from then on; weak handles (engine/NodeHandle.h) share it. Made on
    // first use. Main thread only.
    const std::shared_ptr<Node*>& getLifeCell();

protected:
    Node();
    ~Node() override;

    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);
    void markTransformDirty();
    // Node::init, then what scenes and layers start as: the size of the
    // visible area, anchored at its centre, positioned by its corner.
    bool initCoveringVisibleArea();

    // What actions and per-frame updates write on every frame comes first,
    // so it shares the object's first cache line with its vtable pointer
    // and reference count: a busy frame touches thousands of nodes.
    Vec2 _position;
    float _rotationZ = 0.f;
    float _scaleX = 1.f, _scaleY = 1.f;
    int _localZOrder = 0;
    mutable bool _transformDirty = true;
    bool _visible = true;
    bool _running = false;
    bool _reorderChildDirty = false;

    std::vector<Node*> _children;
    Node* _parent = nullptr;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;

    float _positionZ = 0.f;
    Vec2 _anchorPoint;
    Size _contentSize;
    bool _ignoreAnchorPointForPosition = false;
    float _scaleZ = 1.f;
    float _rotationX = 0.f, _rotationY = 0.f;
    float _skewX = 0.f, _skewY = 0.f;
    mutable Mat4 _transform;

    unsigned _orderOfArrival = 0;

    uint8_t _realOpacity = 255, _displayedOpacity = 255;
    Color3B _realColor, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;

    bool _beingRemoved = false;     // between the start and the end of its own removal
    bool _hasClosureTimers = false; // closures the scheduler must forget when the node goes
    std::function<void()> _onEnterCallback, _onExitCallback;
    std::shared_ptr<Node*> _lifeCell;
};

// Lists root and every node under it in draw order, back to front: a
// node's negative-z children, the node, then its other children, each group
// by (local z, order of arrival). Invisible nodes are listed too.
void collectDrawOrder(Node* root, std::vector<Node*>& out);

}  // namespace engine
