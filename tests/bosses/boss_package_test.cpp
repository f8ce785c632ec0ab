// A picture for a person to look at, drawn from the built package: boss 1
// with its bar, eggs of both kinds growing, and hatchlings of both kinds
// on their way down.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BossFixture.h"
#include "battle/BattleWave.h"
#include "battle/EnemyBoss1.h"
#include "enemies/NpcRunner.h"
#include "enemies/NpcWalker.h"
#include "engine/GLRenderer.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/Screen.h"

namespace {

using boss_test::BossFixture;

// The sample boss-1 level, read as a battle reads it.
TEST_F(BossFixture, TheSampleBossOneLevelBringsTheBossWithItsEggs) {
    NpcBoss1::removeStyles();
    EnemyWave::setWorldNode(world);
    EnemyWave::loadWave("level_2_5", BattleWave::options);
    ASSERT_FALSE(EnemyWave::currentBattleList.empty());
    auto* wave = dynamic_cast<EnemyBoss1*>(EnemyWave::currentBattleList.back());
    ASSERT_NE(wave, nullptr);
    ASSERT_NE(NpcBoss1::_skeletonData, nullptr) << "the wave loads the boss";
    EXPECT_FALSE(NpcBoss1::_skeletonData->isPlaceholder());
    NPC* npc = wave->createNpc();
    auto* b = dynamic_cast<NpcBoss1*>(npc);
    ASSERT_NE(b, nullptr);
    world->addChild(b);
    EXPECT_EQ(b->maxHp, 11000.f);
    EXPECT_EQ(b->eggTime, (SkeletalBoss::Pair{4000, 6000}));
    EXPECT_EQ(b->actionTable[6], 0);
    EXPECT_EQ(b->actionTable[7], 1);
    EnemyWave::clearWave();
    EXPECT_EQ(NpcBoss1::_skeletonData, nullptr);
    EnemyWave::setWorldNode(nullptr);
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
}

class BossPackage : public boss_test::BossFixture {
protected:
    void TearDown() override {
        BossFixture::TearDown();  // the class art lets its textures go while their renderer lives
        renderer.reset();
    }
    std::unique_ptr<engine::GLRenderer> renderer;
};

TEST_F(BossPackage, ScreenshotOfBossOneWithEggsAndHatchlings) {
    renderer = holdline_test::openScreen("bosses");
    if (!renderer) GTEST_SKIP() << "no OpenGL ES context here";

    // The art again, now with a renderer for its textures.
    NpcBoss1::removeStyles();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    NPC::preloadTextures();
    NpcWalker::preloadStyles();
    NpcRunner::preloadStyles();
    NpcBoss1::preloadStyles();
    for (const std::string& line : log.lines) ADD_FAILURE() << line;

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(70, 74, 66, 255)), -10);
    engine::Node* field = engine::Node::create();
    scene->addChild(field);
    director()->runWithScene(scene);
    frame();

    BossArgs args;
    args.hp = 1000;
    args.childSpeed = 25;
    NpcBoss1* b = NpcBoss1::create(args.hp, args.damage, 0, &args.actionTime0, &args.actionTime1, &args.actionTime2,
                                   args.childHp, args.childSpeed, &args.childWeapon, &args.attackType, &args.eggTime);
    ASSERT_NE(b, nullptr);
    b->setPosition(320, 700);
    field->addChild(b, NPC::depthOrder(700));
    auto lay = [field](float x, float y, int kind, float hatch) {
        NpcBoss1Egg* e = NpcBoss1Egg::create(40, 50, 25, kind, hatch);
        e->setPosition(x, y);
        field->addChild(e, NPC::depthOrder(y));
        return e;
    };
    // Two of each kind hatch early; two of each keep growing.
    lay(160, 560, NpcBoss1Egg::Walker, 0.3f);
    lay(480, 560, NpcBoss1Egg::Runner, 0.3f);
    lay(240, 430, NpcBoss1Egg::Walker, 0.4f);
    lay(400, 430, NpcBoss1Egg::Runner, 0.4f);
    frames(60);
    lay(200, 820, NpcBoss1Egg::Walker, 3.f);
    lay(440, 820, NpcBoss1Egg::Runner, 3.f);
    lay(130, 900, NpcBoss1Egg::Walker, 3.f);
    lay(510, 900, NpcBoss1Egg::Runner, 3.f);
    frames(60);
    b->getHits(350, 1);  // the bar shows what is left
    frames(10);          // and the red flash is over

    size_t walkers = 0, runners = 0, eggs = 0;
    for (engine::Node* child : field->getChildren()) {
        if (typeid(*child) == typeid(NpcWalker)) ++walkers;
        if (typeid(*child) == typeid(NpcRunner)) ++runners;
        if (dynamic_cast<NpcBoss1Egg*>(child) && static_cast<NpcBoss1Egg*>(child)->isActive) ++eggs;
    }
    EXPECT_EQ(walkers, 2u);
    EXPECT_EQ(runners, 2u);
    EXPECT_EQ(eggs, 4u);

    holdline_test::Screen screen;
    ASSERT_TRUE(holdline_test::readScreen(*renderer, &screen));
    ASSERT_EQ(screen.w, 640);
    const uint8_t* ground = screen.pixel(20, 20);
    EXPECT_EQ(ground[0], 70);
    const uint8_t* body = screen.pixel(320, 700 + 96);  // the boss's chest
    EXPECT_FALSE(body[0] == 70 && body[1] == 74 && body[2] == 66) << "the boss is drawn there";

    holdline_test::savePicture(buildDir / "artefacts", "boss1_eggs_hatchlings.png");
}

}  // namespace
