#include "tasks/MenuAdvertPage.h"

#include <new>

#include "data/DataController.h"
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
    _headline->setPosition(0.f, height / 2.f - 35.f);
    addChild(_headline);

    _confirm_button =
        ClickButton::create("Menu_Advert_Page_aj_2.png", "Menu_Advert_Page_aj_1.png", "Menu_Advert_Page_aj_1.png");
    if (!_confirm_button) return false;
    _confirm_button->setPosition(0.f, 42.f - height / 2.f);
    addChild(_confirm_button);
    return true;
}

void MenuAdvertPage::initDayEvent() {}

void MenuAdvertPage::onExit() {
    dropUiAtlas(kAtlas, kAtlasTexture);
    engine::Node::onExit();
}
