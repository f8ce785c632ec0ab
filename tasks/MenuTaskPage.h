#pragma once
// The task page (tab 2 the main missions, 3 or 4 the events, any other
// value the daily tasks). Until it is built its factory yields no page;
// the tab of the last request is kept, so the callers that send the player
// to a task tab are told apart.

#include "menu/MenuPage.h"

class MenuTaskPage : public MenuPage {
public:
    static MenuTaskPage* createPage(int tab);

    // The tab of the last createPage; -1 before the first.
    static inline int _requested_tab = -1;

protected:
    MenuTaskPage() = default;
};
