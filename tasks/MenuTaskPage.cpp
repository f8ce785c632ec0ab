#include "tasks/MenuTaskPage.h"

MenuTaskPage* MenuTaskPage::createPage(int tab) {
    _requested_tab = tab;
    sayNotBuiltYet("MenuTaskPage");
    return nullptr;
}
