#include "barracks/MenuShopPage.h"

#include <new>

MenuShopPage* MenuShopPage::createPage(int tab) {
    auto* page = new (std::nothrow) MenuShopPage;
    if (!page || !page->init()) return engine::finishCreate(page, false);
    page->setType(tab);
    return engine::finishCreate(page, true);
}
