/*
 * Keeps a tree of reference-counted nodes and carries placement, colour, opacity, life-cycle calls
 * and drawing through it. A parent holds a reference to its children: adds go through insertChild,
 * removals through detachChild, and both fire enter or exit calls when the nodes are running.
 * Transforms are rebuilt on demand behind a dirty flag, while displayed colour and opacity are
 * pushed down at once. Drawing sorts the children first and places those with negative z under
 * their parent. Timers, actions and listeners live in the director's managers, paused and resumed
 * as the node exits and enters.
 */
#include "engine/Node.h"

#include <algorithm>
#include <memory>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {
namespace {

const char* const kTag = "node";

// Shared by every node: each add or reorder takes the next number, so equal
// z values keep the order in which they arrived.
unsigned g_nextOrderOfArrival = 0;

// Lower z comes first, then earlier arrival: with z 0 and arrivals 5 and 9, number 5 leads, but a
// node with z -1 and arrival 12 goes before both.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// Keeps the node alive while one of its closures runs, so the closure may
// remove (and so release) the node. The scheduler keeps an unscheduled
// callback until its update is over, so the closure outlives its own call.
SchedulerFunc keepingAlive(Node* node, const std::function<void(float)>& callback) {
    // Captures a plain pointer on purpose: a counted one would keep the node alive for as long as
    // the timer is scheduled. The destructor unschedules closure timers in return.
    return [node, callback](float dt) {
        RefPtr<Node> keep(node);
        callback(dt);
    };
}

bool canAdopt(const Node* parent, const Node* child) {
    if (child->getParent()) {
        logError(kTag, "addChild: the child already has a parent");
        return false;
    }
    // Starts at the parent itself, so adding a node to itself is caught too. A loop in the tree
    // would make the recursive walks endless.
    for (const Node* p = parent; p; p = p->getParent())
        if (p == child) {
            logError(kTag, "addChild: a node cannot become a child of itself or of its own descendant");
            return false;
        }
    return true;
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // Whoever shares the cell reads null from now on, and so learns that the node is gone.
    if (_lifeCell) *_lifeCell = nullptr;
    for (Node* child : _children) {
        // A child held elsewhere outlives this node, so its parent pointer is cleared first; after
        // the release the child may no longer exist.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    Director* director = Director::getInstance();
    // Member timers and actions hold a reference, so only closures and
    // listeners can still name a node that goes.
    if (_hasClosureTimers) director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

const std::shared_ptr<Node*>& Node::getLifeCell() {
    // Made on first request and then shared, so a node nobody watches needs no allocation.
    if (!_lifeCell) _lifeCell = std::make_shared<Node*>(this);
    return _lifeCell;
}

Node* Node::create() {
    auto* node = new (std::nothrow) Node;
    return finishCreate(node, node && node->init());
}

bool Node::init() { return true; }

bool Node::initCoveringVisibleArea() {
    // Calls Node::init by name, because a virtual init() would lead back here from a class such as
    // Layer.
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

// --- tree ------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) {
        logError(kTag, "addChild: the child is null");
        return;
    }
    // Passing the child's own z and name keeps them as they are; the later assignment of the name
    // to itself is harmless for std::string.
    addChild(child, child->_localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logError(kTag, "addChild: the child is null");
        return;
    }
    addChild(child, localZOrder, child->_name);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) {
        logError(kTag, "addChild: the child is null");
        return;
    }
    // Checked before the tag is written, so a refused child is left unchanged.
    if (!canAdopt(this, child)) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) {
        logError(kTag, "addChild: the child is null");
        return;
    }
    if (!canAdopt(this, child)) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    if (!canAdopt(this, child)) return;
    // This is the parent's reference; detachChild or the parent's destructor gives it back.
    child->retain();
    _children.push_back(child);
    child->_parent = this;
    child->_localZOrder = z;
    child->_orderOfArrival = ++g_nextOrderOfArrival;
    _reorderChildDirty = true;
    // The displayed values are brought up to date before the child enters, so its onEnter already
    // sees the parent's opacity and colour. Without cascading the child keeps what it shows.
    if (_cascadeOpacity) child->updateDisplayedOpacity(_displayedOpacity);
    if (_cascadeColor) child->updateDisplayedColor(_displayedColor);
    // A child that joins a running parent enters at once. Otherwise it waits until the parent's
    // own onEnter reaches it.
    if (_running) {
        child->onEnter();
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
    }
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        logError(kTag, "removeChild: the child is null");
        return;
    }
    // Only compare the pointer until it is known to be ours: a node removed
    // before may be gone already.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) {
        logWarning(kTag, "removeChild: not a child of this node (removed already?)");
        return;
    }
    // The child's exit callbacks are still running further up the stack. A nested removal would
    // fire them a second time, so it is dropped and the outer call finishes the work.
    if (child->_beingRemoved) return;
    detachChild(child, size_t(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Callbacks below may drop the last outside reference to either node, yet both are still used
    // afterwards. These two references keep them alive until the function returns.
    RefPtr<Node> keepSelf(this);
    RefPtr<Node> keepChild(child);
    child->_beingRemoved = true;
    // The exit calls run while the child is still in the list and has its parent, so callbacks can
    // still reach the tree around it.
    if (child->_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the timers, actions and listeners stay registered but paused, and a node
    // added again later carries on with them.
    if (cleanup) child->cleanup();
    child->_beingRemoved = false;
    // The exit callbacks may have changed the list; look again where it was
    // first, then through the list.
    auto it = index < _children.size() && _children[index] == child
                  ? _children.begin() + static_cast<std::ptrdiff_t>(index)
                  : std::find(_children.begin(), _children.end(), child);
    // If the child is no longer listed here, there is no reference of this parent left to release.
    if (it == _children.end() || child->_parent != this) return;
    _children.erase(it);
    child->_parent = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    // Refused instead of searched for, in line with getChildByTag, which never matches this value.
    if (tag == INVALID_TAG) {
        logWarning(kTag, "removeChildByTag: invalid tag");
        return;
    }
    Node* child = getChildByTag(tag);
    if (!child) {
        logWarning(kTag, "removeChildByTag: no child with tag " + std::to_string(tag));
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    Node* child = getChildByName(name);
    if (!child) {
        logWarning(kTag, "removeChildByName: no child named \"" + name + "\"");
        return;
    }
    removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Counted copies let callbacks change the list or drop children during the walk. Children
    // added meanwhile are not in the copy and stay.
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    // Index 0 is only a first guess: children leave in list order, so the next one is usually at
    // the front and no search is needed.
    for (const RefPtr<Node>& child : snapshot)
        if (child->_parent == this && !child->_beingRemoved) detachChild(child.get(), 0, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) {
        logWarning(kTag, "reorderChild: not a child of this node");
        return;
    }
    child->_localZOrder = localZOrder;
    // A new number moves the child after its siblings of equal z, even if z itself did not change.
    // The list is put in order only at the next sortAllChildren.
    child->_orderOfArrival = ++g_nextOrderOfArrival;
    _reorderChildDirty = true;
}

Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    // When several children share a tag the first in the list wins, and sorting can change which
    // one that is.
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    // An empty name finds nothing; otherwise it would match the first child without a name.
    if (name.empty()) return nullptr;
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::sortAllChildren() {
    // Sorting waits until the order is needed, so many adds and reorders in between cost one sort.
    if (!_reorderChildDirty) return;
    std::stable_sort(_children.begin(), _children.end(), drawsBefore);
    _reorderChildDirty = false;
}

Scene* Node::getScene() const {
    // The walk begins with the node itself, so a scene returns itself. A tree with no scene above
    // the node gives null.
    for (const Node* n = this; n; n = n->_parent)
        if (auto* scene = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(scene);
    return nullptr;
}

// --- transform ---------------------------------------------------------------

void Node::markTransformDirty() { _transformDirty = true; }

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformDirty();
}

void Node::getPosition(float* x, float* y) const {
    if (x) *x = _position.x;
    if (y) *y = _position.y;
}

void Node::setPositionZ(float z) {
    _positionZ = z;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the content size: (0.5, 0.5) of 100 x 50 is (50, 25). It is
    // therefore worked out anew after a size change.
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
void Node::setScaleY(float scaleY) { setScale(_scaleX, scaleY); }

float Node::getScale() const {
    if (_scaleX != _scaleY) logWarning(kTag, "getScale: x and y scale differ; returning x");
    return _scaleX;
}

void Node::setRotation(float degrees) {
    _rotationZ = degrees;
    markTransformDirty();
}

void Node::setRotation3D(const Vec3& degrees) {
    _rotationX = degrees.x;
    _rotationY = degrees.y;
    _rotationZ = degrees.z;
    markTransformDirty();
}

Vec3 Node::getRotation3D() const { return Vec3(_rotationX, _rotationY, _rotationZ); }

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    markTransformDirty();
}

const Mat4& Node::getNodeToParentTransform() const {
    // A clean matrix is returned as stored. Setters that affect it must call markTransformDirty,
    // or the old placement stays in use.
    if (!_transformDirty) return _transform;
    Vec2 anchor = getAnchorPointInPoints();
    // With the anchor ignored the node's origin sits at its position; the
    // anchor is still the pivot of rotation and scale.
    Vec2 at = _ignoreAnchorPointForPosition ? _position + anchor : _position;
    // Factors are added on the right, so a point meets them in reverse: anchor shift, scale, skew,
    // rotation, position. With size 100 x 50, a middle anchor, scale 2 and position (200, 100),
    // the corner (0, 0) goes to (-50, -25), then (-100, -50), then (100, 50). With the anchor
    // ignored it lands at (150, 75).
    Mat4 t = Mat4::translation(at.x, at.y, _positionZ);
    if (_rotationX != 0.f) t = t * Mat4::rotationX(degreesToRadians(_rotationX));
    if (_rotationY != 0.f) t = t * Mat4::rotationY(degreesToRadians(_rotationY));
    if (_rotationZ != 0.f) t = t * Mat4::rotationZ(-degreesToRadians(_rotationZ));  // clockwise
    if (_skewX != 0.f || _skewY != 0.f) {
        Mat4 skew;
        skew.m[4] = std::tan(degreesToRadians(_skewX));  // x += tan(skewX) * y
        skew.m[1] = std::tan(degreesToRadians(_skewY));  // y += tan(skewY) * x
        t = t * skew;
    }
    if (_scaleX != 1.f || _scaleY != 1.f || _scaleZ != 1.f) t = t * Mat4::scaling(_scaleX, _scaleY, _scaleZ);
    // Moves the anchor to the origin, so that scale, skew and rotation turn about it and it ends
    // up exactly at the chosen position.
    if (anchor.x != 0.f || anchor.y != 0.f) t = t * Mat4::translation(-anchor.x, -anchor.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().getInversed(); }

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // Ancestors are multiplied on the left up to the root. The result is not cached, because a
    // moved ancestor marks only its own matrix dirty.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().getInversed(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measured from the anchor point instead of the bottom left corner: with size 100 x 50 and a
    // middle anchor, node point (60, 30) becomes (10, 5).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's space, as only this node's own transform is applied.
    return rectApplyTransform(Rect(0.f, 0.f, _contentSize.width, _contentSize.height), getNodeToParentTransform());
}

// --- look --------------------------------------------------------------------

void Node::setVisible(bool visible) { _visible = visible; }

void Node::setLocalZOrder(int z) {
    // An unchanged z keeps the arrival number too, so the node holds its place among equals;
    // calling reorderChild directly would move it.
    if (z == _localZOrder) return;
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

void Node::setOpacity(uint8_t opacity) {
    // The node's own value is kept apart from the displayed one, so it survives changes of the
    // parent's opacity.
    _realOpacity = opacity;
    uint8_t parentOpacity = 255;
    if (_parent && _parent->_cascadeOpacity) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // Integer division rounds down: an own opacity of 200 under 128 gives 25600 / 255 = 100. A
    // parent value of 255 changes nothing.
    _displayedOpacity = uint8_t(unsigned(_realOpacity) * parentOpacity / 255u);
    // This node's flag decides about its children only; whether its parent's value counts was
    // settled by the caller.
    if (_cascadeOpacity)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    Color3B parentColor = Color3B::WHITE;
    // White stands in when there is no parent or it does not cascade, since multiplying by 255 and
    // dividing by 255 leaves the own colour.
    if (_parent && _parent->_cascadeColor) parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Channels are scaled separately: red 200 under a parent's red 100 shows as 20000 / 255 = 78.
    _displayedColor.r = uint8_t(unsigned(_realColor.r) * parentColor.r / 255u);
    _displayedColor.g = uint8_t(unsigned(_realColor.g) * parentColor.g / 255u);
    _displayedColor.b = uint8_t(unsigned(_realColor.b) * parentColor.b / 255u);
    if (_cascadeColor)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (_cascadeOpacity == on) return;
    _cascadeOpacity = on;
    // Off: the children show their own opacity again.
    for (Node* child : _children) child->updateDisplayedOpacity(on ? _displayedOpacity : 255);
}

void Node::setCascadeColorEnabled(bool on) {
    if (_cascadeColor == on) return;
    _cascadeColor = on;
    // Switching off hands down white, the neutral factor, so the children return to their own
    // colours.
    for (Node* child : _children) child->updateDisplayedColor(on ? _displayedColor : Color3B::WHITE);
}

// --- life cycle --------------------------------------------------------------

void Node::onEnter() {
    // Runs while the node does not yet count as running. Children added here do not enter in
    // insertChild but are picked up by the snapshot below, and timers started here wait for
    // resume().
    if (_onEnterCallback) _onEnterCallback();
    _running = true;
    resume();
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    // An earlier child's onEnter may have removed this one, or it may have entered already; both
    // cases are skipped, so no child enters twice.
    for (const RefPtr<Node>& child : snapshot)
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    // Children that left or stopped running during an earlier sibling's callback are passed over.
    for (const RefPtr<Node>& child : snapshot)
        if (child->_parent == this && child->_running) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : snapshot)
        if (child->_parent == this && child->_running) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Called while the node is still running and its timers and actions are not yet paused; the
    // children exit after their parent.
    if (_onExitCallback) _onExitCallback();
    pause();
    _running = false;
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    for (const RefPtr<Node>& child : snapshot)
        if (child->_parent == this && child->_running) child->onExit();
}

void Node::cleanup() {
    // Member timers and actions hold references, so a removed node could stay alive without this.
    // Letting them go may drop the last such reference, which is why detachChild and the snapshot
    // below hold their own.
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    std::vector<RefPtr<Node>> snapshot(_children.begin(), _children.end());
    // The whole subtree is cleaned but stays together: children keep their parent and can be used
    // again.
    for (const RefPtr<Node>& child : snapshot) child->cleanup();
}

// --- drawing -----------------------------------------------------------------

void Node::visit(Renderer* renderer, const Mat4& parentTransform) {
    // An invisible node hides its whole subtree, whatever the children's own flags say.
    if (!_visible) return;
    Mat4 world = parentTransform * getNodeToParentTransform();
    // Both loops below rely on sorted children: the first stops at the first z that is not
    // negative.
    sortAllChildren();
    // Index loop: a draw may not add children, but a bad one must not
    // make us read past the end.
    size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, world);
    // Without a renderer the walk still sorts and refreshes transforms. With children at z -1, 0
    // and 2 the order is -1, this node, 0, 2.
    if (renderer) draw(renderer, world);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world);
}

void Node::draw(Renderer*, const Mat4&) {}

void collectDrawOrder(Node* root, std::vector<Node*>& out) {
    if (!root) return;
    // Splits the children as visit does, so what is drawn later stands later in the list.
    // Invisible nodes are listed as well, and what out already holds is kept.
    root->sortAllChildren();  // the order visit draws in
    const std::vector<Node*>& children = root->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectDrawOrder(children[i], out);
    out.push_back(root);
    for (; i < children.size(); ++i) collectDrawOrder(children[i], out);
}

// --- schedules ---------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // Also set for the per-frame update, so that the destructor removes this entry from the
    // scheduler.
    _hasClosureTimers = true;
    getScheduler()->scheduleUpdate(this, priority, !_running, false);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.f, kRepeatForever, 0.f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kRepeatForever, 0.f); }

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    if (!selector) {
        logError(kTag, "schedule: the selector is null");
        return;
    }
    // On a node that is not running the timer starts paused, and the resume in onEnter sets it
    // going.
    getScheduler()->schedule(selector, this, interval, repeat, delay, !_running);
}

// A repeat count of 0 means no further run after the first.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) {
    if (selector) getScheduler()->unschedule(selector, this);
}

bool Node::isScheduled(SEL_SCHEDULE selector) const { return getScheduler()->isScheduled(selector, this); }

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.f, kRepeatForever, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    schedule(callback, interval, kRepeatForever, 0.f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (!callback) {
        logError(kTag, "schedule: the callback is empty (key \"" + key + "\")");
        return;
    }
    // Closures cannot be compared with each other, so the key is the only way to find this timer
    // again for unschedule or isScheduled.
    if (key.empty()) {
        logError(kTag, "schedule: a closure needs a key");
        return;
    }
    _hasClosureTimers = true;
    // The callback is wrapped so that it may remove its own node while it runs.
    getScheduler()->schedule(keepingAlive(this, callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
    // Nothing is left for the destructor to unschedule until a new closure or update is scheduled.
    _hasClosureTimers = false;
}

// --- actions -----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        logError(kTag, "runAction: the action is null");
        return nullptr;
    }
    // Like timers, an action given to a node that is not running begins paused until onEnter.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

void Node::pause() {
    // Affects this node alone. Children are paused by their own onExit, so calling pause()
    // directly leaves them going.
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    // Must cover the same three managers as pause(), or something paused on exit would stay still
    // after the node enters again.
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }
EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

}  // namespace engine
