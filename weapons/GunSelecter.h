#pragma once
// The gun selector bar: the board along the bottom of the battle screen with
// one slot button per equipped gun, at x 170, 320 and 470 for set-up slots
// 0, 1 and 2 (a slot without a gun shows its lock mark).
//
// Touches: a touch that begins on the board between x 95 and the right
// limit (75 px right of the last added button) and not above y 160 selects
// the nearest button (the earlier one on a tie) and is swallowed; its first
// move selects the button nearest to the new point, later moves are
// ignored. Everything else is left to the listeners below.
//
// The board also starts, stops and resets the guns for the HUD and the
// battle scene through the running weapon controller, and switches to the
// first usable gun after an overheat. Main thread only.

#include <vector>

#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

class GUN;
class GunSelectButton;

class GunSelecter : public engine::Sprite {
public:
    static constexpr float kLeftEdge = 95.f;
    static constexpr float kTopEdge = 160.f;

    static GunSelecter* create();

    bool init() override;
    void onExit() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The button of `gun` in set-up slot `slot` (0 to 2).
    void pushWeapon(GUN* gun, int slot);
    void reSelect();
    void selectNext();
    // Selects the first gun not locked by an overheat; false when none is.
    bool selectColdOne();
    void lockWeapon();
    void unlockWeapon();
    void pauseWeapon();
    void resetWeapon();

    const std::vector<GunSelectButton*>& getButtons() const { return _buttons; }
    float getRightLimit() const { return _rightLimit; }
    const std::vector<engine::Sprite*>& getLockMarks() const { return _lockMarks; }

private:
    GunSelecter() = default;
    GunSelectButton* nearest(const engine::Vec2& point) const;

    std::vector<GunSelectButton*> _buttons;  // children of the board
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    float _rightLimit = 0.f;
    engine::Touch* _tracked = nullptr;  // compared only, never read
    std::vector<engine::Sprite*> _lockMarks;
};
