#pragma once
// The option page. Until it is built its factory yields no page.

#include "menu/MenuPage.h"

class MenuOptionPage : public MenuPage {
public:
    static MenuOptionPage* create();

protected:
    MenuOptionPage() = default;
};
