#include "menu/BuyMoneyBox.h"

#include <new>

#include "engine/Log.h"

BuyMoneyBox* BuyMoneyBox::create() {
    auto* box = new (std::nothrow) BuyMoneyBox;
    return engine::finishCreate(box, box && box->init());
}

bool BuyMoneyBox::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    setVisible(false);
    return true;
}

void BuyMoneyBox::showGold() { engine::log("menu", "the gold exchange is not built yet"); }

void BuyMoneyBox::showAction() { engine::log("menu", "the stamina exchange is not built yet"); }
