#pragma once
// The chapter page of the campaign. Until it is built its factory yields no
// page.

#include "menu/MenuPage.h"

class MenuChapterPage : public MenuPage {
public:
    static MenuChapterPage* create();

protected:
    MenuChapterPage() = default;
};
