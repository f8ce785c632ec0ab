/*
 * Draws a health bar from two sprites: the view itself shows the background, and a child on it is
 * scaled to the fraction left. setFrames must have succeeded before setProgress has any effect.
 */
#include "ui/NpcHPView.h"

#include <cmath>

#include "engine/Log.h"

using namespace engine;

NpcHPView* NpcHPView::create(SpriteFrame* background, SpriteFrame* bar) {
    auto* view = new (std::nothrow) NpcHPView;
    return engine::finishCreate(view, view && view->setFrames(background, bar));
}

bool NpcHPView::setFrames(SpriteFrame* background, SpriteFrame* bar) {
    if (!background || !bar) {
        logError("ui", std::string("health bar: no ") + (background ? "bar" : "background") + " frame");
        return false;
    }
    if (!initWithSpriteFrame(background)) return false;
    Sprite* barSprite = Sprite::createWithSpriteFrame(bar);
    if (!barSprite) return false;
    // Scaling works from the anchor, so the bar shrinks towards its left edge.
    barSprite->setAnchorPoint(Vec2::ZERO);
    const Size& back = getContentSize();
    const Size& front = barSprite->getContentSize();
    // A 90 by 8 bar on a 100 by 12 background lands at (5, 2).
    barSprite->setPosition((back.width - front.width) / 2.f, (back.height - front.height) / 2.f);
    // The old bar goes only once its replacement exists.
    if (_bar) removeChild(_bar, true);
    addChild(barSprite);
    _bar = barSprite;
    return true;
}

void NpcHPView::setProgress(float fraction) {
    if (!_bar) return;
    _bar->setScaleX(fraction > 0.f ? fraction : 0.f);  // NaN counts as empty too
}
