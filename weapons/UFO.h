#pragma once
// The rescue flyer: one flying saucer per living civilian, up to ten (and
// one even with none), each starting beyond the right edge at (720, 640).
// A flyer claims a random civilian as it starts (the civilian leaves the
// living lists then), flies to 192 px above it, lifts it in its light beam
// and carries it off the bottom of the screen, where the player's hit
// points change by minus the civilian's damage. A flyer without a civilian
// crosses to the middle and out to the left in 2 s. Flights average 400 px
// a second over the straight distance at their start.
//
// Positions are the flyer's own in the battle's world holder (origin at the
// screen point (320, 480)); its pictures are drawn 320 px left and 480 px
// below, so the saucer stands at the screen point of the flyer's position.
//
// The flyer keeps a weak handle to its civilian: a civilian that leaves the
// stage while claimed (killed, or the wave list cleared) leaves the flyer
// flying on empty, never touching it again. Main thread only.

#include "engine/Node.h"
#include "engine/NodeHandle.h"
#include "engine/Sprite.h"

class NpcCivilian;

class UFO : public engine::Node {
public:
    // Flyers for the living civilians in parent (the world holder) at z 20.
    static void ActiveOnce(engine::Node* parent);

    static constexpr int kMostFlyers = 10;
    static constexpr int kZ = 20;
    static constexpr float kSpeed = 400;  // px per second
    static constexpr float kAbove = 192;
    static const engine::Vec2 kStart, kMiddle, kLeftOut, kBottomOut;

    bool init() override;
    // The pick-up, at the end of the flight to the civilian.
    void catchTarget();

    engine::Sprite* light = nullptr;
    engine::NodeHandle<NpcCivilian> civilian;
    bool claimed = false;  // a civilian was claimed at the start

protected:
    UFO() = default;
    ~UFO() override = default;

private:
    static UFO* createOne();
    void deliver();
};
