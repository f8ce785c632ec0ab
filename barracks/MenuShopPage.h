#pragma once
// The shop page (tab 2 the item packs, any other value the weapons). Until
// it is built its factory yields no page; the tab of the last request is
// kept, so the callers that send the player to a shop tab are told apart.

#include "menu/MenuPage.h"

class MenuShopPage : public MenuPage {
public:
    static MenuShopPage* createPage(int tab);

    // The tab of the last createPage; -1 before the first.
    static inline int _requested_tab = -1;

protected:
    MenuShopPage() = default;
};
