#include "menu/MenuMainPage.h"

MenuMainPage* MenuMainPage::create() {
    sayNotBuiltYet("MenuMainPage");
    return nullptr;
}
