#pragma once
// The home page. Until it is built its factory yields no page.

#include "menu/MenuPage.h"

class MenuMainPage : public MenuPage {
public:
    static MenuMainPage* create();

protected:
    MenuMainPage() = default;
};
