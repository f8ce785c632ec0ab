/*
 * Builds the sign-in board and keeps its day cells in step with the profile. init makes only the
 * frame around them, so a caller must run initDayEvent to fill the background. Each cell's claim
 * then schedules initDayEvent again, which throws the cells away and makes new ones.
 */
#include "tasks/MenuAdvertPage.h"

#include <new>

#include "data/DataController.h"
#include "tasks/AdvertCell.h"
#include "ui/GuideUI.h"
#include "ui/ClickButton.h"
#include "ui/UiAtlas.h"

MenuAdvertPage* MenuAdvertPage::createPage() {
    auto* board = new (std::nothrow) MenuAdvertPage;
    return engine::finishCreate(board, board && board->init());
}

bool MenuAdvertPage::init() {
    if (!engine::Node::init()) return false;
    loadUiAtlas(kAtlas, kAtlasTexture);

    _background = engine::Sprite::createWithSpriteFrameName("Menu_Advert_Page_bg.png");
    if (!_background) return false;
    addChild(_background);
    const float height = _background->getContentSize().height;

    _headline = engine::Label::createWithTTF(DataController::readStrFromId("50010"), "fonts/text.ttf", 30.f);
    if (!_headline) return false;
    // The offsets count from the board's origin at the background's centre: for a height of 700
    // the headline sits at 315 and the confirm button at -308.
    _headline->setPosition(0.f, height / 2.f - 35.f);
    addChild(_headline);

    _confirm_button =
        ClickButton::create("Menu_Advert_Page_aj_2.png", "Menu_Advert_Page_aj_1.png", "Menu_Advert_Page_aj_1.png");
    if (!_confirm_button) return false;
    _confirm_button->setPosition(0.f, 42.f - height / 2.f);
    addChild(_confirm_button);
    return true;
}

void MenuAdvertPage::initDayEvent() {
    if (!_background) return;
    // Drops a rebuild still waiting under this key, since this call does its work.
    unschedule(kRebuildKey);
    _background->removeAllChildrenWithCleanup(true);
    // Days 1 to 3 left to right, 4 to 6 right to left below them, the
    // seventh at the foot.
    static const engine::Vec2 kPlaces[AdvertCell::kLastDay] = {
        {104.f, 525.f}, {291.f, 525.f}, {478.f, 525.f}, {478.f, 343.f}, {291.f, 343.f}, {104.f, 343.f}, {291.f, 168.f},
    };
    bool chain = true;
    for (int day = 1; day <= AdvertCell::kLastDay; ++day) {
        AdvertCell* cell = AdvertCell::create(day);
        if (!cell) continue;
        cell->setPosition(kPlaces[day - 1]);
        _background->addChild(cell);
        // A claim's completion runs inside the cell this would remove: the
        // rebuild waits for the next frame.
        cell->_refresh_callback = [this] { scheduleOnce([this](float) { initDayEvent(); }, 0.f, kRebuildKey); };
        // setType stands first so that it runs on every cell; the flag after it keeps the chain
        // false once a cell has turned it.
        chain = cell->setType(chain) && chain;
        if (day == 1) GuideUI::pushButtonByKey("to_firstday", cell->_button);
    }
}

void MenuAdvertPage::onExit() {
    // The sprites go before the atlas they draw from is dropped.
    removeAllChildrenWithCleanup(true);
    _background = nullptr;
    _headline = nullptr;
    _confirm_button = nullptr;
    dropUiAtlas(kAtlas, kAtlasTexture);
    engine::Node::onExit();
}
