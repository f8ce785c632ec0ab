#include "battle/GameTrailUI.h"

#include <new>

GameTrailUI* GameTrailUI::create() {
    auto* panel = new (std::nothrow) GameTrailUI;
    return engine::finishCreate(panel, panel && panel->init());
}

bool GameTrailUI::init() {
    if (!LayerColor::initWithColor(engine::Color4B(0, 0, 0, 0))) return false;
    _self.open(this);
    return true;
}
