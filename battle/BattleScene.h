#pragma once
// The campaign battle: a full-screen layer that builds the battle from the
// profile's battle set-up, drives the battle clock and the enemy waves frame
// by frame, decides victory and defeat, and handles pause, resume, restart,
// quit, the next level and the way back to the menu. The endless, farm and
// trial scenes derive from it and replace some of its virtual operations.
//
// Node tree (z in the parent): world holder at (320, 480), z 1, holding the
// map pieces, the world batch (z 2), the bridge (z 5) with the weapon
// controller and the gunners, and the smoke layer (z 6); then on the scene
// the HUD (7), blur capture (8), panel (9), message box (10), tutorial
// overlay (11) and loading overlay (12).
//
// Frame order: the per-frame step runs at kStepPriority, before every other
// per-frame update and timer of the battle, so enemies, bullets and belts
// all move by this frame's clock.
//
// The callables the scene hands out (game over, the wave warning, the
// profile's resume hook, the panel's buttons, the fury callbacks) reach the
// scene through a cell emptied when it leaves the stage; a late call does
// nothing. Main thread only, but for the belts' workers (RunningBoard.h).

#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "battle/StageCell.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrame.h"

class AutoMachineGun;
class BlurCaptureNode;
class EnemyWave;
class GamePauseUI;
class GamePlayUI;
class MenuPage;

// The belt speed setter of maps without belts.
void emptySpeedChange(float speed);

class BattleScene : public engine::Layer {
public:
    using SpeedSetter = std::function<void(float)>;

    static constexpr int kStepPriority = INT_MIN / 2;
    static constexpr float kActivateDelay = 2.f;
    static constexpr float kRetryDelay = 3.f;
    static constexpr float kVictoryDelay = 4.f;
    static constexpr float kExitDelay = 1.f;
    static constexpr float kResumePauseDelay = 0.1f;
    static constexpr int kClearingIndex = 999999;
    // The closure timer keys of the scene's schedules.
    static constexpr const char* kActivateKey = "activeGame";
    static constexpr const char* kVictoryCheckKey = "checkVictory";
    static constexpr const char* kVictoryKey = "goVictory";
    static constexpr const char* kClearKey = "loopClearNPC";
    static constexpr const char* kExitKey = "confirmExit";
    static constexpr const char* kSmokeStepKey = "smokeStep";
    static constexpr const char* kPauseAtlas = "UI/Game_Pause_UI.plist";
    static constexpr const char* kPauseAtlasTexture = "UI/Game_Pause_UI.pvr.ccz";
    static constexpr const char* kBridgeFrame = "gameplay_ui_bridge.png";
    static constexpr const char* kBridgeMaskFrame = "gameplay_ui_bridge_mask.png";

    // --- class-wide ----------------------------------------------------------
    static inline BattleScene* runningBattle = nullptr;
    // The battle's world holder (origin at the screen point (320, 480));
    // pause, blur and shake work on it, the item effects and the fury beam
    // are added to it.
    static inline engine::Node* _worldHolder = nullptr;
    // The map atlas now loaded (empty at program start).
    static inline std::string _map_plist;
    static inline std::string _map_pvr_ccz;

    // A new scene holding one new campaign battle layer; the scene stays
    // empty when the layer's set-up fails; null when no scene can be made.
    static engine::Scene* createScene();
    static BattleScene* create();

    BattleScene() = default;
    ~BattleScene() override;

    bool init() override;
    void onExit() override;
    // The per-frame step (timerUpdate), scheduled at kStepPriority.
    void update(float dt) override { timerUpdate(dt); }

    // --- virtual operations, in slot order -----------------------------------
    virtual void exitScene();
    virtual void createPauseUI();
    virtual void delayPause();
    virtual void gameOver();
    virtual void quitGame();
    virtual void nextWave() {}
    virtual void afterQuit();
    virtual void modeStep() {}

    // --- the loop --------------------------------------------------------------
    void activeGame(float dt);
    void timerUpdate(float dt);
    void checkVictory(float dt);
    void goVictory(float dt);
    void pauseGame();
    void resumeGame();
    void restartGame();
    void nextLevelScene();
    void loopClearNPC(float dt);
    void afterNpcClearedRetry();
    void afterNpcClearedQuit();
    void confirmExit(float dt);
    void doExitBattle();
    void rebuildScene();

    // --- gunners ------------------------------------------------------------------
    void addAutoMachineGun();
    // The fury skills' and the item carrier's pairs of gunners on the
    // bridge; they end by themselves. Nothing without a bridge.
    void addNormalSoldiers();
    void addSuperSoldiers();

    void setBlurMask();
    void clearBlurMask();

    // --- the map (BattleSceneMap.cpp) ----------------------------------------------
    void preloadMap();
    void buildMap_00();
    void buildMap_01();
    void buildMap_02();
    void buildMap_03();
    void buildMap_04();
    void buildMap_05();
    void buildMap_06();
    void buildMap_07();
    void buildMap_08();
    void buildMap_09();
    void buildMap_10();
    void buildMap_11();
    void buildMap_12();
    // Frame index (0 to 2), chance, life minimum and maximum (ms), y
    // minimum and maximum, drift (px over a puff's life).
    void setSceneSmoke(int frame, int chance, int lifeMin, int lifeMax, int yMin, int yMax, int drift);
    // The same, leaving the y range as it is.
    void setScemeSmoke(int frame, int chance, int lifeMin, int lifeMax, int drift);
    // The speeds of the factory map's belts 0, 1 and 2.
    void createRunningFoot(float belt0, float belt1, float belt2);
    void smokeStep(float dt);
    void updataYun_06(float dt);

    // --- members, in order ------------------------------------------------------
    engine::Node* worldBatch = nullptr;
    engine::Sprite* bridge = nullptr;
    engine::SpriteBatchNode* smokeLayer = nullptr;
    BlurCaptureNode* blurNode = nullptr;
    int nextWaveIndex = 0;
    bool halted = true;
    GamePlayUI* hud = nullptr;
    GamePauseUI* pauseUI = nullptr;
    std::vector<AutoMachineGun*> gunners;
    std::function<void()> afterClear = [] {};
    bool running = false;
    std::array<SpeedSetter, 3> beltSpeed{emptySpeedChange, emptySpeedChange, emptySpeedChange};
    int smokeChance = 0;
    int smokeLifeMin = 0, smokeLifeMax = 0;
    int smokeDrift = 0;
    int smokeXMin = -320, smokeXMax = 320;
    int smokeYMin = 0, smokeYMax = 1136;
    int smokeFrameIndex = 0;  // outside 0 to 2: no puff
    engine::RefPtr<engine::SpriteFrame> smokeFrame;
    std::array<engine::RefPtr<engine::SpriteFrame>, 3> smokeFrames;
    // What runs once the menu scene has replaced the battle; the result
    // panels replace it before they quit (a menu page to open).
    std::function<void()> afterQuitAction = [] {};
    std::vector<EnemyWave*> activeWaves;
    std::function<void()> warningStep = [] {};

protected:
    // A new scene, then a layer made by makeLayer in it; the scene stays
    // empty when the layer's set-up fails; null when no scene can be made.
    static engine::Scene* sceneWith(engine::Layer* (*makeLayer)());
    // A callable running `call` on this scene while it has not left the
    // stage; nothing afterwards.
    std::function<void()> whileHere(void (BattleScene::*call)());
    // The steps shared by victory, defeat, restart, next level and quit.
    void closeGunners();
    void setBeltSpeeds(float speed);
    // Removes every child with clean-up and lets go of the class-wide
    // pointers that still name this scene's nodes.
    void clearBattleNodes();

    // --- the endless and farm ways back (BattleSceneModes.cpp) ---------------
    // Logged in: the shared exitScene. Offline: the re-login scene replaces
    // the battle without a transition, with a new curtain that opens; the
    // after-quit step does not run.
    void exitModeScene();
    // Logged in: the menu opens the lobby made by `lobby` at the difficulty
    // of the run (the score multiplier as it is now). Offline (a guard:
    // exitModeScene does not come here then): a fade into the re-login
    // scene.
    void openModeLobby(MenuPage* (*lobby)(int difficulty));

    engine::Node* _holder = nullptr;  // this scene's world holder
    StageCell<BattleScene> _self;
};
