#pragma once
// The shop page (tab 2 the item packs, any other value the weapons). Until
// it is built its factory yields no page.

#include "menu/MenuPage.h"

class MenuShopPage : public MenuPage {
public:
    static MenuShopPage* createPage(int tab);

protected:
    MenuShopPage() = default;
};
