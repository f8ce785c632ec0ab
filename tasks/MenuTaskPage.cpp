#include "tasks/MenuTaskPage.h"

#include <new>

MenuTaskPage* MenuTaskPage::createPage(int tab) {
    auto* page = new (std::nothrow) MenuTaskPage;
    if (!page || !page->init()) return engine::finishCreate(page, false);
    page->_open_tab = tab;
    return engine::finishCreate(page, true);
}
