/*
 * Runs one battle from loading to leaving. init builds the world, HUD, panels and guns and
 * schedules activeGame, which starts play and is also where a restart ends up. From then on
 * timerUpdate starts and steps the waves, and when the last one is done a repeating check waits
 * for the remaining enemies before victory. The flag running means that waves are being stepped,
 * while halted blocks pausing and the victory check. Callbacks handed to other objects are bound
 * through _self, which is open from init until onExit.
 */
#include "battle/BattleScene.h"

#include <new>

#include "app/LogicTimer.h"
#include "app/SoundFunctions.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "battle/EnemyWarning.h"
#include "battle/EnemyWave.h"
#include "battle/GamePauseUI.h"
#include "battle/GamePlayUI.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "enemies/NPC.h"
#include "enemies/NpcBatMan.h"
#include "enemies/NpcCivilian.h"
#include "enemies/NpcCommander.h"
#include "enemies/NpcDefenser.h"
#include "enemies/NpcItemUfo.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcSoldier.h"
#include "enemies/NpcStander.h"
#include "enemies/NpcTaller.h"
#include "enemies/NpcThrower.h"
#include "enemies/NpcTitan.h"
#include "enemies/NpcTrain.h"
#include "enemies/NpcWalker.h"
#include "menu/MenuScene.h"
#include "profile/UserInfo.h"
#include "ui/BlurCaptureNode.h"
#include "ui/ClickButton.h"
#include "ui/GuideUI.h"
#include "ui/LoadingMask.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"
#include "weapons/AutoMachineGun.h"
#include "weapons/GUN.h"
#include "weapons/GunSelecter.h"
#include "weapons/MachineGun.h"
#include "weapons/Rocket.h"
#include "weapons/RocketGun.h"
#include "weapons/ShotGun.h"
#include "weapons/SniperGun.h"
#include "weapons/WeaponController.h"

namespace {
constexpr const char* kTag = "battle";

// The world batch sits inside the holder, and its offset cancels the holder's position: 320 - 320
// and 480 - 480 are both 0. The bridge lands at 320, 480 - 398 = 82, which is half its 640 by 164
// size, so with a centred anchor its lower left corner is the screen's. Changing one of these
// positions alone shifts the guns and gunners placed on the bridge.
const engine::Vec2 kHolderAt{320, 480};
const engine::Vec2 kWorldAt{-320, -480};
const engine::Vec2 kBridgeAt{0, -398};
const engine::Vec2 kBridgeMaskAt{320, 82};
const engine::Vec2 kLeftGunnerAt{128, 103};
const engine::Vec2 kRightGunnerAt{512, 103};
const engine::Size kBridgeSize{640, 164};

// The bridge picture, or an empty sprite of the bridge's size so the
// bridge's coordinates stay screen coordinates.
engine::Sprite* bridgeSprite(const char* frame) {
    if (engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame))
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(found)) return sprite;
    engine::logWarning(kTag, std::string("no frame ") + frame + "; the bridge is drawn empty");
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite) sprite->setContentSize(kBridgeSize);
    return sprite;
}

GUN* gunOf(const WeaponData& slot) {
    switch (slot.type) {
        case 0: return MachineGun::create(slot);
        case 1: return ShotGun::create(slot);
        case 2: return SniperGun::create(slot);
        case 3: return RocketGun::create(slot);
        // A type outside 0 to 3 makes no gun, and init then leaves the slot out.
        default: return nullptr;
    }
}

void preloadBattleArt() {
    NPC::preloadTextures();
    NpcWalker::preloadStyles();
    NpcCivilian::preloadStyles();
    NpcRunner::preloadStyles();
    NpcTaller::preloadStyles();
    NpcCommander::preloadStyles();
    NpcSoldier::preloadStyles();
    NpcTitan::preloadStyles();
    NpcThrower::preloadStyles();
    NpcStander::preloadStyles();
    NpcDefenser::preloadStyles();
    NpcBatMan::preloadStyles();
    NpcItemUfo::preloadStyles();
    NpcTrain::preloadStyles();
    GUN::preloadEffects();
    MachineGun::preloadEffects();
    SniperGun::preloadEffects();
    ShotGun::preloadEffects();
    RocketGun::preloadEffects();
    GamePlayUI::preloadTexture();
    AutoMachineGun::preload();
}

// The map's own atlas is not among these; doExitBattle removes it separately through _map_plist.
void removeBattleFrames() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile(GamePlayUI::kAtlas);
    frames->removeSpriteFramesFromFile(BattleScene::kPauseAtlas);
    frames->removeSpriteFramesFromFile(NPC::kWorldAtlas);
}

// Adds a toolkit piece at z, or leaves it out when it could not be made.
template <class Piece>
void addPiece(engine::Node* scene, Piece* piece, int z, const char* what) {
    if (piece)
        scene->addChild(piece, z);
    else
        engine::logWarning(kTag, std::string("the ") + what + " cannot be made; the battle goes on without it");
}
}  // namespace

void emptySpeedChange(float) {}

// --- making --------------------------------------------------------------------

engine::Scene* BattleScene::sceneWith(engine::Layer* (*makeLayer)()) {
    // Null comes back only when the scene itself cannot be made; a layer that fails leaves an
    // empty scene.
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    if (engine::Layer* layer = makeLayer()) scene->addChild(layer);
    return scene;
}

engine::Scene* BattleScene::createScene() {
    return sceneWith([]() -> engine::Layer* { return create(); });
}

BattleScene* BattleScene::create() {
    auto* layer = new (std::nothrow) BattleScene;
    return engine::finishCreate(layer, layer && layer->init());
}

BattleScene::~BattleScene() {
    _self.close();
    // A rebuilt battle has already entered itself here when this one is destroyed, so only the own
    // entry may be cleared.
    if (runningBattle == this) runningBattle = nullptr;
}

std::function<void()> BattleScene::whileHere(void (BattleScene::*call)()) { return _self.whileHere(call); }

// --- set-up ----------------------------------------------------------------------

bool BattleScene::init() {
    afterQuitAction = [] {
        if (MenuScene* menu = MenuScene::getInstance()) menu->backToMainPage();
    };
    // Keeps pauseGame and delayPause without effect until activeGame starts play.
    halted = true;
    if (!Layer::init()) return false;
    // Has to come before the first whileHere below, since those callbacks are bound to this
    // handle.
    _self.open(this);

    const BattleData setup = UserInfo::getInstance()->getBattleData();
    // The level file must be chosen before loadWaves reads the level.
    BattleWave::selectetFile(setup.levelFile);
    preloadBattleArt();
    BattleRunningData::data.setGameOverCall(whileHere(&BattleScene::gameOver));
    BattleWave::loadWaves();

    engine::Node* holder = Rocket::createWorldHolder();
    _holder = holder;
    _worldHolder = holder;
    holder->setPosition(kHolderAt);
    addChild(holder, 1);
    preloadMap();

    // The z values stack the screen: world 1, HUD 7, blur 8, pause panel 9, message box 10,
    // tutorial 11, loading overlay 12. The blur thus covers the HUD but not the panel, and the
    // loading overlay hides all of these while scenes change.
    addPiece(this, GuideUI::create(), 11, "tutorial overlay");
    addPiece(this, TheMessageBox::create(), 10, "message box");
    addPiece(this, LoadingMask::create(), 12, "loading overlay");

    worldBatch = GUN::createWorldBatch();
    worldBatch->setPosition(kWorldAt);
    holder->addChild(worldBatch, 2);

    hud = GamePlayUI::create();
    if (hud) {
        warningStep = hud->whileHere(&GamePlayUI::showWarning);
        EnemyWarning::_warning_step = warningStep;
        addChild(hud, 7);
        hud->setPauseCallBack(whileHere(&BattleScene::pauseGame));
    } else {
        engine::logError(kTag, "the HUD cannot be made");
    }
    // quitGame and nextLevelScene take this callback back before they begin to leave.
    UserInfo::setGameResumeCallBack(whileHere(&BattleScene::delayPause));

    createPauseUI();
    if (pauseUI) {
        addChild(pauseUI, 9);
        pauseUI->setResumeCallBack(whileHere(&BattleScene::resumeGame));
        pauseUI->setRestartCallBack(whileHere(&BattleScene::restartGame));
        pauseUI->setQuitCallBack(whileHere(&BattleScene::quitGame));
        pauseUI->setNextCallBack(whileHere(&BattleScene::nextLevelScene));
    } else {
        engine::logError(kTag, "the pause panel cannot be made");
    }
    // Stays hidden through loading; activeGame shows it.
    if (hud) hud->setVisible(false);

    bridge = bridgeSprite(kBridgeFrame);
    bridge->setPosition(kBridgeAt);
    holder->addChild(bridge, 5);
    if (engine::Sprite* mask = engine::Sprite::createWithSpriteFrameName(kBridgeMaskFrame)) {
        mask->setPosition(kBridgeMaskAt);
        bridge->addChild(mask, 5);
    }

    blurNode = BlurCaptureNode::create();
    addPiece(this, blurNode, 8, "blur capture");

    BattleRunningData::data.setCharacter(setup.character);
    GUN::setPerson(setup.bodyFrame);

    WeaponController* controller = WeaponController::create();
    bridge->addChild(controller);
    controller->setPosition(GUN::kPivotX, GUN::kPivotY);
    GunSelecter* selecter = hud ? hud->getGunSelecter() : nullptr;
    // Only the first three of the four slots are used. The selecter is told the slot number, while
    // the controller just receives the guns in order: with slots 0 and 2 enabled it gets two guns,
    // and the selecter enters them at 0 and 2.
    for (int i = 0; i < 3; ++i) {
        const WeaponData& slot = setup.slots[static_cast<size_t>(i)];
        if (!slot.enabled) continue;
        GUN* gun = gunOf(slot);
        if (!gun) continue;
        controller->pushWeapon(gun);
        if (selecter) selecter->pushWeapon(gun, i);
    }
    if (hud) {
        controller->furyStart = hud->whileHere(&GamePlayUI::popCrazy);
        controller->furyEnd = hud->whileHere(&GamePlayUI::hideCrazy);
    }

    // A restart schedules activeGame under the same key with its own delay.
    scheduleOnce([this](float dt) { activeGame(dt); }, kActivateDelay, kActivateKey);

    nextWaveIndex = 0;
    // During a rebuild the old battle is still alive at this point. From here on its onExit sees
    // that it is no longer the running one and leaves the shared frames and waves alone.
    runningBattle = this;
    engine::TextureCache::getInstance()->removeUnusedTextures();
    LoadingMask::openMask();
    EnemyWave::setWorldNode(worldBatch);
    LogicTimer::clearTimer();
    // A quit leaves both scales at 2, so a new battle has to bring them back to normal.
    LogicTimer::setTimeScale(1);
    LogicTimer::setLogicScale(1);
    if (hud) hud->hideUI();
    return true;
}

void BattleScene::createPauseUI() { pauseUI = GamePauseUI::create(); }

// --- play ----------------------------------------------------------------------------

void BattleScene::activeGame(float) {
    setBeltSpeeds(0);
    smokeChance = 0;
    if (hud) {
        if (GunSelecter* selecter = hud->getGunSelecter()) selecter->reSelect();
        hud->setVisible(true);
    }
    BattleRunningData::data.fullHP();
    addAutoMachineGun();
    if (hud) hud->resetUI();

    // Taken off first, so a restart does not register the frame update on top of the one still
    // scheduled.
    unscheduleUpdate();
    LogicTimer::clearTimer();
    LogicTimer::setTimeScale(1);
    LogicTimer::setLogicScale(1);
    scheduleUpdateWithPriority(kStepPriority);

    NPC::clearEnemyCount();
    NpcCivilian::resetList();

    nextWaveIndex = 0;
    activeWaves.clear();
    halted = false;
    running = true;
    // A check left from the round before could otherwise declare victory before the first wave has
    // brought an enemy.
    unschedule(kVictoryCheckKey);

    PLAY_MUSIC("bgm_battle", true);
    if (hud) hud->deactiveCrit(0);
    // Comes last, so logic time is let run only when the waves and flags are in place; gameOver
    // and checkVictory switch it off again.
    LogicTimer::setTimerAvailable(true);
}

void BattleScene::addAutoMachineGun() {
    // Only the list is emptied. The gunners themselves are children of the bridge, and the restart
    // has already closed them through closeGunners.
    gunners.clear();
    if (!bridge) return;
    const BattleOptions& options = BattleWave::options;
    auto add = [this](const engine::Vec2& at, float interval, float damage) {
        AutoMachineGun* gunner = AutoMachineGun::create();
        if (!gunner) return;
        gunner->setPositionCenter(at);
        bridge->addChild(gunner);
        gunners.push_back(gunner);
        gunner->setForce(interval, damage);
    };
    if (options.leftSoldier) add(kLeftGunnerAt, options.leftInterval, options.leftDamage);
    if (options.rightSoldier) add(kRightGunnerAt, options.rightInterval, options.rightDamage);
}

namespace {
// Puts one gunner of the kind on each side of the bridge; if one cannot be made, the other is
// still added.
template <class Kind>
void summonPair(engine::Node* bridge) {
    if (!bridge) return;
    for (const engine::Vec2& at : {kLeftGunnerAt, kRightGunnerAt}) {
        Kind* gunner = Kind::create();
        if (!gunner) continue;
        gunner->setPositionCenter(at);
        bridge->addChild(gunner);
    }
}
}  // namespace

void BattleScene::addNormalSoldiers() { summonPair<AutoNormalMachineGun>(bridge); }
void BattleScene::addSuperSoldiers() { summonPair<AutoSuperMachineGun>(bridge); }

void BattleScene::timerUpdate(float dt) {
    NPC::publishHitViews();
    LogicTimer::timerUpdate(dt);
    NPC::unlockEffectPlay(dt);
    // The steps above run even when play has ended, so hit views, timers and effects keep moving
    // while a restart or quit clears the field.
    if (!running) return;

    // Read after LogicTimer::timerUpdate, so the waves work with this frame's step and time.
    const float step = LogicTimer::currentPassS;
    const float now = LogicTimer::currentS;
    std::vector<EnemyWave*>& waves = EnemyWave::currentBattleList;
    // The sign is tested before the cast, because a negative index would become a huge one. The
    // loop can start several waves in one frame: with begin times 2 and 3 and the clock going from
    // 1.9 to 3.1, both start. It looks only at the next wave, so the list has to be ordered by
    // begin time.
    while (nextWaveIndex >= 0 && static_cast<size_t>(nextWaveIndex) < waves.size() &&
           now > waves[static_cast<size_t>(nextWaveIndex)]->beginTime) {
        EnemyWave* wave = waves[static_cast<size_t>(nextWaveIndex)];
        activeWaves.push_back(wave);
        wave->startWave();
        ++nextWaveIndex;
    }

    for (auto it = activeWaves.begin(); it != activeWaves.end(); ++it) {
        // At most one finished wave is removed per frame, since erasing invalidates the iterator;
        // further ones follow in the next frames.
        if (!(*it)->finished) continue;
        activeWaves.erase(it);
        // Only when no wave is left to start or to finish does the check begin, once a second,
        // because enemies of the last wave may still be alive.
        if (static_cast<size_t>(nextWaveIndex) >= waves.size() && activeWaves.empty()) {
            unschedule(kVictoryCheckKey);
            schedule([this](float t) { checkVictory(t); }, 1.f, kVictoryCheckKey);
        }
        break;
    }

    // A wave that ends the battle (the game-over wave) stops the others.
    for (size_t i = 0; i < activeWaves.size(); ++i) {
        activeWaves[i]->waveStep(step);
        if (!running) return;
    }
    modeStep();
}

void BattleScene::checkVictory(float) {
    if (halted) return;
    if (!NPC::allNpcKilled()) return;
    // Raised at once, so the player cannot pause during the delay before goVictory. running stays
    // true until then, so the frame steps go on.
    halted = true;
    LogicTimer::setTimerAvailable(false);
    if (hud) hud->hideUI();
    unschedule(kVictoryCheckKey);
    scheduleOnce([this](float t) { goVictory(t); }, kVictoryDelay, kVictoryKey);
}

void BattleScene::goVictory(float) {
    setBeltSpeeds(0);
    unschedule(kVictoryKey);
    NPC::checkBattleKilling(true);
    running = false;
    halted = true;
    setBlurMask();
    if (hud && hud->getGunSelecter()) hud->getGunSelecter()->pauseWeapon();
    closeGunners();
    if (hud) hud->hideUI();
    // setNextCallBack and setRestartCallBack were bound in init, so the panel's choices lead back
    // into this scene.
    if (pauseUI) pauseUI->showVictory();
    PLAY_MUSIC("bgm_victory", false);
}

void BattleScene::gameOver() {
    LogicTimer::setTimerAvailable(false);
    setBeltSpeeds(0);
    // Can be called repeatedly, by hits on an empty bar as well as by the game-over wave. The
    // first call clears running below, so music, kill evaluation and panel come only once.
    if (!running) return;
    NPC::gameEnd();
    if (hud && hud->getGunSelecter()) hud->getGunSelecter()->pauseWeapon();
    PLAY_MUSIC("bgm_defeated", false);
    unschedule(kVictoryCheckKey);
    running = false;
    halted = true;
    NPC::checkBattleKilling(false);
    if (hud) hud->hideUI();
    if (pauseUI) pauseUI->showOver();
    closeGunners();
}

// --- pause -------------------------------------------------------------------------

void BattleScene::pauseGame() {
    // A pause is refused during the tutorial, when already halted, and before or after play. The
    // test on running also covers a restart, whose resumeGame has cleared halted while the field
    // is still being emptied.
    if (GuideUI::_guide_is_running || halted || !running) return;
    halted = true;
    PAUSE_ALL_EFFECTS();
    PAUSE_MUSIC();
    if (hud && hud->getGunSelecter()) hud->getGunSelecter()->pauseWeapon();
    // The world and HUD trees are paused separately from this layer, and resumeGame has to release
    // the same three.
    if (_worldHolder) loopPauseNode(_worldHolder);
    if (hud) loopPauseNode(hud);
    pause();
    setBlurMask();
    if (pauseUI) pauseUI->showPause();
}

void BattleScene::resumeGame() {
    // restartGame and quitGame come through here as well. After a victory or defeat halted is set
    // too, so the call also removes the blur and hides the panels.
    if (!halted) return;
    halted = false;
    RESUME_ALL_EFFECTS();
    RESUME_MUSIC();
    if (_worldHolder) loopResumeNode(_worldHolder);
    if (hud) loopResumeNode(hud);
    resume();
    clearBlurMask();
    if (pauseUI) pauseUI->hideAll();
}

void BattleScene::delayPause() {
    if (GuideUI::_guide_is_running || halted) return;
    // The pause comes after a delay, and pauseGame tests all its conditions again then, so a
    // battle that ended meanwhile is not paused.
    std::function<void()> pauseLater = whileHere(&BattleScene::pauseGame);
    runAction(engine::Sequence::create(engine::DelayTime::create(kResumePauseDelay),
                                       engine::CallFunc::create(pauseLater)));
}

void BattleScene::setBlurMask() {
    if (blurNode && _worldHolder) blurNode->captureNode(_worldHolder);
}

void BattleScene::clearBlurMask() {
    if (blurNode) blurNode->clearCapture();
}

// --- restart, quit, next level -------------------------------------------------------

void BattleScene::closeGunners() {
    std::vector<AutoMachineGun*> closing;
    // The list is emptied before the first gunner is closed, so nothing a closing gunner sets off
    // can disturb the loop, and a second call finds nothing to do.
    closing.swap(gunners);
    for (AutoMachineGun* gunner : closing) gunner->closeAI();
}

void BattleScene::setBeltSpeeds(float speed) {
    for (const SpeedSetter& setter : beltSpeed) setter(speed);
}

void BattleScene::restartGame() {
    // Cleared first, so no wave is stepped while the enemies are being removed.
    running = false;
    unschedule(kVictoryCheckKey);
    setScemeSmoke(0, 0, 0, 0, 0);
    if (smokeLayer) {
        // Each puff takes itself away when its one-second fade ends, so the child list does not
        // change inside this loop.
        for (engine::Node* puff : smokeLayer->getChildren())
            puff->runAction(engine::Sequence::create(engine::FadeTo::create(1.f, 0), engine::RemoveSelf::create()));
    }
    closeGunners();
    NpcCivilian::resetList();
    if (hud) hud->hideUI();
    // The restart may come from the pause panel. A layer still paused would not run the clearing
    // scheduled below.
    resumeGame();
    NPC::gameEnd();
    // Clearing runs at double speed; activeGame sets the scale back to 1.
    LogicTimer::setTimeScale(2);
    afterClear = [this] { afterNpcClearedRetry(); };
    schedule([this](float t) { loopClearNPC(t); }, kClearKey);
    nextWaveIndex = kClearingIndex;
    activeWaves.clear();
}

void BattleScene::afterNpcClearedRetry() {
    scheduleOnce([this](float dt) { activeGame(dt); }, kRetryDelay, kActivateKey);
}

void BattleScene::quitGame() {
    LogicTimer::setTimerAvailable(false);
    LogicTimer::setLogicScale(2);
    // Dropped early, so the profile cannot ask for a pause while the battle is on its way out.
    UserInfo::clearGameResumeCallBack();
    running = false;
    unschedule(kVictoryCheckKey);
    closeGunners();
    NpcCivilian::resetList();
    if (hud) hud->hideUI();
    resumeGame();
    LogicTimer::setTimeScale(2);
    activeWaves.clear();
    nextWaveIndex = kClearingIndex;
    unschedule(kSmokeStepKey);
    // The clearing is the same as for a restart; only this step decides that it leads to the exit
    // and not to a new round.
    afterClear = [this] { afterNpcClearedQuit(); };
    schedule([this](float t) { loopClearNPC(t); }, kClearKey);
}

void BattleScene::loopClearNPC(float) {
    // The work is spread over ticks: as long as forceDeadOne reports true the loop comes back, and
    // the first false moves on to afterClear.
    if (NPC::forceDeadOne()) return;
    unschedule(kClearKey);
    // A copy: the step may replace afterClear.
    const std::function<void()> next = afterClear;
    next();
}

void BattleScene::afterNpcClearedQuit() {
    scheduleOnce([this](float dt) { confirmExit(dt); }, kExitDelay, kExitKey);
}

void BattleScene::confirmExit(float) {
    // The exit waits for the loading overlay to close, so the nodes vanish behind it.
    LoadingMask::closeMask(whileHere(&BattleScene::doExitBattle));
}

void BattleScene::clearBattleNodes() {
    // The waves hand their enemies to the world batch: not once it has gone.
    if (EnemyWave::world && EnemyWave::world == worldBatch) EnemyWave::setWorldNode(nullptr);
    // Has to be compared before _holder is cleared below. The pointer is left alone when it
    // already names another battle's holder.
    if (_worldHolder && _worldHolder == _holder) _worldHolder = nullptr;
    removeAllChildrenWithCleanup(true);
    // These all pointed into the tree just removed. With them null, the second call from onExit
    // after a quit or rebuild does no harm.
    _holder = nullptr;
    worldBatch = nullptr;
    bridge = nullptr;
    smokeLayer = nullptr;
    blurNode = nullptr;
    hud = nullptr;
    pauseUI = nullptr;
    gunners.clear();
    activeWaves.clear();
}

void BattleScene::doExitBattle() {
    // Nodes go before the frames they draw with.
    clearBattleNodes();
    EnemyWave::clearWave();
    removeBattleFrames();
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(_map_plist);
    dropAllArt();
    UserInfo::getInstance()->readGuideData();
    exitScene();
}

void BattleScene::exitScene() {
    engine::Scene* menu = MenuScene::createScene(false);
    if (!menu) {
        engine::logError(kTag, "the menu scene cannot be made; the battle stays");
        return;
    }
    engine::Director::getInstance()->replaceScene(menu);
    // The menu exists by now, so the default action can find it and send it to its main page.
    afterQuit();
    LoadingMask::openMask();
}

void BattleScene::afterQuit() {
    // Run from a copy, since the action may itself replace afterQuitAction.
    const std::function<void()> action = afterQuitAction;
    if (action) action();
}

void BattleScene::nextLevelScene() {
    // On success the profile holds the next battle's set-up, which the new scene's init reads.
    // Otherwise confirming the message box quits to the menu.
    if (!UserInfo::getInstance()->setNextBattle()) {
        TheMessageBox::setOKCall(whileHere(&BattleScene::quitGame));
        return;
    }
    UserInfo::clearGameResumeCallBack();
    closeGunners();
    NpcCivilian::resetList();
    LoadingMask::closeMask(whileHere(&BattleScene::rebuildScene));
}

void BattleScene::rebuildScene() {
    clearBattleNodes();
    // Must happen before createScene: the new battle's init loads its waves into the same shared
    // list, and clearing later would delete them. The atlases stay loaded, unlike on a quit,
    // because the next battle uses them again.
    EnemyWave::clearWave();
    engine::Scene* next = createScene();
    if (!next) {
        engine::logError(kTag, "the next battle cannot be made");
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}

// --- leaving ------------------------------------------------------------------------

void BattleScene::onExit() {
    // Closed before the nodes go, so a callback set off by the removal no longer reaches this
    // battle.
    _self.close();
    clearBattleNodes();
    if (runningBattle == this) {
        runningBattle = nullptr;
        removeBattleFrames();
        // A battle that leaves without its quit (the app ends, another
        // scene takes over) takes its waves along; a rebuilt battle's
        // successor is the running one by now and keeps its own.
        EnemyWave::clearWave();
    }
    // Comes after the nodes are gone, because textures they still held would count as used.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    Layer::onExit();
}
