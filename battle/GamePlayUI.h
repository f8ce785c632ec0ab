#pragma once
// The heads-up display of a running battle: counters, pause button, combo
// board, hit-point bar, portrait, fury gauge and skill button, the gun
// selector bar, the weapon switch button, the four item slots, the boss
// warning, the low-HP overlay, and the short effects of reloading,
// overheating, slow motion, healing and critical hits. It carries out the
// slow-motion and healing items, the rescue flyer's balls and the fury
// skill itself.
//
// Every picture from the HUD atlas sits under one sprite batch of
// _bigTexture; the gun icons (other textures) go to the weapon icon layer,
// which slides with the bottom group.
//
// The HUD hands callables to class-wide holders (the gun base's overheat
// and early-fire callbacks, the running data's hit and hit-point callbacks,
// the flyer's item callback) and the battle scene copies its warning hook.
// Each one reaches the HUD through a cell the HUD empties when it leaves
// the stage, so a call that comes later does nothing. _running_ui is
// cleared at the same moment, only while it still names this HUD. The next
// battle's HUD replaces all of them in its own set-up.
//
// Clocks: the warning scrolls on the battle clock's scaled step; slow
// motion's 10 s, the critical bonus's 10 s, the healing sparks and the
// item cool-downs run on the HUD's own schedules (engine time), so a paused
// HUD tree stops them. Main thread only.

#include <array>
#include <functional>
#include <memory>

#include "battle/StageCell.h"
#include "engine/Animation.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

class ClickButton;
class ComboView;
class GunSelecter;
class GunSwitchButton;
class ItemSlot;
class NumberView;
class ProgressView;

class GamePlayUI : public engine::Node {
public:
    static constexpr const char* kAtlas = "UI/Game_Play_UI.plist";
    static constexpr const char* kAtlasTexture = "UI/Game_Play_UI.pvr.ccz";
    static constexpr int kBatchCapacity = 29;
    static constexpr float kLowHp = 0.3f;
    static constexpr int kCritBonus = 1000;

    static engine::Texture2D* _bigTexture;  // retained
    static GamePlayUI* _running_ui;

    // Loads the HUD atlas and makes its red point every button's badge.
    static void preloadTexture();
    static GamePlayUI* create();

    bool init() override;
    void onExit() override;

    void setPauseCallBack(const std::function<void()>& callback);
    void showUI();
    void hideUI();
    void resetUI();
    void setEndlessView();
    void viewTrail();
    void loopViewCrazy(float dt);

    void changeHP(float fraction);
    void getHitOnce();
    void loopCheckScoreAndCombo(float dt);

    void onCrazyAvaliable();
    void onCrazySkillUse(const std::function<void()>& skill);
    void activeCrit();
    void deactiveCrit(float dt);

    void showWarning();
    void loopWarning(float dt);
    void startHideWarning(float dt);
    void hideWarning();

    void showReloading(const engine::Vec2& point, float wait);
    void showOverHot();

    void activeSlowTime();
    void deactiveSlowTime(float dt);

    void healHP();
    void loopHealingEffect(float dt);
    void afterHealHP(float dt);

    void ufoItemSkill(int type);

    void popCrazy() {}
    void hideCrazy() {}

    // Runs `call` on this HUD while it is on stage (or not yet on it);
    // nothing once it has left. For callables the HUD hands out.
    std::function<void()> whileHere(void (GamePlayUI::*call)());

    // --- parts, for the battle scene and for looking at the HUD -----------
    engine::SpriteBatchNode* getBatch() const { return _batch; }
    ClickButton* getPauseButton() const { return _pauseButton; }
    NumberView* getEnemyView() const { return _enemyView; }
    NumberView* getGoldView() const { return _goldView; }
    engine::Sprite* getEndlessMark() const { return _endlessMark; }
    engine::Sprite* getReloadRing() const { return _reloadRing; }
    engine::Sprite* getOverheatFlag() const { return _hotFlag; }
    engine::Sprite* getPortrait() const { return _portrait; }
    NumberView* getScoreView() const { return _scoreView; }
    ProgressView* getHpBar() const { return _hpBar; }
    ProgressView* getFuryGauge() const { return _furyGauge; }
    GunSelecter* getGunSelecter() const { return _gunSelecter; }
    ClickButton* getFuryButton() const { return _furyButton; }
    const std::array<ItemSlot*, 4>& getItemSlots() const { return _slots; }
    engine::Sprite* getWarningBase() const { return _warningBase; }
    const std::array<engine::Sprite*, 2>& getWarningTexts() const { return _warningTexts; }
    const std::array<engine::Sprite*, 4>& getWarningBars() const { return _warningBars; }
    float getWarningElapsed() const { return _warningElapsed; }
    engine::Sprite* getComboBoard() const { return _comboBoard; }
    ComboView* getComboView() const { return _comboView; }
    bool isLowHpAlarm() const { return _lowHpAlarm; }
    engine::Sprite* getLowHpOverlay() const { return _lowHpOverlay; }
    engine::Sprite* getTopGroup() const { return _topGroup; }
    engine::Sprite* getBottomGroup() const { return _bottomGroup; }
    engine::Sprite* getSideGroup() const { return _sideGroup; }
    engine::Node* getWeaponIconLayer() const { return _iconLayer; }
    GunSwitchButton* getSwitchButton() const { return _switchButton; }
    engine::Sprite* getSwitchIcon() const { return _switchIcon; }

private:
    GamePlayUI() = default;
    ~GamePlayUI() override;

    engine::Sprite* emptySprite() const;
    void buildTop(float width, float height);
    void buildBottom();
    void buildFury();
    void buildSide(float width);
    void buildWarning(float width, float height);
    void bindCallbacks();
    std::function<void()> skillOf(int specialskill);
    void slideTo(engine::Node* part, const engine::Vec2& home);
    void slideBy(engine::Node* part, const engine::Vec2& delta);

    engine::SpriteBatchNode* _batch = nullptr;
    ClickButton* _pauseButton = nullptr;
    NumberView* _enemyView = nullptr;
    NumberView* _goldView = nullptr;
    engine::Sprite* _endlessMark = nullptr;
    engine::Sprite* _reloadRing = nullptr;
    engine::RefPtr<engine::Animation> _reloadAnimation;
    engine::Sprite* _hotFlag = nullptr;
    engine::Sprite* _portrait = nullptr;
    NumberView* _scoreView = nullptr;
    ProgressView* _hpBar = nullptr;
    ProgressView* _furyGauge = nullptr;
    GunSelecter* _gunSelecter = nullptr;
    ClickButton* _furyButton = nullptr;
    std::array<ItemSlot*, 4> _slots{};
    engine::Sprite* _warningBase = nullptr;
    std::array<engine::Sprite*, 2> _warningTexts{};
    std::array<engine::Sprite*, 4> _warningBars{};
    float _warningElapsed = 0.f;
    bool _warningAutoHide = false;
    engine::Sprite* _comboBoard = nullptr;
    engine::Sprite* _comboLabel = nullptr;
    ComboView* _comboView = nullptr;
    engine::RefPtr<engine::SpriteFrame> _slowCircleFrame;
    engine::RefPtr<engine::Animation> _healAnimation;
    bool _lowHpAlarm = false;
    engine::Sprite* _lowHpOverlay = nullptr;
    engine::Sprite* _topGroup = nullptr;
    engine::Sprite* _bottomGroup = nullptr;
    engine::Sprite* _sideGroup = nullptr;
    engine::Node* _iconLayer = nullptr;
    GunSwitchButton* _switchButton = nullptr;
    engine::Sprite* _switchIcon = nullptr;

    // Names this HUD until it leaves the stage; every callable handed out
    // holds a copy.
    StageCell<GamePlayUI> _self;
};
