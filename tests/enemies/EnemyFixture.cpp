#include "EnemyFixture.h"

#include "app/LogicTimer.h"
#include "battle/BattleRunningData.h"
#include "data/EnemyInfo.h"
#include "enemies/NPCCoin.h"
#include "enemies/NPCCoinDroper.h"
#include "engine/AudioEngine.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/StageRoot.h"

namespace enemy_test {

namespace {

void addFrames(engine::Texture2D* texture, const std::string& stem, int count, float w, float h) {
    for (int k = 0; k < count; ++k) {
        const std::string name = stem + std::to_string(k) + ".png";
        engine::SpriteFrame* f = engine::SpriteFrame::create(texture, engine::Rect(0, 0, w, h));
        f->setName(name);
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(f, name);
    }
}

void addWorldFrames() {
    engine::Texture2D* world = engine::Texture2D::createEmpty(256, 256, engine::PixelFormat::RGBA8888, "world");
    NPC::_textureBIG = world;
    addFrames(world, "battle_object_coin_", 10, 24, 24);
    addFrames(world, "pop_monster_", 10, 72, 48);
    addFrames(world, "blood_size_2_", 3, 64, 40);
    addFrames(world, "dead_size_1_", 16, 64, 64);
    for (int i = 0; i < 21; ++i) addFrames(world, "normal_" + std::to_string(i) + "_", 1, kBodyW, kBodyH);
    engine::SpriteFrame* shadow = engine::SpriteFrame::create(world, engine::Rect(0, 0, kShadowW, kShadowH));
    shadow->setName("shadow_size_2.png");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(shadow, "shadow_size_2.png");
}

void setWalkerRows() {
    EnemyInfo::infoList.clear();
    EnemyInfo::searchMap.clear();
    for (int i = 0; i < 21; ++i) {
        EnemyInfo row;
        row.id = 11000 + i;
        row.point = 10 + i;
        EnemyInfo::searchMap[row.id] = static_cast<int>(EnemyInfo::infoList.size());
        EnemyInfo::infoList.push_back(row);
    }
}

void freshBattle() {
    BattleRunningData::data = BattleRunningData();
    BattleRunningData::data.hp = BattleRunningData::data.maxHp = 100;
    BattleRunningData::data.scoreMultiplier = 1;
    BattleRunningData::data.setTotalEnemies(1000);
    LogicTimer::clearTimer();
    LogicTimer::setTimeScale(1);
    LogicTimer::setLogicScale(1);
    NPC::clearEnemyCount();
    NPC::_ableToPlayEffect = false;
    NPCCoin::_ableToPlayEffect = false;
}

}  // namespace

void EnemyFixture::SetUp() {
    EngineFixture::SetUp();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::getInstance()->reset();
    engine::Random::seed(25);
    addWorldFrames();
    setWalkerRows();
    NpcWalker::preloadStyles();
    freshBattle();
    world = holdline_test::enterStageRoot();
}

void EnemyFixture::TearDown() {
    holdline_test::leaveStageRoot(world);
    // Sounds started in the last frame take their turn now, not in the next test.
    for (int i = 0; i < 100 && engine::Clock::liveSteppedWorkers() > 0; ++i) director()->mainLoop(1.f / 60);
    EngineFixture::TearDown();  // lets go of what was never on stage
    freshBattle();
    EnemyInfo::infoList.clear();
    EnemyInfo::searchMap.clear();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::getInstance()->reset();
}

void EnemyFixture::frame(float dt) {
    NPC::publishHitViews();
    LogicTimer::timerUpdate(dt);
    NPC::unlockEffectPlay(dt);
    director()->mainLoop(dt);
}

NpcWalker* EnemyFixture::walker(float x, float y, int style, float hp, float damage, float speed) {
    NpcWalker* w = NpcWalker::create(style, hp, damage, speed);
    if (!w) return nullptr;
    w->setPosition(x, y);
    world->addChild(w);
    NPC::publishHitViews();
    return w;
}

int EnemyFixture::effects(const std::string& name) {
    int n = 0;
    for (const engine::AudioCall& call : engine::AudioEngine::getInstance()->getRecord())
        if (call.call == "playEffect" && call.arguments.rfind("ost/sfx/" + name + ".mp3", 0) == 0) ++n;
    return n;
}

size_t EnemyFixture::shown(const std::string& frameName) const {
    size_t n = 0;
    for (engine::Node* child : world->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        if (sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == frameName) ++n;
    }
    return n;
}

}  // namespace enemy_test
