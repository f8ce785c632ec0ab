#pragma once
// The endless lobby at a difficulty (1 easy, 2 normal, 3 hard). Until it is
// built its factory yields no page; it keeps the difficulty of its latest
// call, the one trace a caller's wiring leaves until then.

#include "menu/MenuPage.h"

class MenuEndlessPage : public MenuPage {
public:
    static MenuEndlessPage* createPage(int difficulty);
    static inline int _asked_difficulty = 0;

protected:
    MenuEndlessPage() = default;
};
