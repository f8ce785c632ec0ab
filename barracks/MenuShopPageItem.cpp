/*
 * Builds, fills and sells one row of the shop's item-pack list. The row is created with
 * placeholder texts and a running shine timer, and setDataForItem must then put a table record
 * into it before a press can buy. A press ends in grantContents, at once for gold and through
 * onButtonClikOver once a shop request completes. The node pointers are the state these steps
 * share: onExit clears them, and the steps that may run later test them first.
 */
#include "barracks/MenuShopPageItem.h"

#include <new>
#include <string>

#include "data/DataController.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/NodeHandle.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/NodePlacement.h"
#include "ui/NumberView.h"
#include "ui/TheMessageBox.h"
#include "ui/UiPicture.h"

using engine::Color3B;
using engine::Vec2;
using ui::placed;

namespace {

const Vec2 kCentre(0.5f, 0.5f);
const Vec2 kLeftMiddle(0.f, 0.5f);
constexpr float kBonusFactor = 0.7f;

// Drawing whole tenths keeps the times on a 0.1 s grid: a draw of 44 gives 4.4 s.
float tenths(int low, int high) { return static_cast<float>(engine::Random::randomInt(low, high)) * 0.1f; }

// The default serves gold and also types without a case of their own, such as 2, so a row has a
// currency icon even where a press buys nothing.
const char* currencyFrame(int priceType) {
    switch (priceType) {
    case MenuShopPageItem::kDiamonds: return "shop_page_common_gem.png";
    case MenuShopPageItem::kEndlessCoins: return "shop_page_weapon_xz1.png";
    default: return "shop_page_common_gold.png";
    }
}

}  // namespace

std::string MenuShopPageItem::iconPath(const std::string& image) { return "Textures/Items/" + image + "_0.pvr.ccz"; }

// The product is stored in a float before the cut because the rounding matters: 0.7f lies slightly
// below 0.7, so 10 times it is about 6.9999999, which single precision rounds to 7. Cut from a
// wider type, the same price would show 6.
int MenuShopPageItem::shownPrice(int price, bool bonus) {
    if (!bonus) return price;
    const float product = static_cast<float>(price) * kBonusFactor;
    return static_cast<int>(product);
}

// The null test comes first so that init is not called on a failed allocation.
MenuShopPageItem* MenuShopPageItem::createPage() {
    auto* cell = new (std::nothrow) MenuShopPageItem;
    return engine::finishCreate(cell, cell && cell->init());
}

bool MenuShopPageItem::init() {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* background = cache->getSpriteFrameByName(kBackground);
    if (!background || !initWithSpriteFrame(background)) return false;
    // Pushed in order from 0 to 9, so the index is the digit. They must be loaded before
    // buildLayout, which makes the price view from them.
    for (int digit = 0; digit <= 9; ++digit)
        _digit_frames.emplace_back(cache->getSpriteFrameByName("shop_page_number_" + std::to_string(digit) + ".png"));
    // Taken after the background frame is set, since the size comes from it; flashOnce centres the
    // shine with it.
    _size = getContentSize();
    if (!buildLayout()) return false;
    // Scheduled last, so a row whose layout failed has no timer.
    schedule([this](float dt) { flashOnce(dt); }, kFirstSweep, kFlashKey);
    return true;
}

// Every element of the row, in drawing order. Only a frame that the cache
// cannot give at all (its strict mode) makes an element, and so the row,
// fail.
bool MenuShopPageItem::buildLayout() {
    _icon = placed(engine::Sprite::createWithSpriteFrame(loadUiPicture(kEmptyIcon)), this, Vec2(82.f, 90.f), kCentre);
    _container = placed(engine::Node::create(), this, Vec2::ZERO);
    if (!_icon || !_container) return false;
    _count_plate = placed(engine::Sprite::createWithSpriteFrameName("shop_page_item_minbg.png"), _container,
                          Vec2(117.f, 56.f));
    if (!_count_plate) return false;
    // The black copy goes in before the white one and sits one unit lower, so it shows as a shadow
    // beneath it.
    _count_shadow = placed(engine::Label::createWithTTF("99", kTitleFont, 38.f), _count_plate, Vec2(23.f, 21.f),
                           kLeftMiddle);
    _count_label = placed(engine::Label::createWithTTF("99", kTitleFont, 38.f), _count_plate, Vec2(23.f, 22.f),
                          kLeftMiddle);
    _name_label = placed(engine::Label::createWithTTF("pack", kTextFont, 22.f), this, Vec2(299.f, 133.f), kCentre);
    // Anchored at its top left corner, so a text that wraps at the width set below grows downward
    // from a fixed first line.
    _description_label = placed(engine::Label::createWithTTF("description", kTextFont, 18.f), this,
                                Vec2(152.f, 105.f), Vec2(0.f, 1.f));
    if (!_count_shadow || !_count_label || !_name_label || !_description_label) return false;
    _count_shadow->setColor(Color3B(0, 0, 0));
    _count_label->setColor(Color3B(255, 255, 255));
    _name_label->setColor(Color3B(255, 255, 255));
    _description_label->setColor(Color3B(161, 171, 171));
    _description_label->setMaxLineWidth(265.f);
    _description_label->setAlignment(engine::TextHAlignment::Left);

    _buy_button = placed(ClickButton::create("shop_page_common_bt_purchase_0.png", "shop_page_common_bt_purchase_1.png",
                                             "shop_page_common_bt_purchase_2.png"),
                         _container, Vec2(520.f, 62.f), kCentre);
    if (!_buy_button) return false;
    // The closure holds a bare this, which relies on the button being a child of the row that
    // onExit removes.
    _buy_button->setReleasedCallBack([this] { onButtonClik(); });
    _currency_icon = placed(engine::Sprite::createWithSpriteFrameName(currencyFrame(kGold)), _container,
                            Vec2(470.f, 133.f), kCentre);
    std::vector<engine::SpriteFrame*> digits;
    for (const engine::RefPtr<engine::SpriteFrame>& frame : _digit_frames) digits.push_back(frame.get());
    _price_view = placed(NumberView::create(digits), _container, Vec2(490.f, 133.f));
    if (!_currency_icon || !_price_view) return false;
    _price_view->setViewType(1.f);
    _price_view->setCharBoard(2.f);
    _shine = placed(engine::Sprite::createWithSpriteFrameName("shop_page_common_bg_xian.png"), _container, Vec2::ZERO,
                    3);
    if (!_shine) return false;
    // Invisible until flashOnce fades it in.
    _shine->setOpacity(0);
    return true;
}

// --- filling -----------------------------------------------------------------

void MenuShopPageItem::setDataForItem(ItemShopInfo info) {
    if (!_icon) return;  // left the stage
    _name_label->setString(DataController::readStrFromId(DataController::int2str(info.name)));
    // When the picture cannot be loaded, the empty box from buildLayout stays.
    if (engine::SpriteFrame* picture = loadUiPicture(iconPath(info.image))) _icon->setSpriteFrame(picture);
    _description_label->setString(DataController::readStrFromId(DataController::int2str(info.description)));
    const std::string count = info.content.empty() ? std::string() : DataController::int2str(info.content.front().count);
    _count_label->setString(count);
    _count_shadow->setString(count);
    // Appended rather than replaced, so the row counts on being filled once.
    _contents.insert(_contents.end(), info.content.begin(), info.content.end());
    // Nothing to grant, or a price that would pay the player: not for sale.
    if (_contents.empty() || info.price < 0) _buy_button->lockButton();
    if (info.price < 0) engine::logError("menu", "shop: item pack " + std::to_string(info.id) + " has a negative price");
    _currency_icon->setSpriteFrame(currencyFrame(info.priceType));
    // The lock above tests the table price because this cut can hide a negative one: with the
    // bonus, -1 becomes 0 and would pass the check in onButtonClik.
    _price = shownPrice(info.price, UserInfo::getInstance()->_vip_days > 0);
    _price_view->setNumber(_price);
    _item_shop_id = info.id;
    _price_type = info.priceType;
}

// --- buying ------------------------------------------------------------------

void MenuShopPageItem::onButtonClik() {
    UserInfo* profile = UserInfo::getInstance();
    // A reply may come after the row has gone.
    engine::NodeHandle<MenuShopPageItem> self(this);
    // Shared by the two currencies that go through a shop request; gold grants directly.
    auto completion = [self] {
        if (MenuShopPageItem* cell = self.get()) cell->onButtonClikOver();
    };
    // Also covers a row that was not filled yet, whose contents are empty.
    if (!_contents.empty() && _price >= 0) {
        switch (_price_type) {
        case kGold:
            // The profile has offered the gold exchange when the gold is short.
            if (profile->useGold(_price)) grantContents();
            break;
        case kDiamonds:
            // Strictly less, so a player with exactly the price can buy: 70 diamonds pay for a
            // price of 70.
            if (profile->_diamond < _price) {
                TheMessageBox::pushConfirm(
                    DataController::readStrFromId("10101"),
                    [] {
                        if (MenuScene* menu = MenuScene::getInstance()) menu->popAddDiamond();
                    },
                    MessageEmptyCall);
            } else {
                // The request carries the record's id, not the price, and the row itself subtracts
                // nothing from the profile.
                profile->doShopBuy(_item_shop_id, completion);
            }
            break;
        case kEndlessCoins:
            if (profile->_endless_coin < _price)
                TheMessageBox::pushMessage(DataController::readStrFromId("50000"), TheMessageBox::_origin_attention,
                                           MessageEmptyCall);
            else
                profile->doShopBuy(_item_shop_id, completion);
            break;
        default: break;
        }
    }
    // Runs even when nothing was bought or a request is still under way, which is why
    // onButtonClikOver runs it again. The test matters because calling an empty std::function
    // throws.
    if (_callback) _callback();
    engine::log("menu", "buy");
}

// Contents are handled one by one, so counts of 2 and 3 advance the daily task twice, by 5 in all.
void MenuShopPageItem::grantContents() {
    UserInfo* profile = UserInfo::getInstance();
    for (const ItemShopContent& content : _contents) {
        profile->addItem(content.itemId, content.count);
        profile->updateDailyTaskByType(kTaskItemsBought, content.count);
    }
    // The number is read back from the label, so the box shows the first content's count only.
    // Once onExit has cleared the pointers, the box is left out but the additions above stand.
    if (_icon && _count_label)
        TheMessageBox::pushItem(_icon->getSpriteFrame(), DataController::str2int(_count_label->getString()));
}

// The grant comes first so that the callback sees the new counts.
void MenuShopPageItem::onButtonClikOver() {
    grantContents();
    if (_callback) _callback();
}

// --- shine -------------------------------------------------------------------

void MenuShopPageItem::flashOnce(float) {
    // A sweep of 4.4 s gives fades of 1.1 s, so the strip is dark again 5.5 s after the start.
    const float sweep = tenths(40, 50);
    const float fade = sweep / 4.f;
    if (_shine) {
        // The previous sweep left the strip at the top, so it is put back to the bottom first.
        _shine->setPosition(_size.width / 2.f, kSweepLow);
        // Runs alongside the sequence below: the strip brightens during the first quarter of its
        // climb and fades out only after reaching the top.
        _shine->runAction(engine::FadeTo::create(fade, 255));
        _shine->runAction(engine::Sequence::create(engine::MoveTo::create(sweep, Vec2(_size.width / 2.f, kSweepHigh)),
                                                   engine::FadeTo::create(fade, 0)));
    }
    // The timer is replaced to give it a new random interval, from 8 to 21 s. At least 4 s are
    // added to the sweep, more than the closing fade of at most 1.25 s, so sweeps do not overlap.
    unschedule(kFlashKey);
    schedule([this](float dt) { flashOnce(dt); }, tenths(40, 160) + sweep, kFlashKey);
}

// A new child pointer has to be cleared here too, or the null tests elsewhere would pass on a
// removed node. The contents, price and digit frames are kept.
void MenuShopPageItem::forgetChildren() {
    _container = nullptr;
    _icon = nullptr;
    _count_plate = nullptr;
    _count_label = _count_shadow = _name_label = _description_label = nullptr;
    _buy_button = nullptr;
    _currency_icon = nullptr;
    _price_view = nullptr;
    _shine = nullptr;
}

// The timer goes first because its closure holds a bare this. The pointers are cleared right after
// the children are removed, and from then on setDataForItem returns without effect.
void MenuShopPageItem::onExit() {
    unschedule(kFlashKey);
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    engine::Sprite::onExit();
}
