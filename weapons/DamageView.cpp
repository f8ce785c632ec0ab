#include "weapons/DamageView.h"

#include <array>

#include "engine/Random.h"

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

    // Least significant digit first, each placed left of the ones before.
    // An int has at most 10 digits; 0 and below show a single 0.
    std::array<int, 10> digits{};
    size_t count = 0;
    for (int v = value; v > 0; v /= 10) digits[count++] = v % 10;
    if (count == 0) count = 1;
    float width = 0;
    for (size_t i = 0; i < count; ++i) {
        engine::SpriteFrame* frame = frames[static_cast<size_t>(digits[i])].get();
        engine::Sprite* digit = frame ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create();
        if (!digit) continue;
        const float w = digit->getContentSize().width;
        digit->setPositionX(-(width + w / 2));
        addChild(digit);
        width += w;
    }
    setPosition(position.x + width / 2, position.y);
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
