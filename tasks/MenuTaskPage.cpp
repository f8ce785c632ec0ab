#include "tasks/MenuTaskPage.h"

MenuTaskPage* MenuTaskPage::createPage(int) {
    sayNotBuiltYet("MenuTaskPage");
    return nullptr;
}
