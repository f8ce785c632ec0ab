#pragma once
// The gold and stamina exchange box of the menu: a modal box over the whole
// screen that turns diamonds into gold or stamina. For now only its place:
// a hidden colour layer whose two views are not built yet.

#include "engine/Layer.h"

class BuyMoneyBox : public engine::LayerColor {
public:
    static BuyMoneyBox* create();
    using engine::LayerColor::init;
    bool init() override;

    void showGold();
    void showAction();

protected:
    BuyMoneyBox() = default;
};
