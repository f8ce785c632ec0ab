#include "menu/MenuEndlessPage.h"

MenuEndlessPage* MenuEndlessPage::createPage(int difficulty) {
    _asked_difficulty = difficulty;
    sayNotBuiltYet("MenuEndlessPage");
    return nullptr;
}
