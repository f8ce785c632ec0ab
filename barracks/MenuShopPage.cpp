#include "barracks/MenuShopPage.h"

MenuShopPage* MenuShopPage::createPage(int) {
    sayNotBuiltYet("MenuShopPage");
    return nullptr;
}
