/*
 * Builds the display drawn over a running battle and keeps it in step with the fight. A scheduled
 * loop polls BattleRunningData for score, enemies, coins, combo and fury, while hit points, hits,
 * reloads, overheating and flyer items arrive through callbacks tied to the stage cell. Buttons
 * work the other way and start soldiers, rockets, slow motion or healing. preloadTexture has to
 * run before create, because the batch and its group sprites are made from the shared atlas
 * texture. Top, bottom and side parts hang on groups of their own, which showUI and hideUI slide
 * as wholes.
 */
#include "battle/GamePlayUI.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/LogicTimer.h"
#include "app/SoundFunctions.h"
#include "battle/BattleData.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleScene.h"
#include "battle/GunSwitchButton.h"
#include "data/CharacterInfo.h"
#include "enemies/NpcItemUfo.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "profile/UserInfo.h"
#include "ui/ClickButton.h"
#include "ui/ComboView.h"
#include "ui/GuideUI.h"
#include "ui/NumberView.h"
#include "ui/NumberedFrames.h"
#include "ui/ProgressView.h"
#include "ui/UiAtlas.h"
#include "weapons/AirRush.h"
#include "weapons/Bullet.h"
#include "weapons/CrazyLaser.h"
#include "weapons/GUN.h"
#include "weapons/GunSelectButton.h"
#include "weapons/GunSelecter.h"
#include "weapons/ItemSlot.h"
#include "weapons/RocketGun.h"
#include "weapons/UFO.h"
#include "weapons/WeaponController.h"

using namespace engine;

namespace {

constexpr float kSlide = 0.4f;
constexpr float kSlideDistance = 160.f;
constexpr float kSlowScale = 0.2f;
constexpr float kSlowSeconds = 10.f;
constexpr float kCritSeconds = 10.f;
constexpr float kWarningSeconds = 5.f;

// Returns null when the frame is missing; callers here use the result directly, so their frames
// must be in the loaded atlas.
Sprite* spriteAt(const std::string& frame, const Vec2& at) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (sprite) sprite->setPosition(at);
    return sprite;
}

}  // namespace

Texture2D* GamePlayUI::_bigTexture = nullptr;
GamePlayUI* GamePlayUI::_running_ui = nullptr;

void GamePlayUI::preloadTexture() {
    Texture2D* texture = loadUiAtlas(kAtlas, kAtlasTexture);
    // The new texture is retained before the old one is released. If both are the same object, the
    // other order could drop its last reference.
    if (texture) texture->retain();
    if (_bigTexture) _bigTexture->release();
    _bigTexture = texture;
    if (SpriteFrame* badge = SpriteFrameCache::getInstance()->getSpriteFrameByName("main_common_red_point_play.png"))
        ClickButton::setRedPointFrame(badge);
}

GamePlayUI* GamePlayUI::create() {
    auto* hud = new (std::nothrow) GamePlayUI;
    return finishCreate(hud, hud && hud->init());
}

// Repeats the clean-up of onExit for a HUD that was created but never entered the stage. The
// static pointer is cleared only if it still names this object, so a newer HUD keeps its place.
GamePlayUI::~GamePlayUI() {
    _self.close();
    if (_running_ui == this) _running_ui = nullptr;
}

void GamePlayUI::onExit() {
    // Closing the cell first cuts off the callbacks handed out through whileHere, which static
    // hooks and the battle data may hold longer than the HUD lives.
    _self.close();
    if (_running_ui == this) _running_ui = nullptr;
    // The holder may already belong to another HUD's icon layer, so it is cleared only while it is
    // this one's.
    if (GunSelectButton::getWeaponHolder() == _iconLayer) GunSelectButton::setWeaponHolder(nullptr);
    Node::onExit();
}

std::function<void()> GamePlayUI::whileHere(void (GamePlayUI::*call)()) { return _self.whileHere(call); }

// An invisible group node. It is a sprite with an empty rectangle rather than a plain node, so
// that it carries the batch's texture and can be a child of the batch.
Sprite* GamePlayUI::emptySprite() const {
    return Sprite::createWithTexture(_bigTexture, Rect(0.f, 0.f, 0.f, 0.f));
}

bool GamePlayUI::init() {
    if (!Node::init()) return false;
    // The cell must be open before buildBottom and bindCallbacks, which take callbacks from it.
    _self.open(this);
    _running_ui = this;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float W = visible.width, H = visible.height;

    _batch = SpriteBatchNode::create(_bigTexture, kBatchCapacity);
    addChild(_batch, 2);
    if (SpriteFrame* circle = SpriteFrameCache::getInstance()->getSpriteFrameByName("gameplay_ui_time_circle.png"))
        _slowCircleFrame = circle;

    // buildTop comes before the score view, which goes on its board; buildBottom comes before
    // buildFury, which hangs its gauge and button on _gunSelecter.
    buildTop(W, H);

    _comboBoard = spriteAt("gameplay_ui_combo_board.png", Vec2(W - 96.f, H - 144.f));
    _batch->addChild(_comboBoard);
    _comboLabel = spriteAt("gameplay_ui_combo_combo.png", Vec2(86.f, 66.f));
    _comboBoard->addChild(_comboLabel);
    _comboView = ComboView::create(digitFrameNames("gameplay_hit_combo_"));
    _comboView->setCharBoard(3);
    _comboView->setPosition(60.f, 27.f);
    _comboBoard->addChild(_comboView);
    // Stays hidden until loopCheckScoreAndCombo sees a combo of 10.
    _comboBoard->setVisible(false);

    schedule(schedule_selector(GamePlayUI::loopCheckScoreAndCombo));

    buildBottom();
    buildFury();

    _healAnimation = numberedAnimation("gameplay_ui_hp_gup_", 0, 6, 0.04f, MissingFrame::kRefuse);
    if (_healAnimation) AnimationCache::getInstance()->addAnimation(_healAnimation.get(), "item_effect_healing_green");

    _reloadRing = Sprite::createWithSpriteFrameName("game_ui_reload_0.png");
    _batch->addChild(_reloadRing);
    _reloadAnimation = numberedAnimation("game_ui_reload_", 0, 4, 0.066f, MissingFrame::kRefuse);
    if (_reloadAnimation) AnimationCache::getInstance()->addAnimation(_reloadAnimation.get(), "touch_flag_reload");
    _reloadRing->setOpacity(0);

    // Parked 100 below the lower edge until showOverHot brings it up.
    _hotFlag = spriteAt("game_ui_flag_hot.png", Vec2(320.f, -100.f));
    _batch->addChild(_hotFlag, -1);

    _scoreView = NumberView::create(digitFrameNames("number_score_"));
    _scoreView->setPosition(16.f, 22.f);
    _scoreView->setViewType(1.0f);
    _scoreView->setNumber(0);
    // The first child of the top group is the board buildTop adds before the pause button. Putting
    // another child in front of it would move the score there.
    _topGroup->getChildren().front()->addChild(_scoreView);

    buildSide(W);
    buildWarning(W, H);

    _lowHpAlarm = false;
    _lowHpOverlay = Sprite::createWithSpriteFrameName("gameplay_ui_hp_red.png");
    _lowHpOverlay->setScaleX(2.f);
    _lowHpOverlay->setPosition(320.f, H * 0.5f);
    // The vertical scale follows the screen height: 1135 gives 2, equal to the horizontal scale,
    // and a taller screen stretches the picture further.
    _lowHpOverlay->setScaleY(H * 2.f / 1135.f);
    _lowHpOverlay->setOpacity(0);
    _batch->addChild(_lowHpOverlay);

    bindCallbacks();

    // The indices follow the item table in buildSide: slot 3 heals, 2 calls the UFO, 1 slows time
    // and 0 starts the air rush. Reordering that table means changing these lines as well.
    GuideUI::pushButtonByKey("battle_medicalkit", _slots[3]);
    GuideUI::pushButtonByKey("battle_ufo", _slots[2]);
    GuideUI::pushButtonByKey("battle_slowtime", _slots[1]);
    GuideUI::pushButtonByKey("battle_a10", _slots[0]);
    GuideUI::pushButtonByKey("to_qieqiang", _switchButton);
    return true;
}

void GamePlayUI::buildTop(float W, float H) {
    _topGroup = emptySprite();
    // The group's origin is the top left corner of the screen, so its children have negative
    // heights; the board's middle is 38 below the edge.
    _topGroup->setPosition(0.f, H);
    _batch->addChild(_topGroup);

    Sprite* board = spriteAt("gameplay_top_board.png", Vec2(270.f, -38.f));
    _topGroup->addChild(board);
    _enemyView = NumberView::create(digitFrameNames("number_last_"));
    _enemyView->setPosition(311.f, 22.f);
    _enemyView->setNumber(0);
    board->addChild(_enemyView);
    _goldView = NumberView::create(digitFrameNames("gameplay_gold_drop_"));
    _goldView->setPosition(472.f, 22.f);
    _goldView->setNumber(0);
    board->addChild(_goldView);
    _endlessMark = spriteAt("gameplay_hit_enemy_endless.png", Vec2(311.f, 20.f));
    _endlessMark->setVisible(false);
    board->addChild(_endlessMark);

    _pauseButton = ClickButton::create("gameplay_ui_pause_0.png", "gameplay_ui_pause_1.png", "gameplay_ui_pause_2.png");
    _pauseButton->setPosition(W - 40.f, -40.f);
    _topGroup->addChild(_pauseButton);
}

void GamePlayUI::buildBottom() {
    const BattleData setup = UserInfo::getInstance()->getBattleData();
    _bottomGroup = emptySprite();
    _bottomGroup->setPosition(0.f, 0.f);
    _batch->addChild(_bottomGroup);
    _iconLayer = Node::create();
    _iconLayer->setPosition(0.f, 0.f);
    // The weapon icons' layer is a child of the HUD, not of the batch, so it does not move with
    // _bottomGroup. showUI and hideUI slide both by the same amounts to keep them together.
    addChild(_iconLayer, 2);
    GunSelectButton::setWeaponHolder(_iconLayer);

    _gunSelecter = GunSelecter::create();
    _gunSelecter->setPosition(320.f, 47.f);
    _bottomGroup->addChild(_gunSelecter);

    _portrait = spriteAt(setup.portraitFrame, Vec2(45.f, 45.f));
    _gunSelecter->addChild(_portrait);
    _hpBar = ProgressView::create("gameplay_ui_hp_1.png");
    _hpBar->setPosition(97.f, 76.f);
    _hpBar->setProgress(1);
    _gunSelecter->addChild(_hpBar);

    // From here on the battle data reports hit points to changeHP and hits to getHitOnce, through
    // the stage cell.
    BattleRunningData::data.setProgressCall(_self.whileHere(&GamePlayUI::changeHP));
    BattleRunningData::data.setGetHitCall(whileHere(&GamePlayUI::getHitOnce));
}

void GamePlayUI::buildFury() {
    const BattleData setup = UserInfo::getInstance()->getBattleData();
    const int skill = CharacterInfo::getInfoById(setup.character).specialskill;
    const std::string t = std::to_string(skill);
    // The character's skill number selects the pictures: skill 3 uses
    // gameplay_ui_skill_button_3_bar_0.png and its siblings.
    const std::string art = "gameplay_ui_skill_button_" + t;

    _furyGauge = ProgressView::create(art + "_bar_0.png", art + "_bar_1.png");
    _furyGauge->setPosition(595.f, 45.f);
    _gunSelecter->addChild(_furyGauge);

    _furyButton = ClickButton::create(art + "_0.png", art + "_1.png", art + "_0.png");
    _furyButton->setPosition(_furyGauge->getPosition());
    _gunSelecter->addChild(_furyButton);
    // Hidden and locked until onCrazyAvaliable; until then the gauge at the same spot is what the
    // player sees.
    _furyButton->setVisible(false);
    _furyButton->lockButton();
    // The press callback keeps its own copy of the skill. For a number skillOf does not know, no
    // callback is set.
    if (std::function<void()> run = skillOf(skill))
        _furyButton->setPressedCallBack([this, run] { onCrazySkillUse(run); });
}

// Returns the action for a skill number, or an empty function for an unknown one. The battle, the
// world and the weapon controller are looked up at the moment of use, so a skill pressed when they
// are gone does nothing with them.
std::function<void()> GamePlayUI::skillOf(int specialskill) {
    switch (specialskill) {
    case 0:
        return [] {
            if (BattleScene* battle = BattleScene::runningBattle) battle->addNormalSoldiers();
        };
    case 1:
        return [] {
            if (!BattleScene::_worldHolder) return;
            if (CrazyLaser* beam = CrazyLaser::create()) {
                beam->setPosition(0.f, -560.f);
                BattleScene::_worldHolder->addChild(beam, 4);
            }
        };
    case 2:
        return [] {
            if (BattleScene* battle = BattleScene::runningBattle) battle->addSuperSoldiers();
        };
    case 3:
        return [] { RocketGun::RocketSkillOnce(); };
    case 4:
        return [this] {
            if (WeaponController* controller = WeaponController::_running_controller) controller->viewFullCrity();
            activeCrit();
        };
    default:
        return nullptr;
    }
}

void GamePlayUI::buildSide(float W) {
    _sideGroup = emptySprite();
    // The origin is the right edge, so x = -52 places a button 52 inside the screen at any width.
    _sideGroup->setPosition(W, 0.f);
    _batch->addChild(_sideGroup);

    _switchButton = GunSwitchButton::create();
    _switchButton->setPosition(-52.f, 580.f);
    _sideGroup->addChild(_switchButton);
    _switchIcon = spriteAt("gameplay_ui_wp_switch_button_icon.png", Vec2(-52.f, 580.f));
    _sideGroup->addChild(_switchIcon);
    _switchButton->setPressedCallBack([this] {
        GunSelecter* selecter = _gunSelecter;
        // The icon makes its half turn first and the weapon changes when the 0.2 s are over.
        _switchIcon->runAction(Sequence::create(EaseSineInOut::create(RotateBy::create(0.2f, -180.f)),
                                                CallFunc::create([selecter] { selecter->selectNext(); })));
    });

    // Read once: the air rush and the UFO use the world holder that exists while the HUD is built,
    // so the battle scene has to set it earlier.
    Node* world = BattleScene::_worldHolder;
    struct Item {
        int id;
        std::function<void()> effect;
        float cooling;
    };
    const Item items[4] = {
        {1003, [world] { AirRush::ActiveOnce(world); }, 40.f},
        {1001, [this] { activeSlowTime(); }, 35.f},
        {1002, [world] { UFO::ActiveOnce(world); }, 2.f},
        {1000, [this] { healHP(); }, 25.f},
    };
    for (int i = 0; i < 4; ++i) {
        ItemSlot* slot = ItemSlot::create();
        slot->setActive(true);
        // The slots stand at heights 240, 320, 400 and 480, below the switch button at 580.
        slot->setPosition(-52.f, 240.f + 80.f * i);
        _sideGroup->addChild(slot);
        _slots[i] = slot;
    }
    for (int i = 0; i < 4; ++i) {
        // The look is used without a test, so an id put in the table must be one lookOf knows.
        const ItemSlot::Look* look = ItemSlot::lookOf(items[i].id);
        _slots[i]->setIconFrame(look->icon, look->glow);
        _slots[i]->setItemId(items[i].id);
        _slots[i]->setOnSlotOpen(items[i].effect);
        _slots[i]->setCoolingTime(items[i].cooling);
    }
}

void GamePlayUI::buildWarning(float W, float H) {
    _warningBase = spriteAt("gameplay_ui_warning_base.png", Vec2(W * 0.5f, H - 280.f));
    _warningBase->setOpacity(0);
    addChild(_warningBase, -3);
    // Hidden as well as transparent, since startHideWarning takes visibility as the sign that a
    // warning is on.
    _warningBase->setVisible(false);
    const Vec2 bars[4] = {{0.f, 0.f}, {640.f, 0.f}, {0.f, 176.f}, {640.f, 176.f}};
    for (int i = 0; i < 4; ++i) {
        _warningBars[i] = spriteAt("gameplay_ui_warning_bar.png", bars[i]);
        _warningBars[i]->setOpacity(0);
        _warningBase->addChild(_warningBars[i]);
    }
    for (int i = 0; i < 2; ++i) {
        _warningTexts[i] = spriteAt("gameplay_ui_warning_text.png", Vec2(320.f + 640.f * i, 88.f));
        _warningTexts[i]->setOpacity(0);
        _warningBase->addChild(_warningTexts[i]);
    }
}

// These hooks are static and shared, so the HUD built last receives the calls. Binding through the
// stage cell stops them once the HUD has left.
void GamePlayUI::bindCallbacks() {
    NpcItemUfo::setItemCall(_self.whileHere(&GamePlayUI::ufoItemSkill));
    GUN::_on_touch_reload = _self.whileHere(&GamePlayUI::showReloading);
    GUN::_on_over_hot = whileHere(&GamePlayUI::showOverHot);
}

void GamePlayUI::setPauseCallBack(const std::function<void()>& callback) {
    // After viewTrail there is no pause button and the callback is dropped.
    if (_pauseButton) _pauseButton->setReleasedCallBack(callback);
}

// --- show, hide, reset --------------------------------------------------------

void GamePlayUI::slideTo(Node* part, const Vec2& home) {
    part->stopAllActions();
    // Moves to an absolute place, so a part returns home correctly even if a slide out was cut
    // short halfway.
    part->runAction(EaseSineOut::create(MoveTo::create(kSlide, home)));
}

void GamePlayUI::slideBy(Node* part, const Vec2& delta) {
    part->stopAllActions();
    // Moves relative to the current place; stopping the old slide first keeps two moves from
    // adding up.
    part->runAction(EaseSineIn::create(MoveBy::create(kSlide, delta)));
}

void GamePlayUI::showUI() {
    const Size visible = Director::getInstance()->getVisibleSize();
    if (_pauseButton) _pauseButton->unlockButton();
    // The fury button does not come back with the rest; it waits for the next onCrazyAvaliable.
    _furyButton->setVisible(false);
    _furyButton->lockButton();
    _gunSelecter->unlockWeapon();
    for (ItemSlot* slot : _slots) slot->setActive(true);
    slideTo(_topGroup, Vec2(0.f, visible.height));
    slideTo(_bottomGroup, Vec2(0.f, 0.f));
    slideTo(_iconLayer, Vec2(0.f, 0.f));
    slideTo(_sideGroup, Vec2(visible.width, 0.f));
}

void GamePlayUI::hideUI() {
    // Runs before the early return, so a warning is faded out in the trial view as well. Without a
    // pause button, which is the state viewTrail leaves, the other parts stay where they are.
    startHideWarning(0);
    if (!_pauseButton) return;
    _pauseButton->lockButton();
    _furyButton->lockButton();
    _gunSelecter->lockWeapon();
    for (ItemSlot* slot : _slots) slot->setActive(false);
    slideBy(_topGroup, Vec2(0.f, kSlideDistance));
    slideBy(_bottomGroup, Vec2(0.f, -kSlideDistance));
    slideBy(_iconLayer, Vec2(0.f, -kSlideDistance));
    slideBy(_sideGroup, Vec2(kSlideDistance, 0.f));
}

// Clears the low hit point alarm by hand so that the red overlay does not pulse on into the new
// run; the next changeHP below the limit starts it again.
void GamePlayUI::resetUI() {
    _gunSelecter->resetWeapon();
    _lowHpAlarm = false;
    _lowHpOverlay->stopAllActions();
    _lowHpOverlay->setOpacity(0);
    showUI();
}

// The mark sits where the enemy count was, so the two are swapped rather than shown together.
void GamePlayUI::setEndlessView() {
    if (_enemyView) _enemyView->setVisible(false);
    if (_endlessMark) _endlessMark->setVisible(true);
}

// Empties the top of the screen and leaves the fury gauge as the one value polled. The score view
// goes with its board, so these pointers are set to null; the methods that use them test for that.
void GamePlayUI::viewTrail() {
    unschedule(schedule_selector(GamePlayUI::loopCheckScoreAndCombo));
    schedule(schedule_selector(GamePlayUI::loopViewCrazy));
    _topGroup->removeAllChildrenWithCleanup(true);
    _pauseButton = nullptr;
    _enemyView = _goldView = _scoreView = nullptr;
    _endlessMark = nullptr;
}

void GamePlayUI::loopViewCrazy(float) { GunSelectButton::showOnBar(_furyGauge, BattleRunningData::data.getCrazy()); }

// --- counters and hit points ----------------------------------------------------

void GamePlayUI::loopCheckScoreAndCombo(float) {
    const BattleRunningData& run = BattleRunningData::data;
    GunSelectButton::showOnBar(_furyGauge, run.getCrazy());
    if (_scoreView) _scoreView->setNumber(run.getScore());
    if (_enemyView) _enemyView->setNumber(run.getEnemyNumbers());
    if (_goldView) _goldView->setNumber(run.getDropCoin());
    const int combo = run.getCombo();
    // A combo of 9 or less shows nothing; the board appears at 10.
    if (combo <= 9) {
        _comboBoard->setVisible(false);
    } else {
        _comboBoard->setVisible(true);
        _comboView->setNumber(combo);
    }
}

// The flag lets the pulse start once on the way down and stop once on the way up, instead of
// restarting at each report. A fraction exactly equal to kLowHp changes neither state.
void GamePlayUI::changeHP(float fraction) {
    _hpBar->setProgress(fraction);
    if (_lowHpAlarm && fraction > kLowHp) {
        _lowHpAlarm = false;
        _lowHpOverlay->stopAllActions();
        _lowHpOverlay->runAction(FadeTo::create(0.2f, 0));
    }
    if (!_lowHpAlarm && fraction < kLowHp) {
        _lowHpAlarm = true;
        _lowHpOverlay->stopAllActions();
        _lowHpOverlay->runAction(RepeatForever::create(Sequence::create(
            FadeTo::create(0.2f, 255), FadeTo::create(0.4f, 128), FadeTo::create(0.4f, 255), FadeTo::create(0.2f, 192))));
    }
}

// Flashes the overlay at full strength and lets it fade in 0.2 s. This stops a running pulse, so
// the flag is cleared too; otherwise changeHP would take the pulse for still running and not start
// it again.
void GamePlayUI::getHitOnce() {
    _lowHpAlarm = false;
    _lowHpOverlay->stopAllActions();
    _lowHpOverlay->setOpacity(255);
    _lowHpOverlay->runAction(FadeTo::create(0.2f, 0));
}

// --- fury ---------------------------------------------------------------------

void GamePlayUI::onCrazyAvaliable() {
    _furyButton->setVisible(true);
    _furyButton->unlockButton();
    // Registered before guide 105 is tried, so that the guide can find the button by its key.
    GuideUI::pushButtonByKey("to_angry", _furyButton);
    if (GuideUI* guide = GuideUI::getInstance()) guide->tryToRunGuideByType(105);
}

void GamePlayUI::onCrazySkillUse(const std::function<void()>& skill) {
    // The fury is spent before the skill runs; the gauge follows at the next pass of the polling
    // loop.
    BattleRunningData::data.emptyCrazy();
    skill();
    _furyButton->setVisible(false);
    _furyButton->lockButton();
}

void GamePlayUI::activeCrit() {
    // Takes back a bonus that may still be running before adding a new one, so that a second use
    // is not meant to stack.
    deactiveCrit(0);
    Bullet::_crity_chance += kCritBonus;
    scheduleOnce(schedule_selector(GamePlayUI::deactiveCrit), kCritSeconds);
}

void GamePlayUI::deactiveCrit(float) {
    // The test matters for the call from activeCrit, when there may be no bonus to take back; a
    // chance above 200 counts as the sign of one.
    if (Bullet::_crity_chance > 200) Bullet::_crity_chance -= kCritBonus;
}

// --- boss warning ---------------------------------------------------------------

void GamePlayUI::showWarning() {
    PLAY_EFFECT("sfx_warning");
    PLAY_MUSIC("bgm_battle_boss_loop", true);
    _warningBase->setVisible(true);
    _warningBase->stopAllActions();
    _warningBase->runAction(FadeTo::create(0.2f, 255));
    for (Sprite* bar : _warningBars) {
        bar->stopAllActions();
        bar->runAction(FadeTo::create(0.2f, 255));
    }
    for (int i = 0; i < 2; ++i) {
        // Earlier warnings leave the texts wherever they had scrolled to, so they start again at
        // 320 and 960.
        _warningTexts[i]->setPositionX(320.f + 640.f * i);
        _warningTexts[i]->stopAllActions();
        _warningTexts[i]->runAction(FadeTo::create(0.2f, 255));
    }
    schedule(schedule_selector(GamePlayUI::loopWarning));
    // Reset at each showing, so a warning that comes during another gets its full five seconds.
    _warningAutoHide = true;
    _warningElapsed = 0.f;
}

void GamePlayUI::loopWarning(float) {
    // The step comes from LogicTimer, not from the scheduler's argument, so scrolling and the five
    // seconds follow that clock.
    const float d = LogicTimer::getCurrentPassS();
    _warningElapsed += d;
    // startHideWarning clears the flag, so this fires once; the loop itself goes on scrolling
    // through the fade.
    if (_warningElapsed > kWarningSeconds && _warningAutoHide) startHideWarning(0);

    // Text and upper bars move left; the one that leaves on the left goes
    // round to the right of the other.
    auto left = [](Sprite*& lead, Sprite*& follow, float dx) {
        lead->setPositionX(lead->getPositionX() - dx);
        follow->setPositionX(lead->getPositionX() + 640.f);
        if (lead->getPositionX() < -320.f) {
            // Swapping the array entries keeps the left sprite in the first one. With a step of
            // 0.05 s a text moves 32: from -310 it goes to -342 and is swapped, the text at 298
            // now leads and the old leader goes to 938.
            std::swap(lead, follow);
            follow->setPositionX(lead->getPositionX() + 640.f);
        }
    };
    left(_warningTexts[0], _warningTexts[1], 640.f * d);
    left(_warningBars[0], _warningBars[1], 100.f * d);
    // Lower bars move right; the one that leaves on the right goes round to
    // the left of the other.
    Sprite*& bar2 = _warningBars[2];
    Sprite*& bar3 = _warningBars[3];
    bar3->setPositionX(bar3->getPositionX() + 100.f * d);
    bar2->setPositionX(bar3->getPositionX() - 640.f);
    // Bar 3 is the right one and leads here. When bar 2 reaches 321 and bar 3 961, they swap: the
    // bar at 321 becomes bar 3 and the other goes round to -319.
    if (bar2->getPositionX() > 320.f) {
        std::swap(bar2, bar3);
        bar2->setPositionX(bar3->getPositionX() - 640.f);
    }
}

void GamePlayUI::startHideWarning(float) {
    // Calling this without a warning on screen does nothing, which lets hideUI call it freely.
    if (!_warningBase->isVisible()) return;
    _warningAutoHide = false;
    unschedule(schedule_selector(GamePlayUI::startHideWarning));
    _warningBase->stopAllActions();
    // Base, bars and texts fade together in 0.4 s; hideWarning comes after the fade, because
    // hiding at once would cut it off.
    _warningBase->runAction(
        Sequence::create(FadeTo::create(0.4f, 0), CallFunc::create([this] { hideWarning(); })));
    for (Sprite* bar : _warningBars) {
        bar->stopAllActions();
        bar->runAction(FadeTo::create(0.4f, 0));
    }
    for (Sprite* text : _warningTexts) {
        text->stopAllActions();
        text->runAction(FadeTo::create(0.4f, 0));
    }
}

void GamePlayUI::hideWarning() {
    _warningBase->setVisible(false);
    unschedule(schedule_selector(GamePlayUI::loopWarning));
}

// --- reload ring and overheat flag ---------------------------------------------------

void GamePlayUI::showReloading(const Vec2& point, float wait) {
    PLAY_EFFECT("sfx_reload");
    // Limits the wait to between 0 and 1 s: 2.5 becomes 1, a negative wait becomes 0. The fade of
    // 0.2 s comes on top.
    const float hold = wait > 1.f ? 1.f : (wait > 0.f ? wait : 0.f);
    _reloadRing->stopAllActions();
    _reloadRing->setPosition(point.x, point.y + 100.f);
    _reloadRing->setOpacity(255);
    // The ring turns in an action of its own, next to the hold and fade, so it keeps turning while
    // it fades. The stopAllActions above ends the turning left from the last reload.
    if (_reloadAnimation) _reloadRing->runAction(RepeatForever::create(Animate::create(_reloadAnimation.get())));
    _reloadRing->runAction(Sequence::create(DelayTime::create(hold), FadeTo::create(0.2f, 0)));
}

void GamePlayUI::showOverHot() {
    PLAY_EFFECT("sfx_over_hot");
    _gunSelecter->selectColdOne();
    _hotFlag->stopAllActions();
    _hotFlag->setOpacity(255);
    // Starts from the lower edge each time, since the last showing left the flag 640 higher. The
    // rise, the rest and the fade take 1.6 s together.
    _hotFlag->setPosition(320.f, 0.f);
    _hotFlag->runAction(Sequence::create(EaseSineIn::create(MoveBy::create(0.2f, Vec2(0.f, 640.f))),
                                         DelayTime::create(1.f), FadeTo::create(0.4f, 0)));
}

// --- slow motion -----------------------------------------------------------------------

void GamePlayUI::activeSlowTime() {
    PLAY_EFFECT("sfx_item_slow");
    const Size visible = Director::getInstance()->getVisibleSize();
    if (_slowCircleFrame) {
        Sprite* circle = Sprite::createWithSpriteFrame(_slowCircleFrame.get());
        circle->setPosition(visible.width * 0.5f, visible.height * 0.5f);
        circle->setScale(0.f);
        _batch->addChild(circle, -1);
        // The circle grows for 0.6 s, fades for 0.4 s and then removes itself, so nothing has to
        // keep a pointer to it.
        circle->runAction(Sequence::create(EaseSineOut::create(ScaleTo::create(0.6f, 2.f)), FadeTo::create(0.4f, 0),
                                           RemoveSelf::create()));
    }
    LogicTimer::setTimeScale(kSlowScale);
    // A second use during slow motion cancels the pending end and begins a new ten seconds.
    unschedule(schedule_selector(GamePlayUI::deactiveSlowTime));
    scheduleOnce(schedule_selector(GamePlayUI::deactiveSlowTime), kSlowSeconds);
}

void GamePlayUI::deactiveSlowTime(float) {
    // The scale is restored before the test, so a missing circle picture costs the effect and not
    // the return to normal speed.
    LogicTimer::setTimeScale(1.f);
    if (!_slowCircleFrame) return;
    const Size visible = Director::getInstance()->getVisibleSize();
    Sprite* circle = Sprite::createWithSpriteFrame(_slowCircleFrame.get());
    circle->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    circle->setScale(2.f);
    circle->setOpacity(0);
    _batch->addChild(circle, -1);
    // The opening effect played backwards: the circle appears at full size within 0.2 s while it
    // shrinks to nothing in 0.6 s.
    circle->runAction(Sequence::create(
        Spawn::create(FadeTo::create(0.2f, 255), EaseSineOut::create(ScaleTo::create(0.6f, 0.f))),
        RemoveSelf::create()));
}

// --- healing -------------------------------------------------------------------------------

void GamePlayUI::healHP() {
    PLAY_EFFECT("sfx_item_recover");
    unschedule(schedule_selector(GamePlayUI::afterHealHP));
    scheduleOnce(schedule_selector(GamePlayUI::afterHealHP), 1.f);
    unschedule(schedule_selector(GamePlayUI::loopHealingEffect));
    schedule(schedule_selector(GamePlayUI::loopHealingEffect), 0.1f);
    // Four sparks appear at once, because the timer gives its first one after 0.1 s.
    for (int i = 0; i < 4; ++i) loopHealingEffect(0);
    BattleRunningData::data.healHP();
}

void GamePlayUI::loopHealingEffect(float) {
    Sprite* spark = emptySprite();
    // The sprite is empty until the animation gives it frames, so without the animation the spark
    // moves unseen.
    _batch->addChild(spark);
    if (_healAnimation) spark->runAction(RepeatForever::create(Animate::create(_healAnimation.get())));
    spark->setScale(0.5f);
    spark->setPosition(static_cast<float>(Random::randomInt(160, 480)), -44.f);
    const float dx = static_cast<float>(Random::randomInt(-96, 96));
    // A spark lives 1.6 s, rising 180 from below the screen and fading in the second half. It
    // starts at x 160 to 480 and drifts up to 96 either way, so it ends between 64 and 576.
    spark->runAction(Spawn::create(
        ScaleTo::create(1.6f, 1.f), EaseSineIn::create(MoveBy::create(1.6f, Vec2(dx, 180.f))),
        Sequence::create(DelayTime::create(0.8f), FadeTo::create(0.8f, 0), RemoveSelf::create())));
}

// Stops new sparks; those already flying finish and remove themselves.
void GamePlayUI::afterHealHP(float) { unschedule(schedule_selector(GamePlayUI::loopHealingEffect)); }

// --- the rescue flyer's balls ------------------------------------------------------------------

void GamePlayUI::ufoItemSkill(int type) {
    switch (type) {
    case 0:
        RocketGun::RocketSkillOnce();
        break;
    case 1:
        healHP();
        break;
    case 2:
        BattleRunningData::data.crazyUp();
        break;
    case 3:
        if (BattleScene* battle = BattleScene::runningBattle) battle->addSuperSoldiers();
        break;
    default:
        break;
    }
}
