#include "menu/MenuCharacterSelecter.h"

#include "menu/MenuPage.h"

MenuCharacterSelecter* MenuCharacterSelecter::getInstance() {
    sayNotBuiltYet("MenuCharacterSelecter");
    return nullptr;
}
