#pragma once
// A separately hittable part of a sprite-built boss (boss 8's blockers,
// wings and plates, boss 19's pods and guns): an enemy drawn on the boss's
// body that shows its own frame and, once destroyed, its dead frame. It is
// hit inside a rectangle placed on the screen from the boss's parts: the
// class says where the rectangle's origin lies (boxOrigin), and every
// publication copies the box, so the workers never read another node. It
// never counts as an enemy of the wave, gives one point and drops nothing;
// no moving floor carries it. A hit flashes it red for 0.1 s.
//
// Main thread only, apart from checkBullethit (see NPC).

#include "enemies/NPC.h"

class BossPart : public NPC {
public:
    static constexpr int kEnemyId = 92081;

    void setOtherDis(std::atomic<float>*) override {}
    void removeOtherDis(std::atomic<float>*) override {}
    bool forceMove(float, float) override { return false; }
    bool checkBullethit(const engine::Vec2& point) override;
    void goHurt() override;
    // Also the box on the screen.
    void publishHitView() override;

    void whiteBack(float dt);
    // The hit rectangle on the screen published last (empty before).
    engine::Rect publishedBox() const;

    engine::RefPtr<engine::SpriteFrame> deadFrame;
    engine::Rect hitRect;  // from boxOrigin
    bool destroyed = false;

protected:
    BossPart() = default;
    // The shared init steps; frame or deadFrame may be null (nothing drawn).
    bool initPart(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame, const engine::Rect& rect, float hp);
    // Where hitRect's origin lies on the screen now; false while the boss
    // the part hangs from is not there. Main thread, npcMutex held.
    virtual bool boxOrigin(engine::Vec2* origin) const = 0;
    // The first destruction's common steps: destroyed, out of the
    // registry, the dead frame. False when it was destroyed already.
    bool breakOff();

private:
    engine::Rect _box;  // on the screen; under npcMutex
    bool _boxKnown = false;
};
