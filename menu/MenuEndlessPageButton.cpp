/*
 * Builds one row of the endless exchange list and shows one entry of the exchange table in it.
 * init creates the widgets, setDataForID fills them and ends in setType, which shows the row as
 * available or exchanged. The page sets the button's exchange callback before calling
 * setDataForID, because an exchanged row replaces it with onGoShop. The page also reads the goods
 * kind, icon path and count back from the row to announce an exchange.
 */
#include "menu/MenuEndlessPageButton.h"

#include <new>
#include <vector>

#include "data/DataController.h"
#include "data/EndlessExchangeInfo.h"
#include "data/ItemShopInfo.h"
#include "data/WeaponInfo.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuScene.h"
#include "barracks/MenuShopPage.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/NumberView.h"
#include "ui/NumberedFrames.h"
#include "ui/UiPicture.h"
#include "ui/NodePlacement.h"

using engine::Color3B;
using engine::Vec2;

using ui::placed;

namespace {

const char* const kNumberFont = "fonts/04B_24__.TTF";
const char* const kTextFont = "fonts/text.ttf";
constexpr float kFontSize = 30.f;
const Color3B kPriceColour(255, 221, 0);
// Anchor points. A left-anchored text starts at its x and a right-anchored one ends there, so
// texts of different length stay lined up.
const Vec2 kCentre(0.5f, 0.5f);
const Vec2 kLeftMiddle(0.f, 0.5f);
const Vec2 kRightMiddle(1.f, 0.5f);

// The look of a weapon row at one special rank: two frame names, a text id, and the colours of the
// name, grade and type labels.
struct Grade {
    const char* badge;
    const char* background;
    const char* text;
    Color3B name, grade, type;
};
// Indexed by specialrank, so the order is fixed: rank 2 takes the third entry, with text 40003.
// The last two entries share background and colours and differ in badge and text.
const Grade kGrades[] = {
    {"Menu_Endless_Page_c.png", "Menu_Endless_Page_wqtz_bg_c.png", "40001", {122, 42, 106}, {109, 249, 107},
     {103, 251, 102}},
    {"Menu_Endless_Page_b.png", "Menu_Endless_Page_wqtz_bg_b.png", "40002", {97, 179, 250}, {89, 170, 250},
     {255, 148, 255}},
    {"Menu_Endless_Page_a.png", "Menu_Endless_Page_wqtz_bg_a.png", "40003", {192, 120, 219}, {245, 166, 252},
     {248, 153, 255}},
    {"Menu_Endless_Page_s.png", "Menu_Endless_Page_wqtz_bg_s.png", "40004", {238, 194, 50}, {108, 61, 0},
     {130, 70, 0}},
    {"Menu_Endless_Page_ss.png", "Menu_Endless_Page_wqtz_bg_s.png", "40005", {238, 194, 50}, {108, 61, 0},
     {130, 70, 0}},
};
// Indexed by the weapon's type, 0 to 3; type 1 reads text 40007.
const char* const kWeaponTypeTexts[] = {"40006", "40007", "40008", "40009"};

}  // namespace

MenuEndlessPageButton* MenuEndlessPageButton::createPage() {
    auto* row = new (std::nothrow) MenuEndlessPageButton;
    return engine::finishCreate(row, row && row->init());
}

// Everything hangs on the background, which is centred on the row's origin, so the positions below
// are in the background's own coordinates.
bool MenuEndlessPageButton::init() {
    if (!engine::Sprite::init()) return false;
    _background = placed(engine::Sprite::createWithSpriteFrameName("Menu_Endless_Page_wqtz_bg_c.png"), this,
                         Vec2(0.f, 0.f), kCentre);
    // Tested first because it is the parent of all the widgets that follow.
    if (!_background) return false;
    _exchange_button = placed(ClickButton::create("Menu_Endless_Page_wqtz_bt_duihuan1.png",
                                                  "Menu_Endless_Page_wqtz_bt_duihuan2.png",
                                                  "Menu_Endless_Page_wqtz_bt_duihuan2.png"),
                              _background, Vec2(525.f, 45.f), kCentre);
    _icon = placed(engine::Sprite::createWithSpriteFrameName("Menu_Endless_Page_weapon_icon_sos.png"), _background,
                   Vec2(110.f, 75.f), kCentre);
    _badge = placed(engine::Sprite::createWithSpriteFrameName("Menu_Endless_Page_c.png"), _background,
                    Vec2(185.f, 115.f), kCentre);
    _count_view = placed(NumberView::create(digitFrameNames("Menu_Endless_Page_wqjzsz_")), _background,
                         Vec2(20.f, 40.f), kLeftMiddle);
    _price_label = placed(engine::Label::createWithTTF("999", kNumberFont, kFontSize), _background,
                          Vec2(380.f, 30.f), kLeftMiddle);
    _need_label = placed(engine::Label::createWithTTF("999", kNumberFont, kFontSize), _background,
                         Vec2(240.f, 30.f), kLeftMiddle);
    _name_label = placed(engine::Label::createWithTTF("123", kTextFont, kFontSize), _background, Vec2(260.f, 123.f),
                         kLeftMiddle);
    _grade_label = placed(engine::Label::createWithTTF("123", kTextFont, kFontSize), _background,
                          Vec2(460.f, 123.f), kRightMiddle);
    _type_label = placed(engine::Label::createWithTTF("123", kTextFont, kFontSize), _background, Vec2(580.f, 123.f),
                         kRightMiddle);
    _stamp = placed(engine::Sprite::createWithSpriteFrameName("Menu_Endless_Page_wqtz_ydh.png"), _background,
                    Vec2(15.f, 20.f), Vec2(0.f, 0.f));
    // setDataForID and setType use these without null checks, so a row lacking one of them is not
    // handed out.
    if (!_exchange_button || !_icon || !_badge || !_count_view || !_price_label || !_need_label || !_name_label ||
        !_grade_label || !_type_label || !_stamp)
        return false;
    _count_view->setViewType(1.f);
    _count_view->setCharBoard(2.f);
    // Not shown on the row, but it still holds the amount: the page reads it with getNumber for
    // the message after an exchange.
    _count_view->setVisible(false);
    _price_label->setColor(kPriceColour);
    _need_label->setColor(kPriceColour);
    _name_label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    _stamp->setVisible(false);
    return true;
}

// Needs a row whose init succeeded. The kind of goods decides the icon, and the last step compares
// the id with the profile's exchanged list, so a row built later still shows earlier exchanges.
void MenuEndlessPageButton::setDataForID(int exchangeId) {
    _exchange_id = exchangeId;
    const EndlessExchangeInfo row = EndlessExchangeInfo::getInfoById(exchangeId);
    _price_label->setString(DataController::int2str(row.price));
    _need_label->setString(DataController::int2str(row.needscore));
    _goods_type = row.itemType;
    switch (_goods_type) {
    case 0: _icon->setSpriteFrame("Menu_Endless_Page_weapon_icon_jb.png"); break;
    case 1: _icon->setSpriteFrame("Menu_Endless_Page_weapon_icon_bs.png"); break;
    case 2: _icon->setSpriteFrame("Menu_Endless_Page_weapon_icon_nl.png"); break;
    case 3:
        // The path is kept as well as loaded, because the page passes it to the message box after
        // an exchange. Kinds 0 to 2 use atlas frames and store none.
        _icon_path = "Textures/Items/" + ItemShopInfo::getInfoById(row.itemId).image + "_0.pvr.ccz";
        _icon->setSpriteFrame(loadUiPicture(_icon_path));
        break;
    case 4: {
        const WeaponInfo weapon = WeaponInfo::getInfoById(row.itemId);
        _icon_path = "Textures/Weapons/Icons/" + weapon.image + "_0.pvr.ccz";
        _icon->setSpriteFrame(loadUiPicture(_icon_path));
        _name_label->setString(DataController::readStrFromId(weapon.name));
        // Guards the index into the four type texts; a type outside 0 to 3 leaves the label as it
        // was.
        if (weapon.type >= 0 && weapon.type <= 3)
            _type_label->setString(DataController::readStrFromId(kWeaponTypeTexts[weapon.type]));
        // Guards the index into the five grades. Rank 4 takes the ss badge on the s background; a
        // rank outside 0 to 4 keeps the badge and background set by init.
        if (weapon.specialrank >= 0 && weapon.specialrank <= 4) {
            const Grade& grade = kGrades[weapon.specialrank];
            _badge->setSpriteFrame(grade.badge);
            _background->setSpriteFrame(grade.background);
            _grade_label->setString(DataController::readStrFromId(grade.text));
            _name_label->setColor(grade.name);
            _grade_label->setColor(grade.grade);
            _type_label->setColor(grade.type);
        }
        break;
    }
    default: break;
    }
    _count_view->setNumber(row.itemNumber);

    std::vector<std::string> pieces;
    // The profile keeps exchanged ids as one comma-separated text. Whole pieces are compared as
    // numbers, so with \"3,12\" the id 12 matches but 1 does not; empty pieces, as after a
    // trailing comma, are skipped before conversion.
    DataController::cutStringByFlag(UserInfo::getInstance()->_endless_exchange, pieces, ',');
    bool exchanged = false;
    for (const std::string& piece : pieces)
        if (!piece.empty() && DataController::str2long(piece) == exchangeId) exchanged = true;
    setType(exchanged ? kExchanged : kAvailable);
}

// An exchanged row keeps its button unlocked, since the button then leads to the shop. Going back
// to kAvailable restores neither the exchange frames nor the callback, so that state suits only
// rows not yet exchanged. Any other value changes nothing, _type included.
void MenuEndlessPageButton::setType(int type) {
    if (type == kAvailable) {
        _exchange_button->unlockButton();
        _price_label->setVisible(true);
        _stamp->setVisible(false);
    } else if (type == kExchanged) {
        _exchange_button->unlockButton();
        _price_label->setVisible(true);
        _stamp->setVisible(true);
        _exchange_button->setFrameNormal("Menu_Endless_Page_wqtz_bt_shop1.png");
        _exchange_button->setFramePressed("Menu_Endless_Page_wqtz_bt_shop2.png");
        _exchange_button->setFrameLocked("Menu_Endless_Page_wqtz_bt_shop2.png");
        // Replaces the page's exchange callback, which keeps an exchanged row from being exchanged
        // again.
        _exchange_button->setReleasedCallBack([this] { onGoShop(); });
    } else {
        return;
    }
    _type = type;
}

// Hands the scene a function that creates the shop page instead of a finished page. It captures
// nothing, so it does not depend on this row staying alive.
void MenuEndlessPageButton::onGoShop() {
    if (MenuScene* menu = MenuScene::getInstance())
        menu->replacePage([] { return MenuShopPage::createPage(kShopWeaponsTab); });
}

// The pointers are nulled because the children are gone; setDataForID and setType use them
// unchecked and must not be called afterwards.
void MenuEndlessPageButton::onExit() {
    removeAllChildrenWithCleanup(true);
    _background = _icon = _badge = _stamp = nullptr;
    _exchange_button = nullptr;
    _count_view = nullptr;
    _price_label = _need_label = _name_label = _grade_label = _type_label = nullptr;
    engine::Sprite::onExit();
}
