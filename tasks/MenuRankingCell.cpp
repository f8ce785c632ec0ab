/*
 * Builds one line of the ranking list, with a medal or a number for the place, then score and
 * nickname. init creates the parts with sample texts and hides the medal; setData replaces the
 * texts and picks between medal and number. The place comes from _rank rather than from the data,
 * so _rank must be set before setData is called.
 */
#include "tasks/MenuRankingCell.h"

#include <new>
#include <string>

#include "data/DataController.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "ui/NodePlacement.h"

using engine::Vec2;

namespace {

const char* const kFont = "fonts/text.ttf";
const char* const kMedalFrames[] = {"Menu_Endless_Page_phb_list_star1.png", "Menu_Endless_Page_phb_list_star2.png",
                                    "Menu_Endless_Page_phb_list_star3.png"};

}  // namespace

MenuRankingCell* MenuRankingCell::createPage() {
    auto* cell = new (std::nothrow) MenuRankingCell;
    return engine::finishCreate(cell, cell && cell->init());
}

bool MenuRankingCell::init() {
    engine::SpriteFrame* frame =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Menu_Endless_Page_phb_list_bg.png");
    if (!frame || !initWithSpriteFrame(frame)) return false;
    _medal = ui::placed(engine::Sprite::createWithSpriteFrameName(kMedalFrames[0]), this, Vec2(58.f, 38.f));
    if (_medal) _medal->setVisible(false);
    _rank_label = ui::placed(engine::Label::createWithTTF("01", kFont, 60.f), this, Vec2(63.f, 30.f));
    if (_rank_label) _rank_label->setColor(engine::Color3B(255, 222, 0));
    _score_label =
        ui::placed(engine::Label::createWithTTF("123587", kFont, 30.f), this, Vec2(114.f, 38.f), Vec2(0.f, 1.f));
    _name_label = ui::placed(engine::Label::createWithTTF("GOOD", kFont, 20.f), this, Vec2(349.f, 33.f), Vec2(0.f, 1.f));
    return true;
}

void MenuRankingCell::setData(RankingData data) {
    // Pads to two digits: 7 reads "07", while 123 stays "123".
    if (_rank_label) _rank_label->setString(DataController::formatIntegers("%02d", {_rank}));
    // Places 1 to 3 show a medal instead of the number. The range test also keeps the index into
    // kMedalFrames valid: place 2 takes entry 1, the star2 frame.
    if (_rank >= 1 && _rank <= 3) {
        if (_medal) {
            _medal->setSpriteFrame(kMedalFrames[_rank - 1]);
            _medal->setVisible(true);
        }
        if (_rank_label) _rank_label->setVisible(false);
    }
    if (_score_label) _score_label->setString(std::to_string(data.score));
    if (_name_label) _name_label->setString(data.nickname);
}

void MenuRankingCell::onExit() {
    // The pointers are cleared right after the children they refer to are removed, and the texture
    // purge comes after both.
    removeAllChildrenWithCleanup(true);
    _medal = nullptr;
    _rank_label = _score_label = _name_label = nullptr;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    engine::Sprite::onExit();
}
