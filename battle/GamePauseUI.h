#pragma once
// The panel over a running battle: the pause board (continue, retry, quit,
// the level's star conditions with the stars already won), the defeat
// board (score, gold, a tip) and the victory board (score, gold, the stars
// won now, next level), at most one shown at a time. Under the result
// boards sit shortcuts that leave the battle for a menu page; the pack
// offer may open over a result board; a level with a treasure box opens
// the box before the victory board comes.
//
// While a board shows, the panel darkens the battle (opacity 64) and its
// swallowing listener takes every touch no button above it took; hidden,
// the listener is off and every button locked.
//
// The battle scene creates the panel, sets its four actions at once and
// drives it: pause -> showPause, resume -> hideAll, game over -> showOver,
// victory -> showVictory. The panel's frames come from the battle's UI
// atlas, which must be loaded before create.
//
// The endless, farm and trial panels derive from it (GameEndlessUI.h and
// GameFarmUI.h through GameModeUI.h, GameTrailUI.h) and build their own
// boards in their init.
//
// The box's answer comes from the profile, which keeps the callback; it
// reaches the panel through a cell the panel empties when it leaves the
// stage, so a late answer does nothing. Main thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/StageCell.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "data/LevelStarInfo.h"
#include "engine/Texture2D.h"
#include "ui/TheMessageBox.h"

class ClickButton;
class FloatView;
class NumberView;
class UserInfo;

class GamePauseUI : public engine::LayerColor {
public:
    using Action = std::function<void()>;

    static constexpr uint8_t kShownOpacity = 64;
    static constexpr float kSlide = 0.2f;
    static constexpr float kBoxWait = 3.f;
    static constexpr float kStarDelay = 0.4f;
    static constexpr float kStarFrame = 0.1f;
    static constexpr float kEndClockScale = 10.f;
    // The shop tab the pack offer opens (any value but 2 is the weapon list).
    static constexpr int kOfferShopTab = 1;
    static constexpr int kTaskDailyTab = 1;
    static constexpr int kShopWeaponTab = 0;
    static constexpr int kShopItemTab = 2;
    // Levels up to this one are the tutorial's: no defeat shortcuts, no offer.
    static constexpr int kFirstLevels = 1001;
    static constexpr float kShortcutLeft = 115.f, kShortcutMiddle = 259.f, kShortcutRight = 403.f;
    static constexpr float kShortcutY = -64.f;

    static constexpr const char* kOfferAtlas = "Textures/MenuBattleAd.plist";
    static constexpr const char* kOfferTexture = "Textures/MenuBattleAd.pvr.ccz";
    static constexpr const char* kOfferAtlas2 = "Textures/MenuBattleAd2.plist";
    static constexpr const char* kOfferTexture2 = "Textures/MenuBattleAd2.pvr.ccz";
    static constexpr int kFirstItem = 1000;

    static const TtfConfig ttfConfig;        // condition and tip texts
    static const TtfConfig ttfConfig_star;   // the victory board's conditions
    static const TtfConfig ttfConfig_score;  // kept for the mode panels

    static GamePauseUI* create();

    bool init() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    virtual void setStarText(const std::string& first, const std::string& second, const std::string& third);
    virtual void setStarType(bool s1, bool s2, bool s3);
    virtual void setQuitCallBack(const Action& action);
    virtual void setResumeCallBack(const Action& action);
    virtual void setRestartCallBack(const Action& action);
    virtual void setNextCallBack(const Action& action);
    virtual void showPause();
    virtual void showOver();
    virtual void doShowNormalVictory();
    virtual void showVictory();

    void hideAll();

    void onPauseQuit();
    void onPauseRestart();
    void onPauseNext();
    void onCompleteQuit();
    void onCompleteRestart();
    void quickGoTask();
    void quickGoShopWeapon();
    void quickGoShopItem();
    void pushPayAd();
    void quitToMoney();
    void playStarMusic();
    void onBoxOpen(int diamonds);

    void preloadTexture() {}
    void onPauseCloseMessage() {}

    // --- what the scene graph holds, for the mode panels and tests -----
    engine::Node* getCurrentBoard() const { return _currentBoard; }
    const std::array<ClickButton*, 3>& getCurrentButtons() const { return _currentButtons; }
    engine::Sprite* getPauseBoard() const { return _pauseBoard; }
    engine::Sprite* getOverBoard() const { return _overBoard; }
    engine::Sprite* getVictoryBoard() const { return _victoryBoard; }
    // Quit, middle (continue or next), retry.
    std::array<ClickButton*, 3> getPauseButtons() const { return {_pauseQuit, _pauseContinue, _pauseRetry}; }
    std::array<ClickButton*, 3> getOverButtons() const { return {_overQuit, _overNext, _overRetry}; }
    std::array<ClickButton*, 3> getVictoryButtons() const { return {_victoryQuit, _victoryNext, _victoryRetry}; }
    ClickButton* getTaskShortcut() const { return _taskShortcut; }
    ClickButton* getVictoryWeaponShortcut() const { return _victoryWeaponShortcut; }
    ClickButton* getItemShortcut() const { return _itemShortcut; }
    ClickButton* getOverWeaponShortcut() const { return _overWeaponShortcut; }
    engine::Label* getOverTip() const { return _overTip; }
    NumberView* getOverScore() const { return _overScore; }
    NumberView* getOverGold() const { return _overGold; }
    NumberView* getVictoryScore() const { return _victoryScore; }
    NumberView* getVictoryGold() const { return _victoryGold; }
    const std::array<engine::Sprite*, 3>& getVictoryStars() const { return _victoryStars; }
    const std::array<engine::Sprite*, 3>& getPauseStars() const { return _pauseStars; }
    const std::array<engine::Label*, 3>& getVictoryStarLabels() const { return _victoryStarLabels; }
    const std::array<engine::Label*, 3>& getPauseStarLabels() const { return _pauseStarLabels; }
    engine::Node* getBoxHolder() const { return _boxHolder; }
    ClickButton* getBoxButton() const { return _boxButton; }
    // The pack offer's layer while it is open, else null.
    engine::LayerColor* getOfferLayer() const { return _offerLayer; }
    engine::EventListenerTouchOneByOne* getTouchListener() const { return _listener.get(); }
    // Pause, defeat, victory.
    const std::array<engine::Sprite*, 3>& getModeBadges() const { return _badges; }
    const std::array<FloatView*, 3>& getLevelTitles() const { return _titles; }

protected:
    GamePauseUI() = default;
    ~GamePauseUI() override;

    // Steps 1 and 2 of showing a board: listener on, panel and board shown,
    // the buttons unlocked and current, the fade to kShownOpacity.
    void openBoard(engine::Sprite* board, ClickButton* quit, ClickButton* middle, ClickButton* retry);
    // Step 3: the board slides up from below the screen.
    void slideIn(engine::Sprite* board);
    void showBoard(engine::Sprite* board, ClickButton* quit, ClickButton* middle, ClickButton* retry);

    // The black layer at `alpha`, the stage cell opened and the visible
    // size kept; the first step of every panel's init.
    bool initLayer(uint8_t alpha);
    // A hidden board of the panel at `at`; null when its frame is missing.
    engine::Sprite* buildBoard(const engine::Vec2& at);
    // The swallowing listener (onTouchBegan), switched off; the panel
    // clear and hidden.
    void listenHidden();
    void addLevelTitle(int board, engine::Node* parent, const engine::Vec2& badgeAt, const engine::Vec2& titleAt);
    void buildPauseBoard();
    void buildVictoryBoard();
    void buildOverBoard();
    void addResultStrip(engine::Sprite* board, NumberView*& score, NumberView*& gold, float y = 222.f);

    // --- the endless and farm panels ------------------------------------
    // Their layout: the pause board with quit and continue only, the
    // result board (the defeat board's slot) with the mode picture holding
    // `coinView`, the score and gold strip and one OK button running
    // `onOk`, and a third board never shown. No shortcut, no box.
    bool initModePanel(const char* modePicture, NumberView*& coinView, const Action& onOk);
    // Their result, for defeat and victory alike: the items saved, the
    // three numbers shown, the gold added, then report(coins, score), and
    // the result board slides in with OK running the quit action.
    void showModeResult(int gold, int coins, NumberView* coinView, void (UserInfo::*report)(int, int));

    static void lock(ClickButton* button);
    static void unlock(ClickButton* button);
    // Shown and unlocked, or hidden and locked.
    static void showAndUnlock(ClickButton* button, bool on);

    void setAfterQuit(const Action& action);
    // Runs a copy, so an action that replaces the panel's actions or ends
    // the panel does not pull the callable from under itself.
    static void runCopy(const Action& action);

    void onBoxAnswer(int diamonds);
    // A card popping out of the box to (x, 80); returns the card face.
    engine::Sprite* popCard(const std::string& face, float x);
    void addCountLabel(engine::Sprite* card, const std::string& text);
    // The money card with its icon (diamonds or gold) and the amount.
    void moneyCard(const char* icon, int amount, float x);
    void goldCard(int gold, float x);
    void itemCard(float x);
    // A weapon's price cut, or a gold card of goldNumber or an item card
    // when no weapon can be had or cut.
    void weaponCard(const std::vector<int>& weaponIds, int goldNumber, float x);
    void replacementCard(int gold, float x);

    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
    engine::Node* _currentBoard = nullptr;
    std::array<ClickButton*, 3> _currentButtons{};
    engine::Sprite* _pauseBoard = nullptr;
    ClickButton* _pauseQuit = nullptr;
    ClickButton* _pauseContinue = nullptr;
    ClickButton* _pauseRetry = nullptr;
    engine::Sprite* _overBoard = nullptr;
    ClickButton* _overQuit = nullptr;
    ClickButton* _overNext = nullptr;
    ClickButton* _overRetry = nullptr;
    engine::Label* _overTip = nullptr;
    NumberView* _overScore = nullptr;
    NumberView* _overGold = nullptr;
    engine::Sprite* _victoryBoard = nullptr;
    ClickButton* _victoryQuit = nullptr;
    ClickButton* _victoryNext = nullptr;
    ClickButton* _victoryRetry = nullptr;
    std::array<engine::Sprite*, 3> _victoryStars{};
    std::array<engine::Sprite*, 3> _pauseStars{};
    std::array<engine::Label*, 3> _victoryStarLabels{};
    std::array<engine::Label*, 3> _pauseStarLabels{};
    NumberView* _victoryScore = nullptr;
    NumberView* _victoryGold = nullptr;
    Action _resume;
    Action _restart;
    Action _quit;
    Action _next;
    ClickButton* _taskShortcut = nullptr;
    ClickButton* _victoryWeaponShortcut = nullptr;
    ClickButton* _itemShortcut = nullptr;
    ClickButton* _overWeaponShortcut = nullptr;
    engine::Node* _boxHolder = nullptr;
    ClickButton* _boxButton = nullptr;
    engine::LayerColor* _offerLayer = nullptr;

    std::array<LevelStarInfo, 3> _starInfo;  // the level's three star conditions
    // Mode badge and level title of the pause, defeat and victory boards.
    std::array<engine::Sprite*, 3> _badges{};
    std::array<FloatView*, 3> _titles{};
    StageCell<GamePauseUI> _self;  // emptied when the panel leaves the stage
    float _w = 0.f, _h = 0.f;
};
