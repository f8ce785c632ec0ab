#pragma once
// The character selector's start button: a plain three-frame button of
// its own class, so tutorials and tests can tell it apart.

#include <string>

#include "ui/ClickButton.h"

class BattleStartButton : public ClickButton {
public:
    // Null when a frame cannot be had or init fails.
    static BattleStartButton* create(const std::string& normal, const std::string& pressed, const std::string& locked);

protected:
    BattleStartButton() = default;
    ~BattleStartButton() override = default;
};
