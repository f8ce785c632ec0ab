#include "barracks/MenuRolePage.h"

MenuRolePage* MenuRolePage::createPage() {
    sayNotBuiltYet("MenuRolePage");
    return nullptr;
}
