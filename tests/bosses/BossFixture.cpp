/*
 * Builds a boss battle field from the sample package before a test and takes it down afterwards.
 * SetUp finds the package, makes the sprite-frame cache strict, fills the enemy table, loads the
 * art and only then enters the stage, so whatever loading logs is reported before a test body
 * runs. The enemy table, waves, class art and caches are static and outlive the fixture object,
 * which is why TearDown empties them. The helpers add enemies to the world node that SetUp leaves
 * on stage.
 */
#include "BossFixture.h"

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "battle/BattleWave.h"
#include "battle/EnemyWave.h"
#include "data/EnemyInfo.h"
#include "enemies/NPCCoin.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcWalker.h"
#include "engine/AudioEngine.h"
#include "engine/Random.h"
#include "engine/SkeletonTimeStep.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/SamplePackage.h"
#include "support/StageRoot.h"

namespace boss_test {

namespace {

// Both containers are cleared together because searchMap holds positions in infoList. Ids 11000 to
// 11020 get points 10 to 30 and ids 31025 to 31030 get 15 to 20; with the boss that makes 28 rows.
void setRows() {
    EnemyInfo::infoList.clear();
    EnemyInfo::searchMap.clear();
    const auto add = &addEnemyRow;
    for (int i = 0; i < 21; ++i) add(11000 + i, 10 + i);
    for (int i = 0; i < 6; ++i) add(31025 + i, 15 + i);
    add(92010, kBossPoint);
}

void dropClassArt() {
    NpcBoss1::removeStyles();
    NpcBoss1::_frame_hp_back.reset();
    NpcBoss1::_frame_hp_bar.reset();
    NpcBoss1Egg::_sfBlood.clear();
    NpcWalker::allStyles.clear();
    NPC::_monster_pops.clear();
    NPC::_gold_coin_frame.reset();
    NPC::_gold_coin_efc.reset();
    NPC::_textureBIG.reset();
}

}  // namespace

void BossFixture::SetUp() {
    EngineFixture::SetUp();
    std::filesystem::path package;
    holdline_test::searchBuiltPackage("Textures/Spines", &_oldPaths, &package);
    // A skip or fatal failure in a called function returns only from that function, so it is
    // checked here before the package path is used. world then stays null, which TearDown allows
    // for.
    if (IsSkipped() || HasFatalFailure()) return;
    buildDir = package.parent_path();
    engine::AudioEngine::getInstance()->reset();
    engine::setSkeletonTimeStep(0);
    engine::Random::seed(33);
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    setRows();
    NPC::preloadTextures();
    // Static, so this loads only the base art even under a derived fixture with its own
    // preloadArt, which runs after this SetUp.
    preloadArt();
    for (const std::string& line : log.lines) ADD_FAILURE() << "loading the package: " << line;
    log.clear();
    holdline_test::freshBattleDataGatesShut();
    world = holdline_test::enterStageRoot();
}

void BossFixture::TearDown() {
    EnemyWave::clearWave();
    EnemyWave::setWorldNode(nullptr);
    BattleWave::options = BattleOptions();
    if (world) holdline_test::leaveStageRoot(world);
    // At most 100 frames of 1/60 s, about 1.7 s of game time, so a worker that never ends cannot
    // hang the run.
    for (int i = 0; i < 100 && engine::Clock::liveSteppedWorkers() > 0; ++i) director()->mainLoop(1.f / 60);
    EngineFixture::TearDown();
    holdline_test::freshBattleDataGatesShut();
    dropClassArt();
    EnemyInfo::infoList.clear();
    EnemyInfo::searchMap.clear();
    holdline_test::leaveBuiltPackage(_oldPaths);
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::getInstance()->reset();
    engine::setSkeletonTimeStep(0);
}

void BossFixture::preloadArt() {
    NpcWalker::preloadStyles();
    NpcRunner::preloadStyles();
    NpcBoss1::preloadStyles();
}

void addEnemyRow(int id, int point) {
    EnemyInfo row;
    row.id = id;
    row.point = point;
    // The size before push_back is the new row's index: after setRows the next row gets 28. Adding
    // an id again points the map at the newer row and leaves the old one in the list.
    EnemyInfo::searchMap[id] = static_cast<int>(EnemyInfo::infoList.size());
    EnemyInfo::infoList.push_back(row);
}

void BossFixture::expectSampleLevels(const std::vector<SampleBossLevel>& levels, void (*removeArt)()) {
    EnemyWave::setWorldNode(world);
    for (const SampleBossLevel& c : levels) {
        SCOPED_TRACE(c.level);
        // With the art released first, the data checked below has to come from loadWave. c.data
        // points at the class's own pointer, so each read sees its present value.
        removeArt();
        EnemyWave::loadWave(c.level, BattleWave::options);
        ASSERT_FALSE(EnemyWave::currentBattleList.empty());
        ASSERT_NE(*c.data, nullptr) << "the wave loads the boss";
        EXPECT_FALSE((*c.data)->isPlaceholder());
        EnemyWave* wave = EnemyWave::currentBattleList.back();
        NPC* npc = wave->createNpc();
        ASSERT_NE(npc, nullptr);
        world->addChild(npc);
        c.check(wave, npc);
        EnemyWave::clearWave();
        EXPECT_EQ(*c.data, nullptr);
        world->removeAllChildren();
    }
    EnemyWave::setWorldNode(nullptr);
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
}

NpcBoss1* BossFixture::boss(float x, float y, const BossArgs& a) {
    NpcBoss1* b = NpcBoss1::create(a.hp, a.damage, a.speed, &a.actionTime0, &a.actionTime1, &a.actionTime2, a.childHp,
                                   a.childSpeed, &a.childWeapon, &a.attackType, &a.eggTime);
    if (!b) return nullptr;
    b->setPosition(x, y);
    world->addChild(b, NPC::depthOrder(y));
    NPC::publishHitViews();
    return b;
}

// kind comes before hp here but fourth in create, after speed. Null when create fails.
NpcBoss1Egg* BossFixture::egg(float x, float y, int kind, float hp, float damage, float speed, float hatchTime) {
    NpcBoss1Egg* e = NpcBoss1Egg::create(hp, damage, speed, kind, hatchTime);
    if (!e) return nullptr;
    e->setPosition(x, y);
    world->addChild(e, NPC::depthOrder(y));
    NPC::publishHitViews();
    return e;
}

}  // namespace boss_test
