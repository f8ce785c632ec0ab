#include "menu/MenuChapterPage.h"

MenuChapterPage* MenuChapterPage::create() {
    sayNotBuiltYet("MenuChapterPage");
    return nullptr;
}
