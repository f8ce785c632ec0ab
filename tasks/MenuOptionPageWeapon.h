#pragma once
// A weapon row of the record tab: the weapon's icon and its kills.

#include "engine/Sprite.h"
#include "profile/ProfileRecords.h"

#include "engine/Geometry.h"

class NumberView;

// A row's count: the menu's ten digit frames, starting at `at` on `row`,
// tinted and scaled. Null when it cannot be made.
NumberView* addRecordDigits(engine::Node* row, const engine::Vec2& at, const engine::Color3B& tint, float scale);

class MenuOptionPageWeapon : public engine::Sprite {
public:
    static MenuOptionPageWeapon* createPage();

    using engine::Sprite::init;
    bool init() override;
    void onExit() override;

    void setData(WeaponForKill data);

    engine::Sprite* _icon = nullptr;
    NumberView* _kills_view = nullptr;

protected:
    MenuOptionPageWeapon() = default;
    ~MenuOptionPageWeapon() override = default;
};
