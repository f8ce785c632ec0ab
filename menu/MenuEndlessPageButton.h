#pragma once
// One row of the endless lobby's exchange list: a good of the endless
// exchange table with its icon, the endless coins it costs, the endless
// score it needs and, for a weapon, its name, grade and weapon type, plus
// an exchange button whose released callback the lobby sets. An exchanged
// row shows its stamp and its button leads to the shop's weapon tab.
//
// Goods types: 0 gold, 1 diamonds, 2 stamina, 3 item pack, 4 weapon,
// 5 role. Goods other than weapons leave the name, grade and type labels as
// built. Main thread only.

#include <string>

#include "engine/Sprite.h"

namespace engine {
class Label;
}
class ClickButton;
class NumberView;

class MenuEndlessPageButton : public engine::Sprite {
public:
    static constexpr int kAvailable = 1;
    static constexpr int kExchanged = 2;
    static constexpr int kShopWeaponsTab = 0;

    static MenuEndlessPageButton* createPage();

    bool init() override;
    void onExit() override;

    void setDataForID(int exchangeId);
    void setType(int type);
    void onGoShop();

    int _exchange_id = -1;
    int _goods_type = 0;
    std::string _icon_path;
    int _type = 0;

    engine::Sprite* _background = nullptr;
    ClickButton* _exchange_button = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _badge = nullptr;
    NumberView* _count_view = nullptr;
    engine::Label* _price_label = nullptr;
    engine::Label* _need_label = nullptr;
    engine::Label* _name_label = nullptr;
    engine::Label* _grade_label = nullptr;
    engine::Label* _type_label = nullptr;
    engine::Sprite* _stamp = nullptr;

protected:
    MenuEndlessPageButton() = default;
    ~MenuEndlessPageButton() override = default;
};
