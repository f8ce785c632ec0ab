/*
 * Builds the overlay once in a closed state, then opens and closes it by moving the panel and
 * fading the background. rebuildCharacterList makes the head, checkConfirm turns it into stars,
 * slots and a locked or free start button, and the openings then add texts, cost and a start
 * callback. A start asks UserInfo to store its battle data, and handOver passes a static enter
 * function to the curtain, which leads to replaceMenuWith. Nodes are held as plain pointers owned
 * by the scene tree, so onExit clears them together, and a null _panel or _head makes the entry
 * points return early.
 */
#include "menu/MenuCharacterSelecter.h"

#include <algorithm>
#include <new>
#include <string>

#include "battle/BattleScene.h"
#include "battle/EndlessScene.h"
#include "battle/FarmScene.h"
#include "data/CharacterInfo.h"
#include "data/DataController.h"
#include "data/EndlessInfo.h"
#include "data/FarmInfo.h"
#include "data/LevelInfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "menu/BattleStartButton.h"
#include "menu/CharacterSelectHead.h"
#include "menu/MenuScene.h"
#include "menu/WeaponBox.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/LoadingMask.h"
#include "ui/NumberView.h"
#include "ui/NumberedFrames.h"
#include "ui/UiAtlas.h"
#include "ui/UiScrollMatrix.h"
#include "ui/TouchListener.h"

using engine::Vec2;

namespace {

const char* const kTag = "menu";
const engine::Color3B kCostColour(80, 30, 1);
const engine::Color3B kCostLockedColour(60, 60, 60);
const engine::Color3B kRecommendColour(255, 191, 0);
constexpr float kHeadX = 94.f, kHeadY = 447.f;
constexpr float kStarY = 432.f, kStarPitch = 18.f;
constexpr int kMostStars = 5;
// A recommendation value is an offset from this text id: values 0 to 3 pick texts 250 to 253.
constexpr int kFirstRecommendText = 250;
constexpr int kLastRecommendValue = 3;
// Tutorial steps asked for on a campaign opening: always the first, the
// others for their own level.
constexpr int kGuideSelecter = 16;
constexpr int kGuideLevel1008 = 116, kGuideLevel1006 = 216;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

engine::Label* makeLabel(const std::string& text, const char* font, float size, engine::Node* parent, float x,
                         float y) {
    engine::Label* label = engine::Label::createWithTTF(text, font, size);
    if (!label) return nullptr;
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

void askGuide(int type) {
    if (GuideUI* guide = GuideUI::getInstance()) guide->tryToRunGuideByType(type);
}

}  // namespace

// Set by init rather than by the constructor, so an overlay counts from the moment its layer is
// ready.
MenuCharacterSelecter* MenuCharacterSelecter::_lastCreate = nullptr;

// The non-throwing new gives null when memory runs out; the && then skips init, and finishCreate
// gets null and false.
MenuCharacterSelecter* MenuCharacterSelecter::create() {
    auto* overlay = new (std::nothrow) MenuCharacterSelecter;
    return engine::finishCreate(overlay, overlay && overlay->init());
}

MenuCharacterSelecter::~MenuCharacterSelecter() {
    // A newer overlay may have taken the pointer already; clearing it without the comparison would
    // hide that live one from getInstance.
    if (_lastCreate == this) _lastCreate = nullptr;
}

// --- creation ------------------------------------------------------------------

bool MenuCharacterSelecter::init() {
    if (!initWithColor(engine::Color4B(0, 0, 0, kOpenOpacity))) return false;
    _lastCreate = this;

    // Listens on the overlay itself, while the panel's own listener is made in buildPanel once
    // there is a panel to attach it to.
    _block_listener =
        listenTouches(this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBeganBlock(t, e); });

    // Must come before buildPanel, which creates its sprites and buttons by frame name. onExit
    // drops the same pair.
    loadUiAtlas(kAtlas, kAtlasTexture);
    if (!buildPanel()) {
        engine::logError(kTag, "character selector: its panel cannot be built");
        return false;
    }

    // From here on init sets the closed state that hideDown also ends in: both listeners off,
    // opacity 0, panel parked, overlay hidden. The first opening therefore starts from the same
    // place as later ones.
    _panel_listener->setEnabled(false);
    _block_listener->setEnabled(false);
    _quit_button->unlockButton();
    _start_button->unlockButton();
    setOpacity(0);
    _panel->setPosition(parkedPosition());
    setVisible(false);

    GuideUI::pushButtonByKey("to_start", _start_button);
    GuideUI::pushButtonByKey("to_weapon01", _slot_box_1->getButton());
    GuideUI::pushButtonByKey("to_weapon02", _slot_box_2->getButton());
    return true;
}

// Builds the panel and its parts in one pass and gives up at the first essential part that cannot
// be made, which makes init fail. The head is not made here; it comes with rebuildCharacterList.
bool MenuCharacterSelecter::buildPanel() {
    _panel = engine::Sprite::createWithSpriteFrameName("role_select_back.png");
    if (!_panel) return false;
    addChild(_panel);

    _panel_listener = listenTouches(_panel, true, this);

    // Every opening replaces these texts.
    _title_label = makeLabel("", "fonts/title.ttf", 40.f, _panel, 259.f, 719.f);
    _text_label = makeLabel("", "fonts/text.ttf", 20.f, _panel, 259.f, 667.f);
    if (!_title_label || !_text_label) return false;
    _title_label->setColor(engine::Color3B(255, 178, 56));
    _text_label->setMaxLineWidth(440.f);
    // Anchored at the middle of its top edge, so a description that wraps at 440 grows downwards
    // from y 667 instead of spreading both ways into the title.
    _text_label->setAnchorPoint(Vec2(0.5f, 1.f));

    // Pointers to the three fields let one loop fill them: i = 1 places a box at x 318 and stores
    // it in _slot_box_2.
    WeaponBox** slots[] = {&_slot_box_1, &_slot_box_2, &_slot_box_3};
    const float slotX[] = {208.f, 318.f, 428.f};
    for (int i = 0; i < 3; ++i) {
        WeaponBox* box = WeaponBox::create();
        if (!box) return false;
        box->setPosition(slotX[i], 487.f);
        // The box captures its own pointer, so changeBox learns which of the three was pressed.
        box->getButton()->setReleasedCallBack([this, box] { changeBox(box); });
        _panel->addChild(box);
        *slots[i] = box;
    }

    _quit_button =
        ClickButton::create("role_select_btn_quit_0.png", "role_select_btn_quit_1.png", "role_select_btn_quit_0.png");
    _start_button = BattleStartButton::create("role_select_btn_start_0.png", "role_select_btn_start_1.png",
                                              "role_select_btn_start_2.png");
    if (!_quit_button || !_start_button) return false;
    _quit_button->setPosition(96.f, 99.f);
    _quit_button->setReleasedCallBack([this] { hideDown(); });
    _panel->addChild(_quit_button);
    _start_button->setPosition(343.f, 99.f);
    // A default only: each opening binds the button again to the start of its own mode.
    _start_button->setReleasedCallBack([this] { onStartClicked(); });
    _start_button->setClickEffect("sfx_battle_start");
    _panel->addChild(_start_button);

    _cost_view = NumberView::create(digitFrameNames("power_need_num_"));
    if (!_cost_view) return false;
    _cost_view->setPosition(230.f, 62.f);
    _cost_view->setCharBoard(4.f);
    _cost_view->setNumberColor(kCostColour);
    // A child of the button, so its position is in the button's space and it travels with it.
    _start_button->addChild(_cost_view);

    // The two labels share their x, 318 and 428, with the second and third slot boxes and stand
    // above them.
    _recommend_label_1 = makeLabel("[12312]", "fonts/text.ttf", 30.f, _panel, 318.f, 547.f);
    _recommend_label_2 = makeLabel("[12323]", "fonts/text.ttf", 30.f, _panel, 428.f, 547.f);
    if (!_recommend_label_1 || !_recommend_label_2) return false;
    _recommend_label_1->setColor(kRecommendColour);
    _recommend_label_2->setColor(kRecommendColour);

    _weapon_grid = UiScrollMatrix::create(engine::Size(448.f, 211.f), Vec2(58.f, 167.f), Vec2(112.f, -80.f), 4,
                                          ScrollVertical);
    if (!_weapon_grid) return false;
    _weapon_grid->setPosition(33.f, 182.f);
    // The high z order draws the grid over the panel's other children, which are added with the
    // default order.
    _panel->addChild(_weapon_grid, 99);
    return true;
}

Vec2 MenuCharacterSelecter::openPosition() const {
    const engine::Size size = visibleSize();
    return Vec2(size.width * 0.5f, size.height * 0.5f);
}

// Same x as the open position, half a screen below the bottom edge. With a visible size of 640 by
// 960 the panel opens at (320, 480) and parks at (320, -480), so the slide is purely vertical.
Vec2 MenuCharacterSelecter::parkedPosition() const {
    const engine::Size size = visibleSize();
    return Vec2(size.width * 0.5f, -size.height * 0.5f);
}

WeaponBox* MenuCharacterSelecter::getSlotBox(int i) const {
    switch (i) {
        case 0:
            return _slot_box_1;
        case 1:
            return _slot_box_2;
        case 2:
            return _slot_box_3;
        default:
            return nullptr;
    }
}

// --- the shown character -------------------------------------------------------

void MenuCharacterSelecter::rebuildCharacterList() {
    if (!_panel) return;
    // The old head leaves the panel before its pointer is overwritten. If create then fails, _head
    // is null rather than stale, and the openings refuse until a later rebuild succeeds.
    if (_head) _head->removeFromParentAndCleanup(true);
    _head = CharacterSelectHead::create(UserInfo::getInstance()->_selected_character);
    if (!_head) {
        engine::logError(kTag, "character selector: no head for the selected character");
        return;
    }
    _head->setPosition(kHeadX, kHeadY);
    _head->setVisible(true);
    _head->setOpacity(255);
    _panel->addChild(_head);
    // Needs the new head in place, since it reads the character id and the locked state from it.
    checkConfirm();
}

// Brings stars, start button and slots in line with the current head. It runs after a rebuild and
// again at each opening, so it must be repeatable: old stars go first, then new ones are made.
void MenuCharacterSelecter::checkConfirm() {
    if (!_panel || !_head) return;
    const CharacterInfo role = CharacterInfo::getInfoById(_head->getCharacterId());

    // The vector holds plain pointers, so the sprites are taken off the panel before the list
    // forgets them.
    for (engine::Sprite* star : _rank_stars) star->removeFromParentAndCleanup(true);
    _rank_stars.clear();
    // The table's rank is a number of stars out of five.
    const int stars = std::clamp(role.rank, 0, kMostStars);
    for (int i = 0; i < stars; ++i) {
        engine::Sprite* star = engine::Sprite::createWithSpriteFrameName("role_select_rank_star.png");
        // A star that cannot be made leaves a gap; the others keep their places because x depends
        // on i, not on the list's size.
        if (!star) continue;
        // Centres the row on the head's x. With 3 stars the first stands at 94 - 9 * 2 = 76, the
        // next at 94 and 112; with 4 they run from 67 to 121.
        star->setPosition(kHeadX - kStarPitch / 2.f * static_cast<float>(stars - 1) + kStarPitch * static_cast<float>(i),
                          kStarY);
        _panel->addChild(star);
        _rank_stars.push_back(star);
    }

    // A character not bought may not go into battle.
    if (_head->isLocked()) {
        // Returning here also skips setSelectedCharacter, so only an owned character is written to
        // the profile from this method.
        _start_button->lockButton();
        return;
    }
    // Undoes the lock and the grey cost that hideDown leaves behind.
    _start_button->unlockButton();
    _cost_view->setNumberColor(kCostColour);
    UserInfo::getInstance()->setSelectedCharacter(role.id);
    fillSlots(role.slot);
}

// --- openings and closing ------------------------------------------------------

bool MenuCharacterSelecter::openPanel() {
    if (!_panel || !_head) return false;
    setVisible(true);
    _panel_listener->setEnabled(true);
    _block_listener->setEnabled(true);
    // checkConfirm, called next, decides only about the start button, so the quit button locked by
    // hideDown has to be freed here.
    _quit_button->unlockButton();
    checkConfirm();
    // A closing slide may still be running; without this stop two moves would pull the panel in
    // opposite directions. The new slide starts from wherever the panel is.
    _panel->stopAllActions();
    _panel->runAction(engine::EaseSineIn::create(engine::MoveTo::create(kMoveTime, openPosition())));
    // Also cancels the rest of a hideDown begun less than 0.2 s ago. Its sequence would otherwise
    // hide the reopened overlay and switch off the block listener.
    stopAllActions();
    runAction(engine::EaseSineIn::create(engine::FadeTo::create(kMoveTime, kOpenOpacity)));
    return true;
}

// Turns one entry of the list into a label text. For a list holding just 2, entry 0 shows text
// 252, while entry 1 lies past the end, becomes -1 and empties the label.
void MenuCharacterSelecter::setRecommendation(engine::Label* label, const std::vector<int>& recommend, size_t entry) {
    // A level with fewer recommendations shows none for the missing ones.
    const int value = entry < recommend.size() ? recommend[entry] : -1;
    if (value < 0)
        label->setString("");
    else if (value <= kLastRecommendValue)
        label->setString(DataController::readStrFromId(kFirstRecommendText + value));
}

void MenuCharacterSelecter::popUp() {
    // Comes first so that a refused opening changes no text, cost or callback.
    if (!openPanel()) return;
    const LevelInfo level = LevelInfo::getInfoById(UserInfo::getInstance()->_selected_level);
    _text_label->setString(DataController::readStrFromId(level.description));
    _title_label->setString(DataController::readStrFromId(level.name));
    _cost_view->setNumber(level.costPower);
    // An endless or farm opening may have left its own start on this button.
    _start_button->setReleasedCallBack([this] { onStartClicked(); });
    setRecommendation(_recommend_label_1, level.recommend, 0);
    setRecommendation(_recommend_label_2, level.recommend, 1);
    askGuide(kGuideSelecter);
    if (level.id == 1008) askGuide(kGuideLevel1008);
    if (level.id == 1006) askGuide(kGuideLevel1006);
}

void MenuCharacterSelecter::showModeRun(const ModeColumns& row, const char* titleId,
                                        void (MenuCharacterSelecter::*start)()) {
    _text_label->setString(DataController::readStrFromId(row.description));
    _title_label->setString(DataController::readStrFromId(titleId));
    _cost_view->setNumber(row.costPower);
    // The member pointer is captured by value, so the callback stays valid after this method
    // returns. row is only read during the call and nothing keeps a reference to it.
    _start_button->setReleasedCallBack([this, start] { (this->*start)(); });
    // A campaign opening before this one may have left its recommendations in the labels.
    _recommend_label_1->setString("");
    _recommend_label_2->setString("");
}

void MenuCharacterSelecter::popUpEndless() {
    if (!openPanel()) return;
    showModeRun(EndlessInfo::getInfoById(UserInfo::getInstance()->_selected_endless), "10016",
                &MenuCharacterSelecter::onStartClickedEndless);
}

void MenuCharacterSelecter::popUpFarm() {
    if (!openPanel()) return;
    showModeRun(FarmInfo::getInfoById(UserInfo::getInstance()->_selected_farm), "10017",
                &MenuCharacterSelecter::onStartClickedFarm);
}

// Closes in two stages. The panel stops taking touches and its buttons lock at once, but the block
// listener stays on until the fade ends, so a touch during the slide does not fall through to the
// page.
void MenuCharacterSelecter::hideDown() {
    if (!_panel) return;
    _panel_listener->setEnabled(false);
    _tracked_touch = nullptr;
    _quit_button->lockButton();
    _start_button->lockButton();
    _cost_view->setNumberColor(kCostLockedColour);
    _panel->stopAllActions();
    _panel->runAction(engine::EaseSineIn::create(engine::MoveTo::create(kMoveTime, parkedPosition())));
    stopAllActions();
    // The callback holds its own reference to the listener and does not capture the overlay, so it
    // needs nothing from this object when it runs.
    engine::RefPtr<engine::EventListenerTouchOneByOne> block = _block_listener;
    // The order matters: hiding before the fade ended would cut it short, and the listener goes
    // off last, once the overlay is invisible.
    runAction(engine::Sequence::create(engine::EaseSineIn::create(engine::FadeTo::create(kMoveTime, 0)),
                                       engine::Hide::create(),
                                       engine::CallFunc::create([block] { block->setEnabled(false); }), nullptr));
}

// --- starts --------------------------------------------------------------------

void MenuCharacterSelecter::onStartClicked() {
    if (!UserInfo::getInstance()->setBattleData()) {
        hideDown();
        return;
    }
    // The enter functions are static, so the pointer handed on stays callable after the menu and
    // this overlay are gone.
    handOver(&MenuCharacterSelecter::enterBattle);
}

void MenuCharacterSelecter::onStartClickedEndless() {
    if (UserInfo::getInstance()->setBattleDataEndless()) handOver(&MenuCharacterSelecter::enterBattleEndless);
}

void MenuCharacterSelecter::onStartClickedFarm() {
    if (UserInfo::getInstance()->setBattleDataFarm()) handOver(&MenuCharacterSelecter::enterBattleFarm);
}

// Shared tail of the three starts, reached only after the profile has accepted the battle data.
// The pending time check and the menu's tick are ended before the curtain is asked to close, so
// neither waits for it.
void MenuCharacterSelecter::handOver(void (*enter)()) {
    UserInfo::getInstance()->_time_check_pending = false;
    if (MenuScene* menu = MenuScene::getInstance()) menu->unschedule(MenuScene::kTickKey);
    // The set-up is stored and the stamina spent: without a curtain to
    // close, the battle still comes.
    if (!LoadingMask::getInstance()) {
        engine::logError(kTag, "character selector: no scene curtain; the battle starts without it");
        enter();
        return;
    }
    LoadingMask::closeMask(enter);
}

namespace {

// Clears the menu before createScene runs, so the menu's resources are released before the battle
// scene builds its own. what only names the mode in the log. When no scene comes back,
// replaceScene is not called.
void replaceMenuWith(engine::Scene* (*createScene)(), const char* what) {
    if (MenuScene* menu = MenuScene::getInstance()) menu->clearAllRes();
    engine::Scene* scene = createScene();
    if (!scene) {
        engine::logError(kTag, std::string("character selector: the ") + what + " scene cannot be made");
        return;
    }
    engine::Director::getInstance()->replaceScene(scene);
}

}  // namespace

void MenuCharacterSelecter::enterBattle() { replaceMenuWith(&BattleScene::createScene, "campaign battle"); }
void MenuCharacterSelecter::enterBattleEndless() { replaceMenuWith(&EndlessScene::createScene, "endless battle"); }
void MenuCharacterSelecter::enterBattleFarm() { replaceMenuWith(&FarmScene::createScene, "farm battle"); }

// --- touches -------------------------------------------------------------------

bool MenuCharacterSelecter::onTouchBeganBlock(engine::Touch*, engine::Event*) { return true; }

bool MenuCharacterSelecter::insidePanel(engine::Touch* touch) const {
    // Measured in the panel's own space, so the area moves with the panel during a slide. The
    // edges belong to it: (35, 192) is inside, (34, 192) is not.
    const Vec2 at = _panel->convertToNodeSpace(touch->getLocation());
    return at.x >= kTouchLeft && at.x <= kTouchRight && at.y >= kTouchBottom && at.y <= kTouchTop;
}

bool MenuCharacterSelecter::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Returning false leaves the touch unclaimed by the panel, so the block listener can still
    // take it.
    if (!_panel || !insidePanel(touch)) return false;
    _tracked_touch = touch;
    if (_head) _head->stopAllActions();
    return true;
}

void MenuCharacterSelecter::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    // Only the claimed touch matters, and only once it has left the area. After that
    // _tracked_touch is null, so further moves of the same finger are ignored even if it comes
    // back inside.
    if (!_panel || touch != _tracked_touch.get() || insidePanel(touch)) return;
    onTouchEnded(touch, event);
    _tracked_touch = nullptr;
}

void MenuCharacterSelecter::onTouchEnded(engine::Touch*, engine::Event*) {}

void MenuCharacterSelecter::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

// --- leaving -------------------------------------------------------------------

void MenuCharacterSelecter::onExit() {
    engine::EventDispatcher* dispatcher = getEventDispatcher();
    // The listeners go before the nodes, so no touch can reach a handler while the children are
    // being removed.
    if (_panel_listener) dispatcher->removeEventListener(_panel_listener.get());
    if (_block_listener) dispatcher->removeEventListener(_block_listener.get());
    removeAllChildrenWithCleanup(true);
    // Must follow the removal directly: the plain pointers now name nodes the overlay no longer
    // holds. With _panel null, hideDown, checkConfirm and the openings return without touching
    // them.
    forgetChildren();
    // Dropped only after the sprites that draw from the atlas have left the tree.
    dropUiAtlas(kAtlas, kAtlasTexture);
    LayerColor::onExit();
}

void MenuCharacterSelecter::forgetChildren() {
    _tracked_touch = nullptr;
    _panel = nullptr;
    _title_label = _text_label = nullptr;
    _cost_view = nullptr;
    _slot_box_1 = _slot_box_2 = _slot_box_3 = nullptr;
    // Emptying the list is enough here, since the stars left the tree along with the panel, their
    // parent.
    _rank_stars.clear();
    _quit_button = nullptr;
    _start_button = nullptr;
    _head = nullptr;
    _weapon_grid = nullptr;
    _selected_slot = _marked_box = nullptr;
    _recommend_label_1 = _recommend_label_2 = nullptr;
}
