#pragma once
// The task page (tab 2 the main missions, 3 or 4 the events, any other
// value the daily tasks). So far an empty page that keeps the tab it was
// opened on; the lists grow here.

#include "menu/MenuPage.h"

class MenuTaskPage : public MenuPage {
public:
    // A new page on that tab, or null when it cannot be made.
    static MenuTaskPage* createPage(int tab);

    int getOpenTab() const { return _open_tab; }

protected:
    MenuTaskPage() = default;

private:
    int _open_tab = 1;
};
