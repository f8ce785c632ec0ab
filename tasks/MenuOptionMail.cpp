#include "tasks/MenuOptionMail.h"

#include "menu/MenuPage.h"

MenuOptionMail* MenuOptionMail::createPage() {
    sayNotBuiltYet("MenuOptionMail");
    return nullptr;
}

void MenuOptionMail::popUp() {}
