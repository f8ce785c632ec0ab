#pragma once
// A bar that shows the left part of its image, cut to a fraction from 0 to
// 1: set at once (setProgress) or run there linearly over a given time
// with a callback at the end (runProgressTo).
//
// Two forms: with one frame the view itself is the bar (anchor (0, 0));
// with a background and a bar frame the view shows the background and the
// bar is a child centred on it. The bar shows a private copy of its frame
// (copyFrame) whose rectangle is cut to the fraction on every show.
//
// A run moves by (target - current) / seconds per second and ends on the
// frame it passes its target: the fraction is set to the target, the
// callback runs once, then the bar shows the fraction as the callback left
// it. A run that has nothing to move (its target is the current fraction)
// ends on the next frame in the same way. setProgress stops a run without
// its callback; a new run replaces the callback of the one before.
//
// Leaving the stage drops the bar child and the frame copy; the view is
// not shown again after that. Main thread only.

#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

class ProgressView : public engine::Sprite {
public:
    using Callback = std::function<void()>;

    // One frame: the view is the bar. Null (with a log line) without a frame.
    static ProgressView* create(engine::SpriteFrame* bar);
    static ProgressView* create(const std::string& barName);
    // Background and bar. Null (with a log line) when either is missing.
    static ProgressView* create(engine::SpriteFrame* background, engine::SpriteFrame* bar);
    static ProgressView* create(const std::string& backgroundName, const std::string& barName);

    using engine::Sprite::init;
    bool init(engine::SpriteFrame* bar);
    bool setFrames(engine::SpriteFrame* background, engine::SpriteFrame* bar);
    bool setFrames(const std::string& backgroundName, const std::string& barName);
    void onExit() override;

    // Clamped to 0..1; stops a run (its callback does not run).
    void setProgress(float fraction);
    float getProgress() const { return _current; }
    // Target clamped to 0..1; an empty callback counts as one that does nothing.
    void runProgressTo(float target, float seconds, Callback callback);
    // Whether a run is going on.
    bool isRolling() const;
    float getTarget() const { return _target; }
    float getSpeed() const { return _speed; }
    // The per-frame step of a run.
    void rollingStep(float dt);
    // Does nothing; for callers that need no callback.
    void emptyCall() {}

    // The sprite whose frame is cut (the view itself in the one-frame form;
    // null once the view has left the stage).
    engine::Sprite* getBar() const { return _bar; }
    const engine::Vec2& getBarOffset() const { return _barOffset; }
    const engine::Rect& getClipRect() const { return _clip; }

protected:
    ProgressView() = default;
    // Copies the bar frame and takes the full rectangle from it.
    bool takeBarFrame(engine::SpriteFrame* bar);
    void show();

    engine::Sprite* _bar = nullptr;
    engine::Vec2 _barOffset;
    engine::Rect _clip;
    float _current = 0.f;
    float _target = 0.f;
    float _speed = 0.f;
    engine::Rect _full;
    engine::RefPtr<engine::SpriteFrame> _barFrame;
    Callback _callback;
    bool _endsNextFrame = false;  // a run with nothing to move
};
