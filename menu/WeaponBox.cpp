/*
 * Builds the box's sprite tree once and afterwards only swaps frames, scales and visibility on it.
 * The icon, the marks and the stars are all children of the button, placed in its coordinates.
 * What the box shows comes from two independent calls: setData or setEmpty fills in the gun,
 * setType sets the role, and neither undoes the other's part. They share _family, which decides
 * whether the quality letter may show.
 */
#include "menu/WeaponBox.h"

#include <new>
#include <string>

#include "data/WeaponInfo.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/UiPicture.h"

namespace {

const char* const kNoWeapon = "role_select_no_weapon.png";
// Indexed by the weapon row's specialrank, 0 for the "c" frame up to 4 for "ss".
const char* const kQualityFrames[] = {"role_select_qzlv_c.png", "role_select_qzlv_b.png", "role_select_qzlv_a.png",
                                      "role_select_qzlv_s.png", "role_select_qzlv_ss.png"};
constexpr float kStarX[WeaponBox::kStars] = {92.f, 82.f, 72.f, 62.f, 52.f};

}  // namespace

WeaponBox* WeaponBox::create() {
    auto* box = new (std::nothrow) WeaponBox;
    return engine::finishCreate(box, box && box->init());
}

bool WeaponBox::init() {
    if (!Sprite::init()) return false;
    // Must be negative before the setType call below, which then hides the quality letter of the
    // new box.
    _family = -1;
    _button = ClickButton::create("role_select_zbk0.png", "role_select_zbk1.png", "role_select_zbk2.png");
    if (!_button) return false;
    _button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _button->swallowTouches(false);
    addChild(_button);
    const engine::Size size = _button->getContentSize();

    _icon = engine::Sprite::createWithSpriteFrameName(kNoWeapon);
    _quality_mark = engine::Sprite::createWithSpriteFrameName("role_select_qzlv_a.png");
    _equipped_mark = engine::Sprite::createWithSpriteFrameName("role_select_icon_e2.png");
    if (!_icon || !_quality_mark || !_equipped_mark) return false;
    _icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    _icon->setPosition(size.width * 0.5f, size.height * 0.5f);
    _button->addChild(_icon);
    _quality_mark->setPosition(size.width - 10.f, size.height - 8.f);
    _quality_mark->setScale(0.5f);
    _button->addChild(_quality_mark);
    _equipped_mark->setPosition(15.f, 15.f);
    _button->addChild(_equipped_mark);
    for (int i = 0; i < kStars; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("role_select_icon_star.png");
        if (!star) return false;
        star->setPosition(kStarX[i], 10.f);
        star->setVisible(false);
        _button->addChild(star);
        _stars[static_cast<size_t>(i)] = star;
    }
    // Needs the button and both marks in place, since it uses them without a check.
    setType(0);
    return true;
}

void WeaponBox::setType(int type) {
    _equipped_mark->setVisible(false);
    _quality_mark->setVisible(true);
    switch (type) {
        case 0:
            _button->unlockButton();
            break;
        case 1:
            _button->lockButton();
            break;
        case 2:
        case 3:
            _button->unlockButton();
            _equipped_mark->setSpriteFrame(type == 2 ? "role_select_icon_e1.png" : "role_select_icon_e2.png");
            _equipped_mark->setVisible(true);
            break;
        default:
            break;
    }
    // The letter was switched on above for every type; an empty box takes it back, so setType and
    // setData may come in either order.
    if (_family < 0) _quality_mark->setVisible(false);
}

void WeaponBox::setData(int family) {
    // A family the player does not own has no gun to show.
    const int weaponId = UserInfo::getInstance()->getWeaponIdByName(family);
    if (weaponId <= 0) {
        setEmpty();
        return;
    }
    _family = family;
    const WeaponInfo row = WeaponInfo::getInfoById(weaponId);
    if (engine::SpriteFrame* icon = loadUiPicture("Textures/Weapons/Icons/" + row.image + "_0.pvr.ccz"))
        _icon->setSpriteFrame(icon);
    // Gun pictures are drawn at half size, the no-weapon picture at full size, so setEmpty has to
    // restore the scale.
    _icon->setScale(kIconScale);
    if (row.specialrank >= 0 && row.specialrank <= 4) _quality_mark->setSpriteFrame(kQualityFrames[row.specialrank]);
    _quality_mark->setVisible(true);
    // Rank 3 lights stars 0 to 2, at x 92, 82 and 72; a rank above 5 lights all five.
    for (int i = 0; i < kStars; ++i) _stars[static_cast<size_t>(i)]->setVisible(i < row.rank);
}

void WeaponBox::setEmpty() {
    _family = -1;
    _icon->setSpriteFrame(kNoWeapon);
    _icon->setScale(1.f);
    _quality_mark->setVisible(false);
    for (engine::Sprite* star : _stars) star->setVisible(false);
}
