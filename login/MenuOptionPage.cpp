#include "login/MenuOptionPage.h"

MenuOptionPage* MenuOptionPage::create() {
    sayNotBuiltYet("MenuOptionPage");
    return nullptr;
}
