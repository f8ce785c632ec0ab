#include "barracks/MenuShopPage.h"

MenuShopPage* MenuShopPage::createPage(int tab) {
    _requested_tab = tab;
    sayNotBuiltYet("MenuShopPage");
    return nullptr;
}
