#include "tasks/MenuRankingPage.h"

#include <new>

MenuRankingPage* MenuRankingPage::createPage() {
    auto* page = new (std::nothrow) MenuRankingPage;
    return engine::finishCreate(page, page && page->init());
}

void MenuRankingPage::popUp() {}
