/*
 * Turns a picture path into a sprite frame as large as its texture, or else looks the same name up
 * in the sprite-frame cache.
 */
#include "ui/UiPicture.h"

#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

engine::SpriteFrame* loadUiPicture(const std::string& imagePath) {
    if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(imagePath))
        return engine::SpriteFrame::create(texture, engine::Rect(engine::Vec2::ZERO, texture->getContentSize()));
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(imagePath);
}
