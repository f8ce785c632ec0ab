/*
 * Runs enemy waves without a battle scene. SetUp and TearDown both clear the static state that
 * battles share, so no test inherits waves, kills or time scales from another. A level's JSON is
 * coded into a file under the test's own asset root, and loadWave turns it into the shared wave
 * list and fills the options that header points to. From then on frame() is the only driver: it
 * moves the clock, starts the waves that are due and steps them, with _started marking how far
 * into the list it has come.
 */
#include "BattleFixture.h"

#include <algorithm>

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleScene.h"
#include "battle/BattleWave.h"
#include "battle/EnemyGameOver.h"
#include "battle/EnemyWarning.h"
#include "battle/GamePlayUI.h"
#include "bosses/NpcBoss1.h"
#include "bosses/NpcBoss10.h"
#include "bosses/NpcBoss11.h"
#include "bosses/NpcBoss12.h"
#include "bosses/NpcBoss13.h"
#include "bosses/NpcBoss14.h"
#include "bosses/NpcBoss15.h"
#include "bosses/NpcBoss16.h"
#include "bosses/NpcBoss17.h"
#include "bosses/NpcBoss18.h"
#include "bosses/NpcBoss19.h"
#include "bosses/NpcBoss2.h"
#include "bosses/NpcBoss20.h"
#include "bosses/NpcBoss21.h"
#include "bosses/NpcBoss3.h"
#include "bosses/NpcBoss4.h"
#include "bosses/NpcBoss5.h"
#include "bosses/NpcBoss6.h"
#include "bosses/NpcBoss7.h"
#include "bosses/NpcBoss8.h"
#include "bosses/NpcBoss9.h"
#include "data/CodedForms.h"
#include "data/EnemyInfo.h"
#include "enemies/NPC.h"
#include "enemies/NpcCivilian.h"
#include "enemies/NpcCommander.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcSoldier.h"
#include "enemies/NpcTaller.h"
#include "enemies/NpcWalker.h"
#include "engine/FileUtils.h"
#include "engine/Random.h"
#include "support/LogCapture.h"
#include "support/StageRoot.h"
#include "weapons/GUN.h"
#include "weapons/WeaponController.h"

namespace battle_test {

namespace {

// The bosses' skeletons and frames are class-wide and outlive a battle, so
// each test starts without them.
void resetBossStyles() {
    NpcBoss1::removeStyles();
    NpcBoss2::removeStyles();
    NpcBoss3::removeStyles();
    NpcBoss4::removeStyles();
    NpcBoss5::removeStyles();
    NpcBoss6::removeStyles();
    NpcBoss7::removeStyles();
    NpcBoss8::_frame_shadow.reset();  // the sprite-built bosses load frames only
    NpcBoss9::removeStyles();
    NpcBoss10::_frame_body.reset();
    NpcBoss11::_frame_body.reset();
    NpcBoss12::removeStyles();
    NpcBoss13::removeStyles();
    NpcBoss14::_frame_shadow.reset();
    NpcBoss15::_frame_body.reset();
    NpcBoss16::removeStyles();
    NpcBoss17::removeStyles();
    NpcBoss18::removeStyles();
    NpcBoss19::_frame_center.reset();
    NpcBoss20::removeStyles();
    NpcBoss21::_frame_body.reset();
}

void resetBattle() {
    EnemyWave::clearWave();
    EnemyWave::setWorldNode(nullptr);
    resetBossStyles();
    BattleRunningData::data = BattleRunningData();
    // Assigned in place, so the address that header takes in SetUp stays good across resets.
    BattleWave::options = BattleOptions();
    NPC::killed_id.clear();
    NPC::attached_weapon.clear();
    LogicTimer::_kill_in_slow.clear();
    LogicTimer::_kill_in_normal.clear();
    LogicTimer::clearTimer();
    // A slow-motion test would otherwise leave its scale behind, and the next test's frames would
    // cover the wrong time.
    LogicTimer::setTimeScale(1);
    LogicTimer::setLogicScale(1);
    GUN::clearGunShoot();
    // Empty functions rather than null ones, so a call to either step still works and does
    // nothing.
    EnemyWarning::_warning_step = [] {};
    EnemyGameOver::_over_step = [] {};
    // These three pointers are only forgotten here; nothing is deleted through them.
    BattleScene::runningBattle = nullptr;
    GamePlayUI::_running_ui = nullptr;
    WeaponController::_running_controller = nullptr;
}

// The walker family's looks as a battle load makes them, on the cache's
// placeholder frames and rows of the walkers' ids (the test's own enemy
// table is put back).
void loadWalkerStyles() {
    const std::vector<EnemyInfo> kept = EnemyInfo::infoList;
    std::vector<EnemyInfo> rows(21);
    for (size_t i = 0; i < rows.size(); ++i) rows[i].id = 11000 + static_cast<int>(i);
    setRows(rows);
    {
        holdline_test::LogCapture quiet;  // one line per placeholder frame
        NpcWalker::preloadStyles();
        NpcCivilian::preloadStyles();
        NpcRunner::preloadStyles();
        NpcTaller::preloadStyles();
        NpcCommander::preloadStyles();
        NpcSoldier::preloadStyles();
    }
    // Going through setRows also rebuilds the id lookup, which would otherwise still hold the
    // walkers' ids.
    setRows(kept);
}

}  // namespace

void BattleFixture::SetUp() {
    EngineFixture::SetUp();
    resetBattle();
    loadWalkerStyles();
    // Seeded after the styles are loaded, so numbers drawn during loading cannot shift the
    // sequence a test sees.
    engine::Random::seed(24);
    _oldSearchPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->setSearchPaths({dir.string()});
    world = holdline_test::enterStageRoot();
    EnemyWave::setWorldNode(world);
    header = &BattleWave::options;
}

void BattleFixture::TearDown() {
    // The waves and the world pointer are dropped while the world node still stands; the engine
    // goes last.
    resetBattle();
    holdline_test::leaveStageRoot(world);
    engine::FileUtils::getInstance()->setSearchPaths(_oldSearchPaths);
    EngineFixture::TearDown();
}

void BattleFixture::writeLevel(const std::string& name, const std::string& json) const {
    // A level is one line: the reader stops at the first line break.
    std::string line = json;
    std::replace(line.begin(), line.end(), '\n', ' ');
    // The closing line break is added after coding, so it ends the line and is not part of the
    // coded text.
    ASSERT_TRUE(holdline_test::writeFile(dir / "Levels" / (name + ".level"), coded::encodeData(line) + "\n"));
}

void BattleFixture::load(const std::string& json) {
    writeLevel("test", json);
    EnemyWave::loadWave("test", *header);
    // The count belongs to the previous list; kept, it would pass over the new level's first
    // waves.
    _started = 0;
}

std::string BattleFixture::levelOf(const std::vector<std::string>& waves) {
    std::string json = R"({"Waves": [)";
    // The comma goes before every wave but the first: a and b give [a, b], and no waves give [].
    for (size_t i = 0; i < waves.size(); ++i) json += (i ? ", " : "") + waves[i];
    return json + "]}";
}

void BattleFixture::frame(float dt) {
    LogicTimer::timerUpdate(dt);
    const std::vector<EnemyWave*>& list = EnemyWave::currentBattleList;
    // The comparison is strict: with frames of 0.25 s from zero, a wave set for 0.5 starts at
    // 0.75. The loop stops at the first wave not yet due, so a later entry with an earlier time
    // waits behind it.
    while (_started < list.size() && LogicTimer::getCurrentS() > list[_started]->beginTime)
        list[_started++]->startWave();
    // Waves started just above take their first step in this same frame.
    for (size_t i = 0; i < _started; ++i) list[i]->waveStep(LogicTimer::getCurrentPassS());
}

}  // namespace battle_test
