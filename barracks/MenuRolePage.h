#pragma once
// The role page (the barracks). Until it is built its factory yields no
// page.

#include "menu/MenuPage.h"

class MenuRolePage : public MenuPage {
public:
    static MenuRolePage* createPage();

protected:
    MenuRolePage() = default;
};
