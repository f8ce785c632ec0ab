#pragma once
// A moving belt of the factory map: a column of tiles that scrolls up or
// down and carries the enemies standing in its band (from the belt's y to
// y + height, in its parent's coordinates, which are the field's).
//
// Every frame the main thread moves the tiles by the battle clock's scaled
// step times the speed and stores that distance as the belt's step. A step
// worker (engine/Clock.h), every 30 ms, takes the enemy registry's lock
// (try-lock, 4 ms between tries) and links every registered enemy in the
// band to the step and unlinks the others from it; a linked enemy adds the
// step to its y in its own update. Until its first setSpeed a belt moves
// down at 16 px/s and reverses every 10 s.
//
// Lifetime. The worker holds a reference to its belt, so the belt outlives
// it. Leaving the stage stops the carrying: the run flag is cleared, then,
// under the registry's lock, every enemy is unlinked from the step; the
// worker tests the flag again under the lock and links nobody once it is
// clear. The belt is destroyed when both it and the worker have let go
// (on the main thread: a last release on a worker thread goes through
// the engine's deferred delete). A belt that loses its last other reference
// without having left the stage stops the same way. A belt whose worker
// cannot start carries nobody; its tiles still move.
//
// Shared with the worker, all atomic: the run and done flags, the step and
// the band.

#include <atomic>
#include <vector>

#include "app/LogicTimer.h"
#include "engine/Clock.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

class RunningBoard : public engine::Sprite, public LogicTimer {
public:
    static constexpr float kFirstSpeed = -16;    // px/s
    static constexpr float kSwingPeriod = 10;    // s
    static constexpr int kPassMs = 30, kRetryMs = 4;

    // A belt over height px of tiles drawn from frames; null when frames is
    // empty, a frame is missing, the first frame has no height or height is
    // negative.
    static RunningBoard* create(const std::vector<engine::SpriteFrame*>& frames, float height);

    virtual bool init(const std::vector<engine::SpriteFrame*>& frames, float height);

    // The belt keeps this speed (px/s, positive up the field) until set again.
    void setSpeed(float value);
    // The frame step: swing, step, tiles.
    void loopStep(float dt);
    // One turn of the worker; it ends once the run flag is clear.
    engine::NextStep searchOnBoardNpcs();

    void setPosition(const engine::Vec2& position) override;
    using engine::Node::setPosition;
    void onExit() override;

    bool isCarrying() const { return runFlag.load(std::memory_order_acquire); }
    const std::atomic<float>* stepAddress() const { return &step; }

    std::vector<engine::RefPtr<engine::SpriteFrame>> tileFrames;
    int lastFrameIndex = 0;
    float height = 0;
    float speed = kFirstSpeed;
    // The distance of the last frame; linked enemies add it to their y.
    std::atomic<float> step{0};
    float swingPeriod = kSwingPeriod;
    float swingTimer = 0;
    float tileHeight = 0;
    int tileCount = 0;
    std::vector<engine::Sprite*> tiles;  // children
    std::atomic<bool> runFlag{false};
    std::atomic<bool> doneFlag{true};
    bool swinging = true;

protected:
    RunningBoard() = default;
    // The last reference but the worker's going stops the carrying.
    void releaseAction() override;

private:
    // Clears the run flag and unlinks every enemy from the step.
    void stopCarrying();
    void publishBand();
    engine::SpriteFrame* drawFrame() const;

    // The band the worker tests: y and y + height.
    std::atomic<float> _bandLow{0}, _bandHigh{0};
};

