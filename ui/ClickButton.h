#pragma once
// The game's touch button: a sprite with a normal, a pressed and a locked
// picture that claims a touch starting inside it and reports the outcome
// through three callbacks.
//
// A press starts when a touch begins inside the button (edges count as
// inside) and no blocker refuses it. It ends:
//   released   - the touch ends inside;
//   cancelled  - the touch ends outside, moves more than 24 px from where it
//                went down, leaves the button, a blocker objects, the press
//                is held for 1.0 s, the button is locked, or another button
//                is pressed (at most one button holds a press at a time).
// Once cancelled, nothing more happens for that touch. Every press plays the
// click sound. The look is back to normal when the released or cancelled
// callback runs.
//
// A button that has left the stage no longer reacts to touches. The three
// frames are kept by the button (a reference each), so a frame removed from
// the sprite-frame cache stays valid for it.
//
// loopPauseNode / loopResumeNode pause and resume a whole node tree.

#include <functional>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Touch.h"

class ClickButton : public engine::Sprite {
public:
    using Callback = std::function<void()>;
    // True when the button must not take, or must give up, the touch.
    using Blocker = std::function<bool(engine::Touch*)>;

    static void doNothing() {}

    // Frame names are looked up in the sprite-frame cache; null when a frame
    // cannot be had (strict mode) or init fails.
    static ClickButton* create(const std::string& normal, const std::string& pressed, const std::string& locked);
    static ClickButton* create(engine::SpriteFrame* normal, engine::SpriteFrame* pressed,
                               engine::SpriteFrame* locked);

    ClickButton();

    // --- looks (virtual so subclasses can show presses their own way) ----
    virtual void effectPress();
    virtual void effectRelease();
    virtual void effectLock();
    // Makes `target` look like this button and puts it at this button's
    // world position (the target is expected in a full-screen layer at the
    // world origin).
    virtual void copyViewType(ClickButton* target);
    virtual void lockButton();
    virtual void unlockButton();
    using engine::Sprite::init;
    // The normal frame gives the content size, which is the touch area.
    virtual bool init(engine::SpriteFrame* normal, engine::SpriteFrame* pressed, engine::SpriteFrame* locked);

    void copyViewPosition(ClickButton* target);

    // --- callbacks and sound ---------------------------------------------
    // Also sets the click sound to "sfx_tab_click" (tab buttons).
    void setPressedCallBack(const Callback& callback);
    void setReleasedCallBack(const Callback& callback);
    void setCanceledCallBack(const Callback& callback);
    // Call after setPressedCallBack, which would overwrite it.
    void setClickEffect(const std::string& soundName);
    const std::string& getClickEffect() const { return _clickSound; }

    // --- frames ------------------------------------------------------------
    // Shown at once unless the button is locked.
    void setFrameNormal(engine::SpriteFrame* frame);
    // Shown at the next press / lock.
    void setFramePressed(engine::SpriteFrame* frame);
    void setFrameLocked(engine::SpriteFrame* frame);
    void setFrameNormal(const std::string& name);
    void setFramePressed(const std::string& name);
    void setFrameLocked(const std::string& name);
    engine::SpriteFrame* getFrameNormal() const { return _frameNormal.get(); }
    engine::SpriteFrame* getFramePressed() const { return _framePressed.get(); }
    engine::SpriteFrame* getFrameLocked() const { return _frameLocked.get(); }

    // --- red-point badge -----------------------------------------------------
    // The badge picture of every button; each scene sets it before its
    // buttons show badges.
    static void setRedPointFrame(engine::SpriteFrame* frame);
    static engine::SpriteFrame* getRedPointFrame() { return _red_point_frame; }
    // Added to the badge's place at the top-right corner; set it before
    // showing the badge.
    void setRedPointOffset(float x, float y);
    void showRedPoint();
    void removeRedPoint();
    bool isRedPointShown() const { return _badgeShown; }
    engine::Sprite* getRedPoint() const { return _badge; }

    // --- state -------------------------------------------------------------
    // Cancels a press in progress unless the button is locked.
    void forceRelease();
    void swallowTouches(bool swallow);
    void pushNewBlocker(const Blocker& blocker);
    bool isPressed() const { return _pressed; }
    bool isLocked() const { return _locked; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _listener.get(); }
    // The button that holds a press now, or null.
    static ClickButton* getLastPressed() { return _lastPressed; }

    // --- touch handlers and state steps ------------------------------------
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    bool switchPressed();
    void switchReleased();
    void switchCanceled();
    void autoCancel(float dt);

    // Whether a touch lies on the button: 0 <= x <= width, 0 <= y <= height
    // in the button's own space.
    bool isTouchInside(engine::Touch* touch) const;

    void onExit() override;

    static constexpr float kDragLimit = 24.f;
    static constexpr float kHoldLimit = 1.0f;

protected:
    ~ClickButton() override;

    // The sprite shows `normal` and the three looks are stored; no touch
    // listener is made. For buttons whose touches come from elsewhere (a
    // board that owns them, a listener of the button's own).
    bool initLooks(engine::SpriteFrame* normal, engine::SpriteFrame* pressed, engine::SpriteFrame* locked);

    bool isBlocked(engine::Touch* touch) const;
    // Ends a press: the shared part of release and cancel.
    void endPress(const Callback& callback);

    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    bool _pressed = false;
    bool _locked = false;
    bool _badgeShown = false;
    engine::RefPtr<engine::SpriteFrame> _frameNormal;
    engine::RefPtr<engine::SpriteFrame> _framePressed;
    engine::RefPtr<engine::SpriteFrame> _frameLocked;
    Callback _pressedCallback = &ClickButton::doNothing;
    Callback _releasedCallback = &ClickButton::doNothing;
    Callback _canceledCallback = &ClickButton::doNothing;
    std::string _clickSound = "sfx_button_default";
    std::vector<Blocker> _blockers;
    engine::Sprite* _badge = nullptr;  // a child while shown
    float _badgeOffsetX = 0.f, _badgeOffsetY = 0.f;

    static ClickButton* _lastPressed;
    static engine::SpriteFrame* _red_point_frame;  // retained
};

// A plain picture used as a button: one frame for all three looks, a press
// shown by shrinking to 0.95.
class ClickButtonBoard : public ClickButton {
public:
    static ClickButtonBoard* create(engine::SpriteFrame* frame);
    static ClickButtonBoard* create(const std::string& frameName);

    void effectPress() override;
    void effectRelease() override;
    void effectLock() override;

    static constexpr float kPressedScale = 0.95f;
};

// Pause / resume the node and every node under it, parents first.
void loopPauseNode(engine::Node* node);
void loopResumeNode(engine::Node* node);
