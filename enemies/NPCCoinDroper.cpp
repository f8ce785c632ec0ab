/*
 * Counts coinsLeft down in update, putting each NPCCoin into the dropper's own parent, and removes
 * the dropper once none is left or _able_to_drop is false.
 */
#include "enemies/NPCCoinDroper.h"

#include "enemies/NPCCoin.h"

namespace {
constexpr float kDropGap = 0.1f;  // logic s between two coins
}

bool NPCCoinDroper::_able_to_drop = false;

NPCCoinDroper* NPCCoinDroper::create(engine::Texture2D* texture, int count, const engine::Vec2& position) {
    auto* droper = new (std::nothrow) NPCCoinDroper;
    return engine::finishCreate(droper, droper && droper->init(texture, count, position));
}

bool NPCCoinDroper::init(engine::Texture2D* texture, int count, const engine::Vec2& position) {
    if (!initWithTexture(texture, engine::Rect(), false)) return false;
    setVisible(false);
    setPosition(position);
    coinsLeft = count > 0 ? count : 0;
    dropTimer = 0;
    scheduleUpdate();
    return true;
}

void NPCCoinDroper::update(float) {
    if (coinsLeft == 0 || !_able_to_drop) {
        removeFromParentAndCleanup(true);
        return;
    }
    dropTimer += LogicTimer::currentPassLogic;
    if (!(dropTimer > kDropGap)) return;
    // Counted before the checks below, so a coin that cannot be made is used up and the dropper
    // still ends.
    --coinsLeft;
    // Restarting from 0 discards the overshoot, so a frame releases at most one coin.
    dropTimer = 0;
    engine::Node* parent = getParent();
    if (!parent) return;
    if (NPCCoin* coin = NPCCoin::create(getTexture(), getPosition())) parent->addChild(coin, getLocalZOrder());
}
