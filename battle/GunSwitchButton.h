#pragma once
// The HUD's weapon switch button: one picture for all three looks; its
// tutorial copy also shows the switch icon.

#include "ui/ClickButton.h"

class GunSwitchButton : public ClickButton {
public:
    static GunSwitchButton* create();

    using ClickButton::init;
    bool init() override;
    void copyViewType(ClickButton* target) override;

private:
    GunSwitchButton() = default;
};
