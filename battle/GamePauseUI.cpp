/*
 * Builds the boards of a battle's pause panel, slides them over a dimmed layer that claims
 * touches, and turns their buttons into the battle's actions. Boards start hidden with their
 * buttons locked; openBoard unlocks one board's buttons and records it as current, and hideAll
 * locks those and slides it out again. Quit, restart, next and resume are callbacks handed in from
 * outside. A way out to a menu page first stores an after-quit action in the running battle and
 * then runs the quit. Showing a defeat or a mode result also pays its gold, so it belongs once in
 * a battle.
 */
#include "battle/GamePauseUI.h"

#include <map>
#include <new>
#include <vector>

#include "app/SoundFunctions.h"
#include "barracks/MenuShopPage.h"
#include "battle/BattleData.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleScene.h"
#include "data/DataController.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "tasks/MenuTaskPage.h"
#include "ui/ClickButton.h"
#include "ui/FloatView.h"
#include "ui/GuideUI.h"
#include "ui/NumberView.h"
#include "ui/NumberedFrames.h"
#include "ui/TouchListener.h"
#include "ui/UiAtlas.h"

using namespace engine;

const TtfConfig GamePauseUI::ttfConfig{"fonts/text.ttf", 25.f, 0, false};
const TtfConfig GamePauseUI::ttfConfig_star{"fonts/text.ttf", 24.f, 0, false};
const TtfConfig GamePauseUI::ttfConfig_score{"fonts/text.ttf", 40.f, 0, false};

namespace {

// The three buttons stand 160 apart around 259, the x the board titles also use. The mode panels
// have two buttons, at 179 and 339, which keeps the same gap and the same middle: (179 + 339) / 2
// = 259.
constexpr float kButtonY = 99.f;
constexpr float kQuitX = 99.f, kRetryX = 259.f, kMiddleX = 419.f;

// A missing frame gives null, and a null parent gets no child, so calls can be chained without a
// check between them. The position is in the parent's coordinates.
Sprite* spriteAt(Node* parent, const std::string& frame, const Vec2& at, int z = 0) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite && parent) {
        sprite->setPosition(at);
        parent->addChild(sprite, z);
    }
    return sprite;
}

// The suffix picks the third frame: "gamepause_ui_next_" with "2.png" gives a picture of its own,
// while "0.png" repeats the first one, so such a button looks no different when locked. The button
// starts locked because its board is still hidden; openBoard unlocks it.
ClickButton* buttonAt(Node* parent, const std::string& prefix, const char* lockedSuffix, const Vec2& at) {
    ClickButton* button = ClickButton::create(prefix + "0.png", prefix + "1.png", prefix + lockedSuffix);
    if (button && parent) {
        button->setPosition(at);
        button->lockButton();
        parent->addChild(button);
    }
    return button;
}

ClickButton* shortcutAt(Node* parent, const std::string& frame, float x) {
    ClickButton* button = ClickButtonBoard::create(frame);
    if (button && parent) {
        button->setPosition(x, GamePauseUI::kShortcutY);
        button->lockButton();
        parent->addChild(button);
    }
    return button;
}

// The anchor decides how a text of unknown length grows: (0, 0.5) keeps the left edge and the
// middle of the row fixed, (0.5, 1) keeps the top fixed and lets the lines run down. Lines break
// at the given width.
Label* textLabel(const std::string& text, const TtfConfig& font, const Vec2& anchor, float width) {
    Label* label = Label::createWithTTF(text, font.fontFilePath, font.fontSize);
    if (label) {
        label->setAnchorPoint(anchor);
        label->setMaxLineWidth(width);
    }
    return label;
}

}  // namespace

void GamePauseUI::lock(ClickButton* button) {
    if (button) button->lockButton();
}

void GamePauseUI::unlock(ClickButton* button) {
    if (button) button->unlockButton();
}

// Visibility and lock change together, so a shortcut that is not offered cannot be pressed either.
void GamePauseUI::showAndUnlock(ClickButton* button, bool on) {
    if (!button) return;
    button->setVisible(on);
    if (on)
        button->unlockButton();
    else
        button->lockButton();
}

GamePauseUI* GamePauseUI::create() {
    auto* panel = new (std::nothrow) GamePauseUI;
    return finishCreate(panel, panel && panel->init());
}

GamePauseUI::~GamePauseUI() {
    _self.close();
}

// The cell is closed here as well as in the destructor: a callback that shares it must find no
// panel once the panel has left the scene, even if something still holds a reference to it, and a
// panel that never entered a scene gets no exit call.
void GamePauseUI::onExit() {
    _self.close();
    if (_listener) getEventDispatcher()->removeEventListener(_listener.get());
    LayerColor::onExit();
}

// Claims each touch that reaches the panel; whether any does is decided by enabling the listener,
// not here.
bool GamePauseUI::onTouchBegan(Touch*, Event*) { return true; }

// Must come before any board is built: it stores the visible size in _w and _h, from which the
// board positions and both slides are worked out, and opens the cell that the offer's close button
// shares.
bool GamePauseUI::initLayer(uint8_t alpha) {
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, alpha))) return false;
    _self.open(this);
    const Size visible = Director::getInstance()->getVisibleSize();
    _w = visible.width;
    _h = visible.height;
    return true;
}

bool GamePauseUI::init() {
    if (!initLayer(kShownOpacity)) return false;
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const BattleData setup = UserInfo::getInstance()->getBattleData();
    // Read before the boards are built, since the pause and victory boards take their star texts
    // from these three entries.
    _starInfo = {LevelStarInfo::getInfoById(setup.level.starId0), LevelStarInfo::getInfoById(setup.level.starId1),
                 LevelStarInfo::getInfoById(setup.level.starId2)};

    _boxHolder = Node::create();
    _boxHolder->setPosition(_w / 2.f, _h / 2.f);
    addChild(_boxHolder);

    // Each board waits half a screen below the visible origin: with a height of 1280 and an origin
    // of 0 its centre is at -640, the height slideIn starts from. A missing background frame fails
    // the whole set-up, so later code uses the boards without a null check.
    for (Sprite** board : {&_pauseBoard, &_overBoard, &_victoryBoard})
        if (!(*board = buildBoard(Vec2(origin.x + _w / 2.f, origin.y - _h / 2.f)))) return false;

    _itemShortcut = shortcutAt(_overBoard, "game_result_buy_buy_buy.png", kShortcutLeft);
    _overWeaponShortcut = shortcutAt(_overBoard, "game_result_weapon_upgrage.png", kShortcutRight);
    _taskShortcut = shortcutAt(_victoryBoard, "game_result_award_much.png", kShortcutLeft);
    _victoryWeaponShortcut = shortcutAt(_victoryBoard, "game_result_weapon_upgrage.png", kShortcutRight);
    if (_itemShortcut) _itemShortcut->setReleasedCallBack([this] { quickGoShopItem(); });
    if (_overWeaponShortcut) _overWeaponShortcut->setReleasedCallBack([this] { quickGoShopWeapon(); });
    if (_taskShortcut) {
        _taskShortcut->setReleasedCallBack([this] { quickGoTask(); });
        _taskShortcut->showRedPoint();
    }
    if (_victoryWeaponShortcut) _victoryWeaponShortcut->setReleasedCallBack([this] { quickGoShopWeapon(); });

    listenHidden();

    buildPauseBoard();
    buildVictoryBoard();
    buildOverBoard();

    // The pause board counts as current from the start, so hideAll has a board and buttons to work
    // on even before anything was shown.
    _currentBoard = _pauseBoard;
    _currentButtons = {_pauseQuit, _pauseContinue, _pauseRetry};
    return true;
}

Sprite* GamePauseUI::buildBoard(const Vec2& at) {
    Sprite* board = Sprite::createWithSpriteFrameName("gamepause_ui_back.png");
    if (!board) return nullptr;
    board->setPosition(at);
    board->setVisible(false);
    addChild(board);
    return board;
}

// Leaves the panel transparent, invisible and deaf to touches. openBoard undoes all three, so a
// new way of showing the panel has to do the same.
void GamePauseUI::listenHidden() {
    _listener = listenTouches(this, true, [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); });
    setOpacity(0);
    _listener->setEnabled(false);
    setVisible(false);
}

// The board number is the slot in _badges and _titles: 0 for pause, 1 for defeat, 2 for victory.
// The title is chapter and level joined by a dash, so chapter 3 and level 7 read "3-7". A level of
// type 1 gets the other badge and hides its title.
void GamePauseUI::addLevelTitle(int board, Node* parent, const Vec2& badgeAt, const Vec2& titleAt) {
    const BattleData setup = UserInfo::getInstance()->getBattleData();
    std::map<char, SpriteFrame*> chars;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Characters without a frame are left out of the map, so the map never holds a null frame.
    for (char c : std::string("0123456789-"))
        if (SpriteFrame* frame = cache->getSpriteFrameByName(std::string("gamepause_ui_next_level_") + c + ".png"))
            chars[c] = frame;
    FloatView* title = FloatView::create(chars);
    if (title) {
        title->setCharBoard(4);
        title->setString(DataController::int2str(setup.chapterIndex) + "-" +
                         DataController::int2str(setup.levelIndex));
        title->setPosition(titleAt);
        parent->addChild(title);
    }
    Sprite* badge = spriteAt(parent, "gamepause_ui_next_mode_0.png", badgeAt);
    if (badge && setup.level.type == 1) {
        badge->setSpriteFrame("gamepause_ui_next_mode_1.png");
        if (title) title->setVisible(false);
    }
    _badges[board] = badge;
    _titles[board] = title;
}

void GamePauseUI::buildPauseBoard() {
    spriteAt(_pauseBoard, "gamepause_ui_next_pause.png", Vec2(259.f, 588.f));
    Sprite* sheet = spriteAt(_pauseBoard, "gamepause_ui_pause_text.png", Vec2(259.f, 355.f));
    const int levelId = UserInfo::getInstance()->getBattleData().level.id;
    const LevelData record = UserInfo::getInstance()->getLevelDataById(levelId);
    // These are the stars saved in the profile for this level, not the ones the running battle is
    // earning.
    const bool won[3] = {record.star1, record.star2, record.star3};
    for (int i = 0; i < 3; ++i) {
        // Rows go down in steps of 78: y is 309, 231 and 153. The board and the star sit one and
        // two units lower than the text.
        const float y = 309.f - 78.f * i;
        spriteAt(sheet, "gamepause_ui_star_board.png", Vec2(243.f, y - 1.f));
        _pauseStars[i] = spriteAt(sheet, won[i] ? "gamepause_ui_star_10.png" : "gamepause_ui_star_0.png",
                                  Vec2(59.f, y - 2.f));
        _pauseStarLabels[i] = textLabel(DataController::readStrFromId(_starInfo[i].description), ttfConfig,
                                        Vec2(0.f, 0.5f), 360.f);
        if (_pauseStarLabels[i] && sheet) {
            _pauseStarLabels[i]->setPosition(96.f, y);
            sheet->addChild(_pauseStarLabels[i]);
        }
    }
    if (sheet) addLevelTitle(0, sheet, Vec2(243.f, 72.f), Vec2(243.f, 32.f));

    _pauseQuit = buttonAt(_pauseBoard, "gamepause_ui_quit_", "0.png", Vec2(kQuitX, kButtonY));
    _pauseContinue = buttonAt(_pauseBoard, "gamepause_ui_continue_", "0.png", Vec2(kMiddleX, kButtonY));
    _pauseRetry = buttonAt(_pauseBoard, "gamepause_ui_retry_", "0.png", Vec2(kRetryX, kButtonY));
    if (_pauseQuit) _pauseQuit->setReleasedCallBack([this] { onPauseQuit(); });
    // While no resume action is set, the button gets one that does nothing; setResumeCallBack
    // replaces it later.
    if (_pauseContinue) _pauseContinue->setReleasedCallBack(_resume ? _resume : Action(&ClickButton::doNothing));
    if (_pauseRetry) _pauseRetry->setReleasedCallBack([this] { onPauseRestart(); });
}

// Both views are handed back through the references. Without the strip's frame they are left as
// they were, which is why the code that shows a result checks them for null before setting a
// number.
void GamePauseUI::addResultStrip(Sprite* board, NumberView*& score, NumberView*& gold, float y) {
    Sprite* strip = spriteAt(board, "gamepause_ui_result.png", Vec2(259.f, y));
    if (!strip) return;
    score = NumberView::create(digitFrameNames("gamepause_ui_number_"));
    gold = NumberView::create(digitFrameNames("gamepause_ui_number_"));
    spriteAt(strip, "gamepause_ui_gold.png", Vec2(300.f, 48.f));
    for (auto [view, x] : {std::pair{score, 112.f}, std::pair{gold, 348.f}}) {
        if (!view) continue;
        view->setViewType(1.f);
        view->setPosition(x, 48.f);
        strip->addChild(view);
    }
}

void GamePauseUI::buildVictoryBoard() {
    addLevelTitle(2, _victoryBoard, Vec2(77.f, 534.f), Vec2(259.f, 528.f));
    spriteAt(_victoryBoard, "gamepause_ui_next_victory.png", Vec2(259.f, 588.f));
    addResultStrip(_victoryBoard, _victoryScore, _victoryGold);
    const float rows[3] = {472.f, 395.f, 318.f};
    for (int i = 0; i < 3; ++i) {
        Sprite* row = spriteAt(_victoryBoard, "gamepause_ui_star_board.png", Vec2(259.f, rows[i]));
        if (!row) continue;
        _victoryStars[i] = spriteAt(row, "gamepause_ui_star_0.png", Vec2(35.f, 35.f));
        // The text comes from the star's description at first; setStarText can replace it before
        // the board is shown.
        _victoryStarLabels[i] = textLabel(DataController::readStrFromId(_starInfo[i].description), ttfConfig_star,
                                          Vec2(0.f, 0.5f), 360.f);
        if (_victoryStarLabels[i]) {
            _victoryStarLabels[i]->setPosition(76.f, 35.f);
            row->addChild(_victoryStarLabels[i]);
        }
    }
    _victoryQuit = buttonAt(_victoryBoard, "gamepause_ui_quit_", "0.png", Vec2(kQuitX, kButtonY));
    _victoryNext = buttonAt(_victoryBoard, "gamepause_ui_next_", "2.png", Vec2(kMiddleX, kButtonY));
    _victoryRetry = buttonAt(_victoryBoard, "gamepause_ui_retry_", "0.png", Vec2(kRetryX, kButtonY));
    if (_victoryQuit) {
        _victoryQuit->setReleasedCallBack([this] { onCompleteQuit(); });
        // The guide finds buttons by key, so the one quit button is entered under each of the four
        // keys that lead to the main page.
        for (const char* key : {"to_main1", "to_main2", "to_main3", "to_main4"})
            GuideUI::pushButtonByKey(key, _victoryQuit);
    }
    if (_victoryNext) {
        _victoryNext->setReleasedCallBack([this] { onPauseNext(); });
        GuideUI::pushButtonByKey("to_battle2", _victoryNext);
    }
    if (_victoryRetry) _victoryRetry->setReleasedCallBack([this] { onCompleteRestart(); });
}

void GamePauseUI::buildOverBoard() {
    addLevelTitle(1, _overBoard, Vec2(77.f, 534.f), Vec2(259.f, 528.f));
    spriteAt(_overBoard, "gamepause_ui_next_failed.png", Vec2(259.f, 588.f));
    Sprite* sheet = spriteAt(_overBoard, "gamepause_ui_failed_text.png", Vec2(259.f, 393.f));
    _overTip = textLabel("-", ttfConfig, Vec2(0.5f, 1.f), 400.f);
    if (_overTip && sheet) {
        _overTip->setPosition(225.f, 186.f);
        sheet->addChild(_overTip, -1);
    }
    addResultStrip(_overBoard, _overScore, _overGold);
    _overQuit = buttonAt(_overBoard, "gamepause_ui_quit_", "0.png", Vec2(kQuitX, kButtonY));
    // Gets no callback. openBoard unlocks it along with the other two, and showOver then locks it
    // again.
    _overNext = buttonAt(_overBoard, "gamepause_ui_next_", "2.png", Vec2(kMiddleX, kButtonY));
    _overRetry = buttonAt(_overBoard, "gamepause_ui_retry_", "0.png", Vec2(kRetryX, kButtonY));
    if (_overQuit) _overQuit->setReleasedCallBack([this] { onCompleteQuit(); });
    if (_overRetry) _overRetry->setReleasedCallBack([this] { onCompleteRestart(); });
}

// --- actions --------------------------------------------------------------

void GamePauseUI::runCopy(const Action& action) {
    // The action may destroy the panel or the button that holds the original. The local copy keeps
    // the function and its captures alive until the call returns. An empty action is skipped.
    Action copy = action;
    if (copy) copy();
}

void GamePauseUI::setQuitCallBack(const Action& action) { _quit = action; }
void GamePauseUI::setRestartCallBack(const Action& action) { _restart = action; }
void GamePauseUI::setNextCallBack(const Action& action) { _next = action; }
// The button's callback holds its own copy of the action and does not read _resume, so changing
// the field alone would not change what the button does.
void GamePauseUI::setResumeCallBack(const Action& action) {
    _resume = action;
    if (_pauseContinue) _pauseContinue->setReleasedCallBack([copy = action] { runCopy(copy); });
}

void GamePauseUI::setStarText(const std::string& first, const std::string& second, const std::string& third) {
    const std::string* texts[3] = {&first, &second, &third};
    for (int i = 0; i < 3; ++i)
        if (_victoryStarLabels[i]) _victoryStarLabels[i]->setString(*texts[i]);
}

void GamePauseUI::setAfterQuit(const Action& action) {
    // The battle keeps the action, not the panel, because it has to run after the quit, when the
    // panel may be gone. With no running battle it is dropped.
    if (BattleScene* battle = BattleScene::runningBattle) battle->afterQuitAction = action;
}

// --- showing and hiding ---------------------------------------------------

void GamePauseUI::openBoard(Sprite* board, ClickButton* quit, ClickButton* middle, ClickButton* retry) {
    _listener->setEnabled(true);
    setVisible(true);
    board->setVisible(true);
    unlock(quit);
    unlock(middle);
    unlock(retry);
    _currentBoard = board;
    _currentButtons = {quit, middle, retry};
    // Cancels a fade-out that hideAll may still have running. Its last step hides the panel, so
    // without this a panel reopened within the slide time would vanish again.
    stopAllActions();
    runAction(FadeTo::create(kSlide, kShownOpacity));
}

// Puts the board half a screen below and moves it to the centre: with a height of 1280, from y
// -640 to 640. Stopping the board's actions first keeps an unfinished slide-out from pulling
// against the new one.
void GamePauseUI::slideIn(Sprite* board) {
    board->stopAllActions();
    board->setPositionY(-_h / 2.f);
    board->runAction(EaseSineOut::create(MoveTo::create(kSlide, Vec2(_w / 2.f, _h / 2.f))));
}

void GamePauseUI::showBoard(Sprite* board, ClickButton* quit, ClickButton* middle, ClickButton* retry) {
    openBoard(board, quit, middle, retry);
    slideIn(board);
}

void GamePauseUI::showPause() {
    UserInfo::getInstance()->writeItem();
    // The continue button takes the middle slot, which the result boards use for their next
    // button.
    showBoard(_pauseBoard, _pauseQuit, _pauseContinue, _pauseRetry);
}

// Locks the buttons at once, so nothing can be pressed during the slide, and covers the four
// shortcuts separately because _currentButtons does not hold them.
void GamePauseUI::hideAll() {
    for (ClickButton* shortcut : {_taskShortcut, _victoryWeaponShortcut, _itemShortcut, _overWeaponShortcut})
        lock(shortcut);
    if (_listener) _listener->setEnabled(false);  // the trial panel has none
    for (ClickButton* button : _currentButtons) lock(button);
    stopAllActions();
    // The hide must follow the fade in one sequence; run side by side, it would take the panel
    // away before the fade could be seen.
    runAction(Sequence::create(FadeTo::create(kSlide, 0), Hide::create()));
    // A mode panel has no current board until its first one is shown.
    if (_currentBoard) {
        _currentBoard->stopAllActions();
        _currentBoard->runAction(EaseSineIn::create(MoveTo::create(kSlide, Vec2(_w / 2.f, -_h / 2.f))));
    }
}

void GamePauseUI::showOver() {
    UserInfo* profile = UserInfo::getInstance();
    profile->writeItem();
    PLAY_EFFECT("sfx_user_dead");
    const int gold = BattleRunningData::data.getGoldLevelDefeated();
    if (_overScore) _overScore->setNumber(BattleRunningData::data.getScore());
    if (_overGold) _overGold->setNumber(gold);
    // Spending a negative amount adds it: a run that earned 150 gold calls useGold(-150). Every
    // call pays again, so the defeat must be shown once per battle.
    profile->useGold(-gold);

    const int levelId = profile->getBattleData().level.id;
    openBoard(_overBoard, _overQuit, _overNext, _overRetry);
    // Has to come after openBoard, which unlocks all the buttons it is given.
    lock(_overNext);  // the defeat board has no next level
    lock(_taskShortcut);
    lock(_victoryWeaponShortcut);
    // The shortcuts need a level past the first ones and a login type above 0; otherwise they are
    // hidden and locked.
    const bool shortcuts = levelId > kFirstLevels && profile->_login_type > 0;
    showAndUnlock(_itemShortcut, shortcuts);
    showAndUnlock(_overWeaponShortcut, shortcuts);
    if (!shortcuts && _victoryWeaponShortcut) _victoryWeaponShortcut->setVisible(false);
    slideIn(_overBoard);

    if (_overTip) _overTip->setString(DataController::readStrFromId(10200 + Random::randomInt(0, 4)));

    // The offer is considered only when cutting the recharge records at ";" yields nothing and the
    // level is past the first ones. pushPayAd then makes its own checks of the login type and of
    // the sum paid.
    std::vector<std::string> records;
    DataController::cutStringByFlag(profile->_recharge_last, records, ';');
    if (records.empty() && levelId > kFirstLevels) pushPayAd();
}

// --- buttons --------------------------------------------------------------

void GamePauseUI::onPauseQuit() {
    // The box gets its own copy of the quit action, so its answer does not depend on the panel
    // still being there.
    TheMessageBox::pushConfirm(DataController::readStrFromId("10104"), [quit = _quit] { runCopy(quit); },
                               MessageEmptyCall);
}

// The stamina goes only with a confirmed restart: a cancelled box leaves
// the profile as it was. A set-up that refuses has pushed its own message
// (stamina or elite attempts), whose OK then leaves the battle.
void GamePauseUI::onPauseRestart() {
    TheMessageBox::pushConfirm(
        DataController::readStrFromId("10103"),
        [restart = _restart, quit = _quit] {
            if (UserInfo::getInstance()->setBattleData())
                runCopy(restart);
            else
                TheMessageBox::setOKCall([quit] { runCopy(quit); });
        },
        MessageEmptyCall);
}

void GamePauseUI::onPauseNext() { runCopy(_next); }

// Unlike the restart from the pause board this asks nothing first. When the set-up refuses, no
// restart runs and the result board stays open, so the player can still quit.
void GamePauseUI::onCompleteRestart() {
    if (UserInfo::getInstance()->setBattleData()) runCopy(_restart);
}

void GamePauseUI::onCompleteQuit() {
    // The after-quit action is stored first and the quit runs last, since the quit may take this
    // panel down with it. The menu is looked up only when the action runs; without a menu scene
    // nothing happens.
    setAfterQuit([] {
        if (MenuScene* menu = MenuScene::getInstance()) menu->backToMainPage();
    });
    runCopy(_quit);
}

namespace {

// Copies the factory into the action, because the page is to be made after the quit, long after
// the caller has returned. The menu scene is also looked up at that time, and without one no page
// is opened.
GamePauseUI::Action openPage(const PageFactory& factory) {
    return [factory] {
        if (MenuScene* menu = MenuScene::getInstance()) menu->replacePage(factory);
    };
}

}  // namespace

void GamePauseUI::quickGoTask() {
    // Hiding first locks every shortcut, so a second press cannot start another quit while the
    // first is under way. The other two shortcuts keep the same order: hide, store the page to
    // open, quit.
    hideAll();
    setAfterQuit(openPage([] { return MenuTaskPage::createPage(kTaskDailyTab); }));
    runCopy(_quit);
}

void GamePauseUI::quickGoShopWeapon() {
    hideAll();
    setAfterQuit(openPage([] { return MenuShopPage::createPage(kShopWeaponTab); }));
    runCopy(_quit);
}

void GamePauseUI::quickGoShopItem() {
    hideAll();
    setAfterQuit(openPage([] { return MenuShopPage::createPage(kShopItemTab); }));
    runCopy(_quit);
}

// --- pack offer -----------------------------------------------------------

void GamePauseUI::pushPayAd() {
    UserInfo* profile = UserInfo::getInstance();
    // Only a negative login type is turned away here; 0 passes, although showOver gives such a
    // player no shortcuts.
    if (profile->_login_type < 0) return;
    std::vector<std::string> records;
    DataController::cutStringByFlag(profile->_recharge_last, records, ';');
    long long paid = 0;  // wide, so many records cannot overflow the sum
    // Records are split at ";" and their fields at ":"; the first field of each is the amount.
    // Records starting with 6 and 30 add up to 36, and any sum above 0 means no offer.
    for (const std::string& record : records) {
        std::vector<std::string> fields;
        DataController::cutStringByFlag(record, fields, ':');
        if (!fields.empty()) paid += DataController::str2int(fields.front());
    }
    if (paid > 0) return;

    // These references go into the close callback, which needs both textures again to take them
    // out of the cache.
    RefPtr<Texture2D> texture = loadUiAtlas(kOfferAtlas, kOfferTexture);
    RefPtr<Texture2D> texture2 = loadUiAtlas(kOfferAtlas2, kOfferTexture2);

    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 128));
    addChild(layer, 3);
    _offerLayer = layer;
    ClickButton* back = ClickButton::create("ad_pay_battle_back.png", "ad_pay_battle_back.png", "ad_pay_battle_back.png");
    if (!back) return;
    back->setPosition(_w / 2.f, _h / 2.f);
    layer->addChild(back, 3);
    // The sheet starts at y -640 in the background's coordinates and slides up 1280 units to 640.
    Sprite* sheet = spriteAt(back, "ad_pay_battle_quit_back.png", Vec2(360.f, -640.f), 3);
    if (!sheet) return;
    sheet->runAction(EaseSineOut::create(MoveTo::create(kSlide, Vec2(360.f, 640.f))));

    ClickButton* offer = ClickButton::create("ad_pay_battle.png", "ad_pay_battle.png", "ad_pay_battle.png");
    if (offer) {
        offer->setPosition(291.f, 342.5f);
        offer->setReleasedCallBack([this] { quitToMoney(); });
        sheet->addChild(offer, 3);
    }
    ClickButton* close =
        ClickButton::create("ad_pay_battle_quit_0.png", "ad_pay_battle_quit_1.png", "ad_pay_battle_quit_1.png");
    if (close) {
        close->setPosition(291.f, 42.5f);
        // The close runs from the layer it removes: everything it needs is
        // captured, nothing of the button is touched afterwards.
        close->setReleasedCallBack([cell = _self.share(), layer, texture, texture2] {
            // Reads null once the panel has closed its cell. The clean-up below works without the
            // panel; only the _offerLayer field needs it, and that is cleared only if it still
            // names this layer.
            GamePauseUI* panel = *cell;
            if (panel && panel->_offerLayer == layer) panel->_offerLayer = nullptr;
            layer->removeFromParentAndCleanup(true);
            // Taken down from user to resource: first the layer with its sprites, then the frames,
            // which refer to the textures, and the textures last.
            SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kOfferAtlas);
            SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kOfferAtlas2);
            for (Texture2D* used : {texture.get(), texture2.get()})
                if (used) TextureCache::getInstance()->removeTexture(used);
        });
        sheet->addChild(close, 4);
    }
}

void GamePauseUI::quitToMoney() {
    setAfterQuit(openPage([] { return MenuShopPage::createPage(kOfferShopTab); }));
    runCopy(_quit);
}

// --- the endless and farm panels ---------------------------------------------

bool GamePauseUI::initModePanel(const char* modePicture, NumberView*& coinView, const Action& onOk) {
    if (!initLayer(kShownOpacity)) return false;
    // Here the boards are built at the centre of the screen, not below it as in init. That makes
    // no difference to what is seen: they are invisible, and slideIn sets the starting height
    // itself.
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    // The third board takes the victory board's slot and stays empty.
    for (Sprite** board : {&_pauseBoard, &_overBoard, &_victoryBoard})
        if (!(*board = buildBoard(Vec2(origin.x + _w / 2.f, origin.y + _h / 2.f)))) return false;
    listenHidden();

    spriteAt(_pauseBoard, "gamepause_ui_next_pause.png", Vec2(259.f, 588.f));
    Sprite* sheet = spriteAt(_pauseBoard, "gamepause_ui_pause_text.png", Vec2(259.f, 355.f));
    Sprite* pauseText = spriteAt(sheet, "gamepause_ui_failed_text.png", Vec2(243.f, 230.f));
    spriteAt(pauseText, modePicture, Vec2(225.f, 113.f));
    _pauseQuit = buttonAt(_pauseBoard, "gamepause_ui_quit_", "0.png", Vec2(179.f, kButtonY));
    _pauseContinue = buttonAt(_pauseBoard, "gamepause_ui_continue_", "0.png", Vec2(339.f, kButtonY));
    // The slot still needs a button, as showPause passes all three; openBoard and hideAll simply
    // treat the continue button twice.
    _pauseRetry = _pauseContinue;  // no restart in these modes
    if (_pauseQuit) _pauseQuit->setReleasedCallBack([this] { onPauseQuit(); });
    if (_pauseContinue) _pauseContinue->setReleasedCallBack(_resume ? _resume : Action(&ClickButton::doNothing));

    spriteAt(_overBoard, "gamepause_ui_next_complete.png", Vec2(259.f, 588.f));
    Sprite* resultText = spriteAt(_overBoard, "gamepause_ui_failed_text.png", Vec2(259.f, 420.f));
    Sprite* picture = spriteAt(resultText, modePicture, Vec2(225.f, 113.f));
    coinView = NumberView::create(digitFrameNames("gamepause_ui_number_"));
    // The coin view hangs on the mode picture, so its position is in the picture's coordinates and
    // it moves with the board.
    if (coinView) {
        coinView->setViewType(1.f);
        coinView->setPosition(340.f, 38.f);
        if (picture)
            picture->addChild(coinView);
        else
            coinView = nullptr;  // nothing holds it: the pool frees it
    }
    addResultStrip(_overBoard, _overScore, _overGold, 230.f);
    ClickButton* ok = buttonAt(_overBoard, "messagebox_ui_ok_", "0.png", Vec2(259.f, kButtonY));
    if (ok) ok->setReleasedCallBack(onOk);
    // One OK button fills all three slots, so showModeResult can use openBoard as the campaign
    // boards do and hideAll locks the button again.
    _overQuit = _overNext = _overRetry = ok;

    _currentBoard = nullptr;  // set by the first board shown
    _currentButtons = {};
    return true;
}

void GamePauseUI::showModeResult(int gold, int coins, NumberView* coinView, void (UserInfo::*report)(int, int)) {
    UserInfo* profile = UserInfo::getInstance();
    profile->writeItem();
    PLAY_EFFECT("sfx_user_dead");
    const int score = BattleRunningData::data.getScore();
    if (_overScore) _overScore->setNumber(score);
    if (_overGold) _overGold->setNumber(gold);
    if (coinView) coinView->setNumber(coins);
    // The gold is paid in before the coins and the score are reported. The coins are only shown
    // and reported here, not added to the profile. As in showOver, a second call would pay and
    // report again.
    profile->useGold(-gold);
    (profile->*report)(coins, score);

    openBoard(_overBoard, _overQuit, _overNext, _overRetry);
    // From here on the OK button runs the quit action as it is at this moment, in place of the
    // callback given when the panel was built, and no longer goes through the panel.
    if (_overQuit) _overQuit->setReleasedCallBack([quit = _quit] { runCopy(quit); });
    slideIn(_overBoard);
}
