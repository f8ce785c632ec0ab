/*
 * Builds one enemy row and fills it from a kill record. init sets up the frame, a placeholder
 * portrait and two digit views; setData looks the enemy up by id, swaps in its portrait and writes
 * the numbers. The full-width score stays in _score, which the record tab adds to its running
 * total right after setData.
 */
#include "tasks/MenuOptionPageMonster.h"

#include <new>

#include "data/EnemyInfo.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "profile/ProfileText.h"
#include "tasks/MenuOptionPageWeapon.h"
#include "ui/NodePlacement.h"
#include "ui/NumberView.h"
#include "ui/UiPicture.h"

using engine::Vec2;

MenuOptionPageMonster* MenuOptionPageMonster::createPage() {
    auto* row = new (std::nothrow) MenuOptionPageMonster;
    return engine::finishCreate(row, row && row->init());
}

bool MenuOptionPageMonster::init() {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Menu_Option_Page_record_gwk.png");
    // The background frame is essential, so init fails without it; a missing portrait or digit
    // view is tolerated, and setData skips it.
    if (!frame || !initWithSpriteFrame(frame)) return false;
    _icon = ui::placed(engine::Sprite::createWithSpriteFrame(loadUiPicture("empty_box.pvr.ccz")), this,
                       Vec2(64.f, 120.f));
    if (_icon) _icon->setScale(0.75f);
    _kills_view = addRecordDigits(this, Vec2(29.f, 42.f), engine::Color3B(255, 0, 0), 0.8f);
    _score_view = addRecordDigits(this, Vec2(29.f, 13.f), engine::Color3B(255, 126, 0), 0.8f);
    return true;
}

void MenuOptionPageMonster::setData(EnemyInfoData data) {
    const EnemyInfo row = EnemyInfo::getInfoById(data.id);
    // Kills come from the server and points from an updatable table: the
    // product of two ints always fits 64 bits.
    _score = int64_t{data.kills} * row.point;
    if (_icon) {
        _icon->setSpriteFrame(row.image + ".png");
        if (data.kills <= 0) {
            _icon->setColor(engine::Color3B(0, 0, 0));
            _icon->setOpacity(kUnknownOpacity);
        }
    }
    if (_kills_view) _kills_view->setNumber(data.kills);
    // The view takes an int, so a score of 3000000000 is shown as 2147483647 while _score keeps
    // the real value.
    if (_score_view) _score_view->setNumber(profile_text::clampToInt(_score));
}

void MenuOptionPageMonster::onExit() {
    removeAllChildrenWithCleanup(true);
    _icon = nullptr;
    _kills_view = _score_view = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Sprite::onExit();
}
