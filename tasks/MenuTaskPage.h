#pragma once
// The task page (tab 2 the main missions, 3 or 4 the events, any other
// value the daily tasks). Until it is built its factory yields no page.

#include "menu/MenuPage.h"

class MenuTaskPage : public MenuPage {
public:
    static MenuTaskPage* createPage(int tab);

protected:
    MenuTaskPage() = default;
};
