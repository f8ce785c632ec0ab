#pragma once
// The shop page (tab 2 the item packs, any other value the weapons). So far
// an empty page that keeps the tab it was opened on; the lists grow here.

#include "menu/MenuPage.h"

class MenuShopPage : public MenuPage {
public:
    // A new page on that tab, or null when it cannot be made.
    static MenuShopPage* createPage(int tab);

    void setType(int tab) { _tab = tab; }
    int getType() const { return _tab; }

protected:
    MenuShopPage() = default;

private:
    int _tab = 0;
};
