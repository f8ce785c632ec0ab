/*
 * Cuts a bar image to a fraction of its width and redraws it when that fraction is set or moved.
 * init or setFrames must succeed first, because they fill _bar and _barFrame, without which show
 * returns early. setProgress writes _current directly, while runProgressTo schedules rollingStep
 * to move it frame by frame. Both paths end in show, which measures each cut from the uncut
 * rectangle in _full.
 */
#include "ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "ui/NumberView.h"

using namespace engine;

namespace {
const char* const kTag = "ui";

// NaN is caught first because std::clamp would hand it back unchanged, its comparisons with the
// limits being false. Infinities clamp to 0 or 1.
float clampFraction(float value) {
    if (std::isnan(value)) {
        logWarning(kTag, "progress bar: a fraction that is not a number counts as 0");
        return 0.f;
    }
    return std::clamp(value, 0.f, 1.f);
}

SpriteFrame* frameByName(const std::string& name) {
    return SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

// A failed build deletes the view directly, as autorelease has not been called yet. On success
// setProgress replaces the -1 left in _current by the build step, so a new bar starts empty.
template <class Build>
ProgressView* finish(ProgressView* view, Build build) {
    if (!build(view)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    view->setProgress(0.f);
    return view;
}
}  // namespace

ProgressView* ProgressView::create(SpriteFrame* bar) {
    return finish(new ProgressView, [bar](ProgressView* view) { return view->init(bar); });
}

ProgressView* ProgressView::create(const std::string& barName) { return create(frameByName(barName)); }

ProgressView* ProgressView::create(SpriteFrame* background, SpriteFrame* bar) {
    return finish(new ProgressView, [&](ProgressView* view) { return view->setFrames(background, bar); });
}

ProgressView* ProgressView::create(const std::string& backgroundName, const std::string& barName) {
    return create(frameByName(backgroundName), frameByName(barName));
}

bool ProgressView::takeBarFrame(SpriteFrame* bar) {
    _barFrame = copyFrame(bar);
    if (!_barFrame) return false;
    _full = _barFrame->getRect();
    _clip = Rect(_full.origin.x, _full.origin.y, 0.f, _full.size.height);
    return true;
}

bool ProgressView::init(SpriteFrame* bar) {
    if (!bar) {
        logError(kTag, "progress bar: no bar frame");
        return false;
    }
    if (!takeBarFrame(bar) || !initWithSpriteFrame(_barFrame.get())) return false;
    setAnchorPoint(Vec2::ZERO);
    _bar = this;
    const Size& size = getContentSize();
    _barOffset = Vec2((size.width - _full.size.width) / 2.f, (size.height - _full.size.height) / 2.f);
    setPosition(_barOffset);
    _current = -1.f;
    return true;
}

bool ProgressView::setFrames(SpriteFrame* background, SpriteFrame* bar) {
    if (!background || !bar) {
        logError(kTag, std::string("progress bar: no ") + (background ? "bar" : "background") + " frame");
        return false;
    }
    if (!initWithSpriteFrame(background) || !takeBarFrame(bar)) return false;
    Sprite* barSprite = Sprite::createWithSpriteFrame(_barFrame.get());
    if (!barSprite) return false;
    barSprite->setAnchorPoint(Vec2::ZERO);
    const Size& size = getContentSize();
    // Centres the bar: a 200 x 30 background with a 180 x 20 bar gives (10, 5). With the bar's
    // anchor at (0, 0) its left edge stays there while the width changes.
    _barOffset = Vec2((size.width - _full.size.width) / 2.f, (size.height - _full.size.height) / 2.f);
    barSprite->setPosition(_barOffset);
    addChild(barSprite);
    _bar = barSprite;
    _current = -1.f;
    return true;
}

bool ProgressView::setFrames(const std::string& backgroundName, const std::string& barName) {
    return setFrames(frameByName(backgroundName), frameByName(barName));
}

void ProgressView::setProgress(float fraction) {
    _current = clampFraction(fraction);
    unschedule(schedule_selector(ProgressView::rollingStep));
    _callback = nullptr;
    _endsNextFrame = false;
    show();
}

void ProgressView::runProgressTo(float target, float seconds, Callback callback) {
    _callback = std::move(callback);
    _target = clampFraction(target);
    // Going from 0.25 to 0.75 in 2 seconds gives 0.25 per second. A zero time with a distance to
    // cover gives an infinite speed, so the first step with dt above 0 passes the target.
    _speed = (_target - _current) / seconds;
    // Nothing to move (or no sensible speed): the strict end test would
    // never fire, so the run ends on the next frame.
    _endsNextFrame = _target == _current || std::isnan(_speed);
    if (_endsNextFrame) _speed = 0.f;
    unschedule(schedule_selector(ProgressView::rollingStep));
    schedule(schedule_selector(ProgressView::rollingStep));
}

bool ProgressView::isRolling() const { return isScheduled(schedule_selector(ProgressView::rollingStep)); }

void ProgressView::rollingStep(float dt) {
    RefPtr<ProgressView> keep(this);  // the callback may remove the view
    bool ended = _endsNextFrame;
    if (!ended) {
        _current += _speed * dt;
        // The test is strict. From 0 to 0.5 in 1 second with frames of 0.25 s, four steps reach
        // exactly 0.5; the fifth reaches 0.625, ends the run, and _current is put back to 0.5.
        ended = _speed > 0.f ? _current > _target : _current < _target;
    }
    if (!ended) {
        show();
        return;
    }
    _current = _target;
    _endsNextFrame = false;
    unschedule(schedule_selector(ProgressView::rollingStep));
    // Holding the function in a local lets it finish safely even if it stores a new _callback
    // while it runs.
    Callback done;
    done.swap(_callback);  // the callback may start the next run
    if (done) done();
    show();
}

void ProgressView::show() {
    if (!_bar || !_barFrame) return;  // left the stage
    // The width comes from _full, not from the last cut, so repeated cuts do not add up: 200 px at
    // 0.25 shows the leftmost 50 px.
    float width = _full.size.width * _current;
    _clip = Rect(_full.origin.x, _full.origin.y, width, _full.size.height);
    SpriteFrame* cut = SpriteFrame::create(_barFrame->getTexture(), _clip, _barFrame->isRotated(),
                                           _barFrame->getOffset(), Size(width, _full.size.height));
    _bar->setSpriteFrame(cut);
}

void ProgressView::onExit() {
    removeAllChildrenWithCleanup(true);
    // The child _bar may point to has just been removed, so the pointer must go too; show then
    // does nothing.
    _bar = nullptr;
    _barFrame.reset();
    Sprite::onExit();
}
