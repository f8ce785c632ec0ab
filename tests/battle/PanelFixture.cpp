/*
 * Puts a battle panel on a running scene over a minimal running battle, so tests can press its
 * buttons and read what followed. Set-up fills static state (profile, level table, running data,
 * caches, clock source) that tear-down must put back, as it outlives each test. A test picks or
 * adds a level, has a panel made, taps it frame by frame, then reads the recorded actions, effects
 * or message box. Leaving the battle swaps in a menu scene and runs the battle's after-quit action
 * there.
 */
#include "PanelFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/LogicTimer.h"
#include "barracks/MenuShopPage.h"
#include "battle/BattleRunningData.h"
#include "data/DataController.h"
#include "data/LevelInfo.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "host/Bridge.h"
#include "menu/MenuScene.h"
#include "support/SamplePackage.h"
#include "tasks/MenuTaskPage.h"
#include "ui/GuideUI.h"
#include "ui/TheMessageBox.h"
#include "ui/UiAtlas.h"

namespace battle_test {

using holdline_test::clearCaches;

void PanelFixture::SetUp() {
    EngineFixture::SetUp();
    holdline_test::openSamplePackage("UI/Game_Play_UI.plist", tmp / "data", [this] { return now; }, &package);
    // A skip or fatal failure inside the helper returns only from the helper, so it has to be
    // checked again here.
    if (IsSkipped() || HasFatalFailure()) return;

    // The tables live in the writable directory, as the update step leaves them.
    for (const auto& table : std::filesystem::directory_iterator(std::filesystem::path(package) / "Tables"))
        std::filesystem::copy_file(table.path(), tmp / "data" / table.path().filename());
    server.answer("/updateCData.json", R"({"resultCode":1})");
    UserInfo::preloaStatic();
    profile->preloadData();
    profile->_login_type = -1;
    profile->_recharge_last.clear();
    profile->_gold = 1000;
    profile->_action = 60;
    profile->_action_max = 120;
    // Equal to the fixture's starting clock, so no time has passed since the last stamina check
    // and the 60 set above is what a test starts from.
    profile->_action_check_time = kPanelNow;
    BattleRunningData::data = BattleRunningData();
    GuideUI::_guide_is_running = false;
    engine::Random::seed(7);

    scene = engine::Scene::create();
    director()->runWithScene(scene);
    step(1);
    ASSERT_NE(loadUiAtlas("UI/Game_Play_UI.plist", "UI/Game_Play_UI.pvr.ccz"), nullptr);
    if (engine::SpriteFrame* badge =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("main_common_red_point_play.png"))
        ClickButton::setRedPointFrame(badge);
    // Draw order 10 keeps the box above the panel, which goes in at 9.
    TheMessageBox* box = TheMessageBox::create();
    ASSERT_NE(box, nullptr);
    scene->addChild(box, 10);
    BattleScene::runningBattle = &battle;
    useLevel(1000);
}

// The running battle pointer goes first, as it points at a member of this fixture. Due workers run
// before the base tear-down, and the time source is dropped because its lambda captures this
// object. The level table is loaded again since addLevel() changes the static list.
void PanelFixture::TearDown() {
    BattleScene::runningBattle = nullptr;
    LogicTimer::setLogicScale(1.f);
    LogicTimer::setTimeScale(1.f);
    engine::Clock::runDueWorkers();
    EngineFixture::TearDown();
    DataController::setTimeSourceForTests(nullptr);
    host::Bridge::unregisterAll();
    clearCaches();
    LevelInfo::preloadInfo();
    GuideUI::_guide_is_running = false;
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void PanelFixture::useLevel(int levelId, int chapter, int index) {
    profile->_selected_level = levelId;
    const LevelInfo level = LevelInfo::getInfoById(levelId);
    // Stops before the battle set-up is touched, though the selected level has already changed.
    // The caller carries on after this failure.
    ASSERT_EQ(level.id, levelId) << "no such level row";
    profile->_battle_setup.level = level;
    profile->_battle_setup.treasureBox = level.treasurebox;
    profile->_battle_setup.levelFile = level.levelFile;
    profile->_battle_setup.chapterIndex = chapter;
    profile->_battle_setup.levelIndex = index;
    BattleRunningData::data.setLevel(levelId);
}

void PanelFixture::addLevel(int fromId, int newId, int type, const std::vector<int>& next,
                            const std::vector<int>& stars) {
    std::vector<LevelInfo> rows = LevelInfo::infoList;
    LevelInfo row = LevelInfo::getInfoById(fromId);
    row.id = newId;
    row.type = type;
    row.nextLevel = next;
    // Any other count, such as the default empty list, keeps the star conditions of the copied
    // row.
    if (stars.size() == 3) {
        row.starId0 = stars[0];
        row.starId1 = stars[1];
        row.starId2 = stars[2];
    }
    rows.push_back(row);
    LevelInfo::infoList = std::move(rows);
    // The map holds each id's position in the list, so it is rebuilt to match. If an id occurs
    // twice, the later row wins.
    LevelInfo::searchMap.clear();
    for (size_t i = 0; i < LevelInfo::infoList.size(); ++i)
        LevelInfo::searchMap[LevelInfo::infoList[i].id] = static_cast<int>(i);
    profile->readChapterLevel();
    // Unlocked, never won.
    profile->updataChapterLevel(newId, false, false, false, true, 0, false);
}

GamePauseUI* PanelFixture::makePanel() { return addPanel(GamePauseUI::create()); }

// The scene holds the panel and `panel` is only a plain pointer to it. A null argument fails the
// test and also clears `panel`.
GamePauseUI* PanelFixture::addPanel(GamePauseUI* made) {
    panel = made;
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    scene->addChild(panel, 9);
    panel->setResumeCallBack([this] { calls.push_back("resume"); });
    panel->setRestartCallBack([this] { calls.push_back("restart"); });
    panel->setQuitCallBack([this] { calls.push_back("quit"); });
    panel->setNextCallBack([this] { calls.push_back("next"); });
    step(1);
    return panel;
}

MenuPage* PanelFixture::runAfterQuit() {
    engine::Scene* menuScene = MenuScene::createScene(false);
    EXPECT_NE(menuScene, nullptr);
    if (!menuScene) return nullptr;
    director()->replaceScene(menuScene);
    step(2);
    // The replaced scene held the panel, so the pointer must not be used from here on.
    panel = nullptr;
    MenuScene* menu = MenuScene::getInstance();
    EXPECT_NE(menu, nullptr);
    if (!menu) return nullptr;
    // Reset before the after-quit action, so a tab found afterwards was requested by that action
    // and not left from an earlier test.
    MenuShopPage::_requested_tab = -1;
    MenuTaskPage::_requested_tab = -1;
    battle.afterQuitAction();
    step(framesFor(0.5f));
    return menu->_current_page;
}

// Press and release go in separate frames, so one tap advances the clock by two.
void PanelFixture::tap(const engine::Vec2& at) {
    engine::Director* d = engine::Director::getInstance();
    d->queueDesignTouch(engine::Director::TouchPhase::Began, 0, at);
    step(1);
    d->queueDesignTouch(engine::Director::TouchPhase::Ended, 0, at);
    step(1);
}

bool PanelFixture::boxShows(const std::string& text) {
    TheMessageBox* box = TheMessageBox::getInstance();
    return box && box->isVisible() && box->isListening() && box->getMessageLabel()->getString() == text;
}

// Due workers run first so that effects they play are in the record. The file is the text before
// the first space, so "a.mp3 0 1" gives "a.mp3"; without a space the whole text is kept.
std::vector<std::string> PanelFixture::effectsPlayed() {
    engine::Clock::runDueWorkers();
    std::vector<std::string> files;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
        if (call.call == "playEffect") files.push_back(call.arguments.substr(0, call.arguments.find(' ')));
    return files;
}

int PanelFixture::countOf(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

// A null sprite or one without a frame gives false.
bool PanelFixture::frameIs(const engine::Sprite* sprite, const std::string& name) {
    return sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == name;
}

}  // namespace battle_test
