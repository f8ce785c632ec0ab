/*
 * Loads one character's picture by the image name in its table row and darkens it when the profile
 * does not list the character as available. A picture that cannot be loaded leaves the head blank
 * but does not fail init.
 */
#include "menu/CharacterSelectHead.h"

#include <new>

#include "data/CharacterInfo.h"
#include "engine/TextureCache.h"
#include "profile/UserInfo.h"
#include "ui/UiPicture.h"

CharacterSelectHead* CharacterSelectHead::create(int characterId) {
    auto* head = new (std::nothrow) CharacterSelectHead;
    return engine::finishCreate(head, head && head->init(characterId));
}

bool CharacterSelectHead::init(int characterId) {
    if (!Sprite::init()) return false;
    _character_id = characterId;
    const CharacterInfo row = CharacterInfo::getInfoById(characterId);
    _texture_path = "Textures/Characters/Icons/" + row.image + "_0.pvr.ccz";
    if (engine::SpriteFrame* picture = loadUiPicture(_texture_path)) setSpriteFrame(picture);
    setAnchorPoint(engine::Vec2(0.5f, 0.f));
    _locked = !UserInfo::getInstance()->isCharacterAvailable(characterId);
    if (_locked) {
        setColor(engine::Color3B(0, 0, 0));
        if (engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("role_select_no_character.png")) {
            mark->setPosition(60.f, 56.f);
            addChild(mark);
        }
    }
    return true;
}

void CharacterSelectHead::onExit() {
    Sprite::onExit();
    // The path is kept from init because the cache entry is removed by the same key. Only the
    // cache's entry goes here, after the base class has finished its own exit.
    engine::TextureCache::getInstance()->removeTextureForKey(_texture_path);
}
