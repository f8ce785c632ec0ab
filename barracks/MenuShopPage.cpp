/*
 * Runs the shop page, which has two tabs: a weapon page with a bar of four type buttons, and a
 * scrolling list of item packs with a count panel below. createPage runs init, which builds the
 * frame and the weapon page, and then setType, which opens a tab and schedules the item cells.
 * Later tab presses go through switchTab, which is gated by _press_open and slides the tabs by
 * comparing the pressed one with _current_tab. _opening_tab decides where the item list stands
 * once its cells are built.
 */
#include "barracks/MenuShopPage.h"

#include <map>
#include <new>
#include <string>

#include "barracks/MenuShopPageItem.h"
#include "barracks/MenuWeaponPage.h"
#include "data/DataController.h"
#include "data/ItemShopInfo.h"
#include "data/WeaponInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/NodePlacement.h"
#include "ui/ScrollHolder.h"
#include "ui/UiAtlas.h"

using engine::Vec2;
using ui::placed;

namespace {

// Per type M, S, R, B: the button's x on the type bar and its frame letter.
constexpr float kTypeXs[4] = {113.f, 251.f, 389.f, 527.f};
const char* const kTypeLetters[4] = {"m", "s", "r", "b"};
constexpr float kTypeY = 65.f;
constexpr float kBlackY = 28.f;
constexpr float kWhiteY = 29.f;

// typeFrame(1, 3) gives "Menu_Weapon_wqbq_s_3.png"; type must be 0 to 3, as it indexes the letters
// directly.
std::string typeFrame(int type, int look) {
    return std::string("Menu_Weapon_wqbq_") + kTypeLetters[type] + "_" + std::to_string(look) + ".png";
}

// Returns a reference to the shared table, not a copy. Type 3 and any value outside 0 to 2 get the
// b list.
const std::vector<WeaponLinker>& familiesOf(int type) {
    switch (type) {
    case 0: return WeaponInfo::weaponlinker_m;
    case 1: return WeaponInfo::weaponlinker_s;
    case 2: return WeaponInfo::weaponlinker_r;
    default: return WeaponInfo::weaponlinker_b;
    }
}

engine::Action* slideTo(const Vec2& to) {
    return engine::EaseSineIn::create(engine::MoveTo::create(MenuShopPage::kSlide, to));
}

}  // namespace

MenuShopPage* MenuShopPage::createPage(int tab) {
    _requested_tab = tab;
    auto* page = new (std::nothrow) MenuShopPage;
    if (!page || !page->init()) return engine::finishCreate(page, false);
    engine::finishCreate(page, true);
    // setType uses the buttons and the weapon page without checking them, so it may run only after
    // init has succeeded.
    page->setType(tab);
    return page;
}

bool MenuShopPage::init() {
    if (!MenuPage::init()) return false;
    // Opening on the weapons tab passes through switchTab, which would drop the request if the
    // gate were closed.
    _press_open = true;
    loadUiAtlas(kAtlas, kAtlasTexture);
    loadUiAtlas(MenuWeaponPage::kAtlas, MenuWeaponPage::kAtlasTexture);
    _visible_size = engine::Director::getInstance()->getVisibleSize();
    if (!buildFrame()) return false;
    // Writes into the labels buildFrame has just made, replacing their "99".
    setItemNumber();
    initWeaponPage();
    // The weapon page is the one part of initWeaponPage that init insists on; a missing type bar
    // or type button does not make the page fail.
    if (!_weapon_page) return false;
    if (MenuScene* menu = MenuScene::getInstance()) menu->resetBackCall();
    if (GuideUI* guide = GuideUI::getInstance()) guide->tryToRunGuideByType(kGuideShop);
    // Scheduled without an interval, so the red points follow the profile's counts frame by frame.
    schedule(schedule_selector(MenuShopPage::updataRedPoint));
    return true;
}

// The top frame with the tab buttons, the item list and the bottom panel
// with its counts.
bool MenuShopPage::buildFrame() {
    const float w = _visible_size.width, h = _visible_size.height;
    _background = placed(engine::Sprite::createWithSpriteFrameName("shop_page_common_bg.png"), this,
                         Vec2(w / 2.f, h - 137.f), 4);
    if (!_background) return false;
    // The tab buttons are placed by the frame's own size: a width of 600 puts them at x 110 and x
    // 300.
    _bg_size = _background->getContentSize();
    const float bgW = _bg_size.width, bgH = _bg_size.height;
    _weapon_tab_button = placed(ClickButton::create("shop_page_common_weapon_0.png", "shop_page_common_weapon_1.png",
                                                    "shop_page_common_weapon_1.png"),
                                _background, Vec2(bgW / 5.f - 10.f, bgH / 2.f + 3.f));
    _item_tab_button = placed(ClickButton::create("shop_page_common_item_0.png", "shop_page_common_item_1.png",
                                                  "shop_page_common_item_1.png"),
                              _background, Vec2(bgW / 2.f, bgH / 2.f + 3.f));
    if (!_weapon_tab_button || !_item_tab_button) return false;
    // The tabs react to the press, not the release, so switchTab runs while the button is still
    // held down.
    _weapon_tab_button->setPressedCallBack([this] { onWeaponButtonClik(); });
    _item_tab_button->setPressedCallBack([this] { onItemButtonClik(); });

    _item_list = placed(ScrollHolder::create(bgW / 2.f, (h - 306.f) / 2.f, false, kCellSpacing), this,
                        Vec2(w / 2.f, h / 2.f));
    if (!_item_list) return false;
    _item_list->setOrginLocation(0, static_cast<int>(h / 2.f - 277.f));

    _bottom_panel =
        placed(engine::Sprite::createWithSpriteFrameName("shop_page_item_down.png"), this, Vec2(w / 2.f, 134.f), 4);
    if (!_bottom_panel) return false;
    // Each count is drawn twice, black first and then white one unit higher, so the black copy
    // looks like a shadow. Pair 2 takes slots 4 and 5, and setItemNumber relies on the same 2 *
    // pair + white numbering.
    for (int pair = 0; pair < kCountPairs; ++pair) {
        for (int white = 0; white < 2; ++white) {
            engine::Label* label =
                placed(engine::Label::createWithTTF("99", kFont, kFontSize), _bottom_panel,
                       Vec2(kCountXs[pair], white ? kWhiteY : kBlackY), Vec2(0.f, 0.5f));
            if (!label) return false;
            label->setColor(white ? engine::Color3B(255, 255, 255) : engine::Color3B(0, 0, 0));
            _count_labels[static_cast<size_t>(2 * pair + white)] = label;
        }
    }
    return true;
}

void MenuShopPage::initWeaponPage() {
    const float w = _visible_size.width, h = _visible_size.height;
    _weapon_page = placed(MenuWeaponPage::createPage(), this, Vec2(w / 2.f, h - kWeaponPageDrop));
    if (!_weapon_page) return;

    _type_bar = placed(engine::Sprite::createWithSpriteFrameName("Menu_Weapon_wqbq_bg.png"), _weapon_page,
                       Vec2(0.f, 415.f));
    if (!_type_bar) return;
    // The starting x of 128 is only provisional: the chooseType call made through
    // onWeaponButtonByM moves the marker onto the first button, at 113.
    _type_marker = placed(engine::Sprite::createWithSpriteFrameName(typeFrame(0, 1)), _type_bar, Vec2(128.f, kTypeY));
    for (int type = 0; type < 4; ++type) {
        // Look 3 is both the normal and the pressed frame and look 1 the locked one. As chooseType
        // locks the chosen button, look 1 marks the current type.
        ClickButton* button = placed(ClickButton::create(typeFrame(type, 3), typeFrame(type, 3), typeFrame(type, 1)),
                                     _type_bar, Vec2(kTypeXs[type], kTypeY));
        if (!button) continue;
        button->setPressedCallBack([this, type] { chooseType(type); });
        _type_buttons[type] = button;
    }
    // Comes after the loop because chooseType locks a button and takes the marker's place from it;
    // it also gives the weapon page its first list.
    onWeaponButtonByM();
    GuideUI::pushButtonByKey("to_xiandan1", _type_buttons[1]);
    GuideUI::pushButtonByKey("to_juji1", _type_buttons[2]);
}

// --- tabs --------------------------------------------------------------------

void MenuShopPage::setType(int tab) {
    // Opens the first tab without a slide. The items branch sets the state directly; the weapons
    // branch uses switchTab, whose RunIn and RunOut do nothing while _current_tab is still kNoTab.
    const float w = _visible_size.width, h = _visible_size.height;
    if (tab == kItemsTab) {
        if (MenuScene* menu = MenuScene::getInstance()) menu->hidePetter();
        _current_tab = _opening_tab = kItemsTab;
        _weapon_tab_button->unlockButton();
        _item_tab_button->lockButton();
        _bottom_panel->setVisible(true);
        _weapon_page->setVisible(false);
        // Parks the hidden page off the right edge; RunIn moves it to the left edge and shows it
        // when the player first changes to weapons.
        _weapon_page->setPosition(w * 1.5f, h - kWeaponPageDrop);
    } else {
        onWeaponButtonClik();
    }
    // The cells are built later by initItem, which starts from this cursor, so both values are set
    // before it is scheduled.
    _item_cursor = 0;
    _item_total = static_cast<int>(ItemShopInfo::infoList.size());
    scheduleOnce(schedule_selector(MenuShopPage::initItem), kBuildDelay);
}

void MenuShopPage::onWeaponButtonClik() { switchTab(kWeaponsTab); }

void MenuShopPage::onItemButtonClik() { switchTab(kItemsTab); }

void MenuShopPage::switchTab(int tab) {
    ClickButton* pressed = tabButton(tab);
    // A press during the gate time changes no tab; the button gets only its release effect and is
    // not locked.
    if (!_press_open) {
        if (pressed) pressed->effectRelease();
        return;
    }
    // One gate timer: an earlier one (the opening's) must not open the
    // gate before this press's 0.4 s are over.
    _press_open = false;
    stopActionByTag(kGateTag);
    engine::Action* gate = engine::Sequence::create(engine::DelayTime::create(kPressGate),
                                                    engine::CallFunc::create([this] { unlockPress(); }));
    gate->setTag(kGateTag);
    runAction(gate);
    // Both slides compare the new tab with the old _current_tab, so it is updated only after them.
    // Set earlier, it would equal tab and neither side would move.
    RunIn(tab);
    RunOut(tab);
    _current_tab = tab;
    // The lock marks the open tab, and the other button is unlocked so that it can be pressed
    // next.
    if (pressed) pressed->lockButton();
    if (ClickButton* other = tabButton(tab == kItemsTab ? kWeaponsTab : kItemsTab)) other->unlockButton();
    if (_bottom_panel) _bottom_panel->setVisible(tab == kItemsTab);
}

// Brings the new tab in from its own side: items from the right, weapons from the left. On a 640
// wide view the item list goes from x 960 to 320 and the weapon page from -320 to 320.
void MenuShopPage::RunIn(int tab) {
    if (tab == _current_tab || _current_tab == kNoTab) return;
    const float w = _visible_size.width, h = _visible_size.height;
    MenuScene* menu = MenuScene::getInstance();
    if (tab == kItemsTab) {
        if (_item_list) {
            // A slide still running from an earlier switch would pull against the new one, so it
            // is stopped before the start position is set.
            _item_list->stopAllActions();
            _item_list->setPosition(w * 1.5f, h / 2.f);
            _item_list->runAction(slideTo(Vec2(w / 2.f, h / 2.f)));
        }
        if (menu) menu->hidePetter();
    } else {
        if (_weapon_page) {
            // setType hides the weapon page when the shop opens on items, and this is where it
            // becomes visible again.
            _weapon_page->setVisible(true);
            _weapon_page->stopAllActions();
            _weapon_page->setPosition(-w / 2.f, h - kWeaponPageDrop);
            _weapon_page->runAction(slideTo(Vec2(w / 2.f, h - kWeaponPageDrop)));
        }
        if (menu) menu->showPetter(DataController::readStrFromId(kMascotText));
    }
}

void MenuShopPage::RunOut(int tab) {
    if (tab == _current_tab || _current_tab == kNoTab) return;
    const float w = _visible_size.width, h = _visible_size.height;
    // _current_tab is still the tab being left, so this picks the outgoing side. It starts from
    // wherever that side stands and sends it back to the edge RunIn brings it in from, without
    // hiding it.
    if (_current_tab == kWeaponsTab) {
        if (_weapon_page) {
            _weapon_page->stopAllActions();
            _weapon_page->runAction(slideTo(Vec2(-w / 2.f, h - kWeaponPageDrop)));
        }
    } else if (_item_list) {
        _item_list->stopAllActions();
        _item_list->runAction(slideTo(Vec2(w * 1.5f, h / 2.f)));
    }
}

void MenuShopPage::unlockPress() { _press_open = true; }

// --- weapon types ------------------------------------------------------------

void MenuShopPage::onWeaponButtonByM() { chooseType(0); }
void MenuShopPage::onWeaponButtonByS() { chooseType(1); }
void MenuShopPage::onWeaponButtonByR() { chooseType(2); }
void MenuShopPage::onWeaponButtonByB() { chooseType(3); }

void MenuShopPage::chooseType(int type) {
    // Leaves exactly the chosen button locked and frees the others; buttons that could not be
    // created are passed over.
    for (int k = 0; k < 4; ++k) {
        if (!_type_buttons[k]) continue;
        if (k == type)
            _type_buttons[k]->lockButton();
        else
            _type_buttons[k]->unlockButton();
    }
    if (_type_marker && _type_buttons[type]) {
        // The marker takes the chosen button's locked look and its place, which is why it moves
        // only if that button exists.
        _type_marker->setSpriteFrame(typeFrame(type, 1));
        _type_marker->setPosition(_type_buttons[type]->getPosition());
    }
    if (_weapon_page) _weapon_page->setListDataForShop(familiesOf(type));
}

void MenuShopPage::updataRedPoint(float) {
    // Held by non-const reference because operator[] is used below: a key the map lacks is added
    // with 0 and so shows no red point.
    std::map<int, int>& counts = UserInfo::getInstance()->_tip_data;
    for (int key = 1; key <= 4; ++key) {
        // Tip keys run from 1 to 4 and buttons from 0 to 3, so key 2 drives the button of type 1.
        ClickButton* button = _type_buttons[key - 1];
        if (!button) continue;
        if (counts[key] != 0)
            button->showRedPoint();
        else
            button->removeRedPoint();
    }
}

// --- item packs ----------------------------------------------------------------

void MenuShopPage::initItem(float) {
    if (!_item_list) return;  // left the stage
    // Builds all the cells in one call. The cursor advances in the loop header, so a pack whose
    // cell fails is logged and skipped by continue without stopping the rest.
    for (; _item_cursor < _item_total && _item_cursor < static_cast<int>(ItemShopInfo::infoList.size());
         ++_item_cursor) {
        const ItemShopInfo& info = ItemShopInfo::infoList[static_cast<size_t>(_item_cursor)];
        MenuShopPageItem* cell = MenuShopPageItem::createPage();
        if (!cell) {
            engine::logError("menu", "shop: no cell for item pack " + std::to_string(info.id));
            continue;
        }
        _item_list->addObjectWithMotion(cell, kCellSlideIn, Vec2(640.f, 0.f));
        _item_list->manageButton(cell->_buy_button);
        cell->setDataForItem(info);
        // Lets the cell refresh the bottom panel's counts through the page.
        cell->_callback = [this] { setItemNumber(); };
    }
    const float w = _visible_size.width, h = _visible_size.height;
    // The list has stood in the centre since buildFrame; if the shop opened on weapons it is moved
    // off to the right here. On items the mascot is hidden once more, because PageIn shows it
    // whichever tab is open.
    if (_opening_tab == kItemsTab) {
        if (MenuScene* menu = MenuScene::getInstance()) menu->hidePetter();
        _item_list->setPosition(w / 2.f, h / 2.f);
    } else {
        _item_list->setPosition(w * 1.5f, h / 2.f);
    }
}

void MenuShopPage::setItemNumber() {
    UserInfo* profile = UserInfo::getInstance();
    for (int pair = 0; pair < kCountPairs; ++pair) {
        const int item = kCountedItems[pair];
        // A negative entry in kCountedItems stands for the endless coins, which are a profile
        // field of their own and not a numbered item.
        const int value = item < 0 ? profile->_endless_coin : profile->getItemNumber(item);
        const std::string text = DataController::int2str(value);
        // Both copies of a count get the same text. The labels are null after forgetChildren, so a
        // late call writes nothing.
        for (int white = 0; white < 2; ++white)
            if (engine::Label* label = _count_labels[static_cast<size_t>(2 * pair + white)]) label->setString(text);
    }
}

// --- entry and exit ----------------------------------------------------------

void MenuShopPage::PageIn() {
    // Opening on weapons closes the gate through switchTab; this opens it again as the page comes
    // in.
    _press_open = true;
    const float w = _visible_size.width, h = _visible_size.height;
    if (_background) {
        // Drops the frame from above the screen to the place buildFrame gave it: on a height of
        // 960, from y 1150 to 823.
        _background->setPosition(w / 2.f, h + 190.f);
        _background->runAction(engine::MoveTo::create(kEntryTime, Vec2(w / 2.f, h - 137.f)));
    }
    if (MenuScene* menu = MenuScene::getInstance()) menu->showPetter(DataController::readStrFromId(kMascotText));
}

void MenuShopPage::PageOut() {
    const float w = _visible_size.width, h = _visible_size.height;
    if (_background) {
        _background->stopAllActions();
        _background->runAction(slideTo(Vec2(w / 2.f, h + 50.f)));
    }
    // Only the open tab slides away, since the other is already off screen. Both leave to the
    // right here, while RunOut sends the weapon page to the left.
    if (_current_tab == kWeaponsTab && _weapon_page) {
        _weapon_page->stopAllActions();
        _weapon_page->runAction(slideTo(Vec2(w * 1.5f, h - kWeaponPageDrop)));
    } else if (_current_tab == kItemsTab && _item_list) {
        _item_list->stopAllActions();
        _item_list->runAction(slideTo(Vec2(w * 1.5f, h / 2.f)));
        _item_list->lockControl();
    }
}

// Clears the pointers once the nodes are gone; initItem, setItemNumber, chooseType and the slides
// test them before use.
void MenuShopPage::forgetChildren() {
    _background = nullptr;
    _weapon_tab_button = _item_tab_button = nullptr;
    _item_list = nullptr;
    _weapon_page = nullptr;
    _bottom_panel = nullptr;
    _count_labels.fill(nullptr);
    for (ClickButton*& button : _type_buttons) button = nullptr;
    _type_bar = _type_marker = nullptr;
}

void MenuShopPage::onExit() {
    // Both timers stop first, as they work on children that are about to be removed.
    unschedule(schedule_selector(MenuShopPage::initItem));
    unschedule(schedule_selector(MenuShopPage::updataRedPoint));
    removeAllChildrenWithCleanup(true);
    forgetChildren();
    // Cached animations and the two atlases' frames are dropped only after the children that draw
    // with them have been removed.
    engine::AnimationCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(MenuWeaponPage::kAtlas);
    dropUiAtlas(kAtlas, kAtlasTexture);
    MenuPage::onExit();
}
