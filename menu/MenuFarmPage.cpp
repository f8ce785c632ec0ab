#include "menu/MenuFarmPage.h"

MenuFarmPage* MenuFarmPage::createPage(int difficulty) {
    _asked_difficulty = difficulty;
    sayNotBuiltYet("MenuFarmPage");
    return nullptr;
}
