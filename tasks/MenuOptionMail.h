#pragma once
// The mailbox popup, a colour layer over the menu. Until it is built its
// factory yields no popup.

#include "engine/Layer.h"

class MenuOptionMail : public engine::LayerColor {
public:
    static MenuOptionMail* createPage();
    // Slides the panel in and fills the list.
    void popUp();

protected:
    MenuOptionMail() = default;
};
