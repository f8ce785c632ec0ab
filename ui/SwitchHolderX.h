#pragma once
// The game's horizontal swipe carousel over a ring of picture slots
// (SwitchSlot). The current slot stands at the centre (the node's origin)
// and three neighbours are shown on each side. A swipe drags the row: the
// current slot moves 1 / _neighbour_factor px per px of finger, its
// neighbours 1 px, and when the current slot passes half a spacing its
// neighbour takes its place and the switched callback runs. After release
// the row coasts (speed x 0.96 per frame while at least 30 px/s), then the
// current slot snaps back to the centre (a twentieth of the way per frame
// at 60 fps, ending once within 1 px).
//
// A ring of fewer than 7 slots gets 7 filler slots after its real ones and
// so has ends: the row stops where it would move a filler to the centre. A
// ring of 7 or more wraps around. Pictures load lazily from the current
// slot outwards once the ring is complete (addFinish).
//
// The owner writes the scales, the spacing factor, the bottom margin and
// the preselected id directly after create. A spacing factor of 0 or below
// (0 until the owner sets it) makes the row ignore drag and coasting steps
// (logged once); it still lays out and settles on the current slot.
// blockMotion refuses new touches and lets the row settle until
// resetMotion. A carousel that has left the stage takes no more touches.
// Main thread only.

#include <functional>
#include <vector>

#include "engine/ClippingRectangleNode.h"
#include "engine/EventDispatcher.h"
#include "engine/Touch.h"
#include "ui/SwitchSlot.h"

class SwitchHolderX : public engine::ClippingRectangleNode {
public:
    using SwitchedCallback = std::function<void(SwitchSlot*)>;

    static constexpr int kFillerSlots = 7;
    static constexpr int kShownEachSide = 3;
    static constexpr float kCoastSpeed = 30.f;
    static constexpr float kCoastDecay = 0.96f;
    static constexpr int kNoPreselection = -2;

    // The switched callback before one is set.
    static void emptySwitched(SwitchSlot*) {}

    // Null when init fails or the spacing is not above 0 (logged).
    static SwitchHolderX* create(float halfWidth, float halfHeight, int slotSpacing);

    bool init() override;
    // False (logged, nothing changed) for a spacing that is not above 0.
    bool setUp(float halfWidth, float halfHeight, int slotSpacing);
    // An empty callable counts as one that does nothing.
    void setSwitchedCallBack(const SwitchedCallback& callback);

    void clearSlots();
    // Null slots and slots that already have a parent are refused (logged).
    void addSlot(SwitchSlot* slot);
    void addFinish();
    void blockMotion();
    void resetMotion();
    void comfirmPosition();
    // Only the x of the step is used.
    void moveSlots(const engine::Vec2& step);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    bool onTouchBeganBlocked(engine::Touch* touch, engine::Event* event);
    void onTouchMovedBlocked(engine::Touch* touch, engine::Event* event);
    void onTouchEndedBlocked(engine::Touch* touch, engine::Event* event);
    void speedListener(float dt);
    void releaseStep(float dt);

    void onExit() override;

    // --- state, for owners and tests -----------------------------------------
    SwitchSlot* getCurrentSlot() const { return _current; }
    SwitchSlot* getFirstSlot() const { return _first; }
    SwitchSlot* getLastSlot() const { return _last; }
    int getSlotCount() const { return _slotCount; }
    const std::vector<SwitchSlot*>& getLeftWindow() const { return _leftWindow; }
    const std::vector<SwitchSlot*>& getRightWindow() const { return _rightWindow; }
    const engine::Vec2& getSpeed() const { return _speed; }
    float getHalfSpacing() const { return _halfSpacing; }
    engine::Touch* getTrackedTouch() const { return _tracked.get(); }
    bool isListening() const { return _listener->isRegistered() && _listener->isEnabled(); }
    bool isBlocked() const { return _blocked; }
    bool isReleasing() const;

    // Written by the owner after create.
    float _side_scale = 1.f;        // every slot but the current one
    float _center_scale = 1.f;      // the current slot when exactly centred
    float _neighbour_factor = 0.f;  // neighbours' px per px of the current slot
    float _touch_margin_top = 0.f;  // touch area above the clip rectangle
    float _touch_margin_bottom = 0.f;
    int _preselected_id = kNoPreselection;  // the slot with this id becomes current when added

protected:
    SwitchHolderX() = default;
    ~SwitchHolderX() override = default;

    bool inTouchArea(engine::Touch* touch) const;
    void setNormalHandlers();
    // The neighbour on that side becomes current; the windows follow.
    void switchTo(bool towardsLeft);

    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    engine::RefPtr<engine::Touch> _tracked;
    float _halfWidth = 0.f, _halfHeight = 0.f;
    int _slotCount = 0;
    int _leftShown = kShownEachSide, _rightShown = kShownEachSide;
    SwitchedCallback _switchedCallback = &SwitchHolderX::emptySwitched;
    SwitchSlot* _first = nullptr;
    SwitchSlot* _last = nullptr;
    SwitchSlot* _current = nullptr;
    std::vector<SwitchSlot*> _leftWindow, _rightWindow;  // nearest first
    engine::Vec2 _speed;
    engine::Vec2 _lastPosition;
    float _slotSpacing = 0.f, _halfSpacing = 0.f;
    bool _blocked = false;
    bool _warnedFactor = false;
};
