#include "weapons/DamageView.h"

#include <array>
#include <vector>

#include "engine/Random.h"
#include "ui/NumberView.h"

engine::RefPtr<engine::Texture2D> DamageView::_bigTexture;
std::array<engine::RefPtr<engine::SpriteFrame>, 10> DamageView::viewFrames_0;
std::array<engine::RefPtr<engine::SpriteFrame>, 10> DamageView::viewFrames_1;

DamageView* DamageView::create(int value, int style, const engine::Vec2& position) {
    auto* view = new (std::nothrow) DamageView;
    return engine::finishCreate(view, view && view->init(value, style, position));
}

bool DamageView::init(int value, int style, const engine::Vec2& position) {
    if (!engine::Sprite::init()) return false;
    if (_bigTexture) setTexture(_bigTexture.get());
    setTextureRect(engine::Rect());
    const auto& frames = style == 1 ? viewFrames_1 : viewFrames_0;

    // Least significant digit first, as the glyph row lays them out from the
    // right. An int has at most 10 digits; 0 and below show a single 0.
    std::vector<engine::SpriteFrame*> rightToLeft;
    int v = value;
    do {
        rightToLeft.push_back(frames[static_cast<size_t>(v > 0 ? v % 10 : 0)].get());
        v /= 10;
    } while (v > 0);
    layoutGlyphRow(this, rightToLeft, 0.f, 0.5f, engine::Color3B::WHITE);
    // The row's half width, now the view's x, centres the number on the hit.
    setPosition(position.x + getPositionX(), position.y);
    velocityX = static_cast<float>(engine::Random::randomInt(-120, 120));
    velocityY = static_cast<float>(engine::Random::randomInt(400, 560));
    schedule(schedule_selector(DamageView::jumpStep));
    scheduleOnce(schedule_selector(DamageView::delayRemove), kLife);
    return true;
}

void DamageView::jumpStep(float dt) {
    setPosition(getPosition() + engine::Vec2(velocityX, velocityY) * dt);
    velocityY -= kGravity * dt;
}

void DamageView::delayRemove(float) { removeFromParentAndCleanup(true); }
