/*
 * Each publication works out the screen box from boxOrigin and hitRect, and the hit test and
 * publishedBox read that copy. breakOff takes the part out of the registry but leaves its node in
 * place.
 */
#include "bosses/BossPart.h"

namespace {

constexpr float kFlash = 0.1f;
const engine::Color3B kRed(255, 0, 0);
const engine::Color3B kWhite(255, 255, 255);

}  // namespace

bool BossPart::initPart(engine::SpriteFrame* frame, engine::SpriteFrame* deadFrame_, const engine::Rect& rect,
                        float hp_) {
    deadFrame = deadFrame_;
    hitRect = rect;
    destroyed = false;
    if (!NPC::init()) return false;
    if (frame) setSpriteFrame(frame);
    enemyId = kEnemyId;
    score = 1;
    coinCount = 0;
    countsAsEnemy = false;
    hp = hp_;
    return true;
}

void BossPart::publishHitView() {
    NPC::publishHitView();
    engine::Vec2 origin;
    _boxKnown = boxOrigin(&origin);
    // An origin of (100, 600) with a hitRect at (-20, 10) sized 40 x 30 gives x 80..120 and y
    // 610..640. Without an origin the old box stays stored, but _boxKnown keeps both readers from
    // using it.
    if (_boxKnown)
        _box = engine::Rect(origin.x + hitRect.origin.x, origin.y + hitRect.origin.y, hitRect.size.width,
                            hitRect.size.height);
}

engine::Rect BossPart::publishedBox() const { return _boxKnown ? _box : engine::Rect(); }

bool BossPart::checkBullethit(const engine::Vec2& point) {
    if (!hitView.published || !_boxKnown) return false;
    return point.x >= _box.getMinX() && point.x <= _box.getMaxX() && point.y >= _box.getMinY() &&
           point.y <= _box.getMaxY();
}

void BossPart::goHurt() {
    setColor(kRed);
    unschedule(schedule_selector(BossPart::whiteBack));
    scheduleOnce(schedule_selector(BossPart::whiteBack), kFlash);
}

void BossPart::whiteBack(float) { setColor(kWhite); }

bool BossPart::breakOff() {
    // A repeated call stops here, so pushOut runs once.
    if (destroyed) return false;
    destroyed = true;
    pushOut();
    if (deadFrame) setSpriteFrame(deadFrame.get());
    return true;
}
