/*
 * Sets up and clears the field on which enemy tests run. SetUp empties the engine's caches, fixes
 * the random seed and adds frames and rows before it loads the walker styles, and puts the world
 * on stage last. TearDown leaves the stage first, gives running sounds up to 100 frames to end,
 * and then clears the shared tables and caches, so that nothing carries over into the next test.
 */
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
#include "support/WalkerWorld.h"

namespace enemy_test {

void EnemyFixture::SetUp() {
    EngineFixture::SetUp();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::getInstance()->reset();
    engine::Random::seed(25);
    holdline_test::addWalkerWorld(kBodyW, kBodyH, kShadowW, kShadowH);
    holdline_test::setWalkerRows(10, 1);
    NpcWalker::preloadStyles();
    holdline_test::freshBattleDataGatesShut();
    world = holdline_test::enterStageRoot();
}

void EnemyFixture::TearDown() {
    holdline_test::leaveStageRoot(world);
    // Sounds started in the last frame take their turn now, not in the next test.
    for (int i = 0; i < 100 && engine::Clock::liveSteppedWorkers() > 0; ++i) director()->mainLoop(1.f / 60);
    EngineFixture::TearDown();  // lets go of what was never on stage
    holdline_test::freshBattleDataGatesShut();
    EnemyInfo::infoList.clear();
    EnemyInfo::searchMap.clear();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AudioEngine::getInstance()->reset();
}

NpcWalker* EnemyFixture::walker(float x, float y, int style, float hp, float damage, float speed) {
    NpcWalker* w = NpcWalker::create(style, hp, damage, speed);
    if (!w) return nullptr;
    w->setPosition(x, y);
    world->addChild(w);
    // Comes after the position is set and the walker is on the world, so a test can hit it without
    // running a frame first.
    NPC::publishHitViews();
    return w;
}

size_t EnemyFixture::shown(const std::string& frameName) const {
    size_t n = 0;
    for (engine::Node* child : world->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        // Looks at direct children only and needs the exact frame name; sprites with no frame are
        // passed over.
        if (sprite && sprite->getSpriteFrame() && sprite->getSpriteFrame()->getName() == frameName) ++n;
    }
    return n;
}

}  // namespace enemy_test
