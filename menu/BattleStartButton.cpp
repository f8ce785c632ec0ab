/*
 * Looks the three frames up by name in the shared sprite frame cache, so they have to be
 * registered there before create() is called. The lookups take place only when the allocation has
 * succeeded.
 */
#include "menu/BattleStartButton.h"

#include <new>

#include "engine/SpriteFrameCache.h"

BattleStartButton* BattleStartButton::create(const std::string& normal, const std::string& pressed,
                                             const std::string& locked) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    auto* button = new (std::nothrow) BattleStartButton;
    return engine::finishCreate(button, button && button->init(frames->getSpriteFrameByName(normal),
                                                               frames->getSpriteFrameByName(pressed),
                                                               frames->getSpriteFrameByName(locked)));
}
