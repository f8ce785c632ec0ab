#pragma once
// Turns the player's finger on the play field into an aim and a held
// trigger. The battle places the controller on the bridge at the gun pivot
// (320, 143); it owns the aiming node, which carries every gun of the battle
// and the player's body, keeps the fingers that are down, aims from the
// finger that aims and, while that finger is held, steps the current gun
// once per frame. The gun keeps its own clock, so the controller has none.
//
// Fingers in the bottom band (screen y below 160) belong to the gun
// selector bar and are refused. The newest finger aims; lifting it stops
// firing even while others stay down, and the next move of one of those
// takes over. A finger straight on the pivot keeps the previous aim.
//
// Other parts reach the running controller through _running_controller,
// which is empty outside a battle; they do nothing then.
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class GUN;

class WeaponController : public engine::Node {
public:
    static WeaponController* create();

    static WeaponController* _running_controller;
    static std::string _person;  // the body's frame name
    static void setPerson(const std::string& name) { _person = name; }

    static constexpr float kBottomBand = 160;
    static constexpr float kMaxAim = 60;
    static constexpr int kGunZ = 1, kBodyZ = 5;
    static constexpr float kBodyY = -20;

    bool init() override;
    void onExit() override;

    // The gun goes onto the aiming node; the first one becomes current, the
    // others wait hidden.
    void pushWeapon(GUN* gun);
    void switchWeapon(GUN* gun);
    // A fresh listener; aim node and body upright; not firing.
    void active();
    // No touches until active: the listener is kept but unregistered.
    void deactive();
    void removeTouch();
    // Cuts the held trigger: fingers already down are no longer heard.
    void blockTouch();
    // The fury flash on the body.
    void viewFullCrity();
    void bodyNormal();
    bool autoChangeAble() const { return true; }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void motionStep(float dt);

    GUN* currentGun() const { return _currentGun; }
    engine::Node* aimingNode() const { return _aimNode; }
    engine::Sprite* body() const { return _body; }
    bool isFiring() const { return _firing; }
    // The installed listener, or null (after init, removeTouch, onExit).
    engine::EventListenerTouchOneByOne* touchListener() const { return _listener.get(); }

    // Bound by the battle scene; the controller never calls them.
    std::function<void()> furyStart;
    std::function<void()> furyEnd;

protected:
    WeaponController() = default;
    ~WeaponController() override;

private:
    void dropListener();
    void installListener();
    void stopFiring();
    // Steps 1 to 4 of aiming: aim point, bearing, clamp, _targetRotation.
    void aimAt(engine::Touch* touch);
    // Step 5: aiming node turned, body kept upright.
    void turnToAim();
    void removeFirst(engine::Touch* touch);

    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    std::vector<engine::RefPtr<engine::Touch>> _touches;
    engine::RefPtr<engine::Touch> _currentTouch;
    bool _firing = false;
    engine::Node* _aimNode = nullptr;
    GUN* _currentGun = nullptr;
    engine::Sprite* _body = nullptr;
    engine::RefPtr<engine::SpriteFrame> _bodyFrame;
};
