#pragma once
// One weapon box of the character selector: a weapon slot of the shown
// character or a cell of the grid of bought guns. A frame button (which
// does not swallow touches, so the grid under a cell still scrolls)
// carries the gun's icon, its quality letter, the equipped mark and up to
// five rank stars filling from the right.
//
// A box shows one weapon family (setData: the family's owned gun) or the
// empty state (family -1, the no-weapon picture, no letter, no stars).
// setType gives the look of its role:
//   0 an ordinary slot or cell       - unlocked
//   1 the selected slot              - locked, so presses are ignored
//   2 a cell whose gun sits in a slot  - equipped mark "e1"
//   3 the cell of the selected slot's gun - equipped mark "e2"
// The quality letter shows exactly when the box holds a family.
// Main thread only.

#include <array>

#include "engine/Sprite.h"

class ClickButton;

class WeaponBox : public engine::Sprite {
public:
    static constexpr int kStars = 5;
    static constexpr float kIconScale = 0.5f;

    static WeaponBox* create();

    using engine::Sprite::init;
    bool init() override;

    void setType(int type);
    // Shows the gun the profile holds for the family; the empty state for a
    // family the player does not own.
    void setData(int family);
    void setEmpty();

    int getFamily() const { return _family; }
    ClickButton* getButton() const { return _button; }
    engine::Sprite* getIcon() const { return _icon; }
    engine::Sprite* getQualityMark() const { return _quality_mark; }
    engine::Sprite* getEquippedMark() const { return _equipped_mark; }
    // Star 0 is the rightmost.
    engine::Sprite* getStar(int i) const { return _stars[static_cast<size_t>(i)]; }

protected:
    WeaponBox() = default;
    ~WeaponBox() override = default;

    ClickButton* _button = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _quality_mark = nullptr;
    engine::Sprite* _equipped_mark = nullptr;
    int _family = -1;
    std::array<engine::Sprite*, kStars> _stars{};
};
