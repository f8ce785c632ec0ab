// The built sample package: the world atlas holds every frame the enemy
// base, the coins and the walkers ask for, at the sizes the hit box and the
// body placement assume; and a picture of a battle field made from it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PackageFixture.h"
#include "engine/AnimationCache.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

namespace {

using engine::Vec2;

using WorldPackage = enemy_test::PackageFixture<enemy_test::EnemyFixture>;

TEST_F(WorldPackage, BothPreloadsFindEveryFrameInStrictMode) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    cache->setStrict(true);
    log.clear();
    NPC::preloadTextures();
    NpcWalker::preloadStyles();
    for (const std::string& line : log.lines) ADD_FAILURE() << line;

    ASSERT_TRUE(NPC::_textureBIG);
    EXPECT_EQ(NPC::_textureBIG->getKey().substr(NPC::_textureBIG->getKey().size() - 4), ".png")
        << "the package ships PNG";
    ASSERT_EQ(NpcWalker::allStyles.size(), 21u);
    for (const auto& style : NpcWalker::allStyles) {
        ASSERT_TRUE(style->bodyFrames[0]);
        EXPECT_EQ(style->bodyFrames[0]->getTexture(), NPC::_textureBIG.get()) << "one texture for the world";
        EXPECT_EQ(style->bodyFrames[0]->getOriginalSize(), engine::Size(enemy_test::kBodyW, enemy_test::kBodyH))
            << "the body is the hit box";
    }
    const WalkerStyle& s = *NpcWalker::allStyles[0];
    ASSERT_TRUE(s.shadowFrame);
    EXPECT_EQ(s.shadowFrame->getOriginalSize(), engine::Size(enemy_test::kShadowW, enemy_test::kShadowH));
    EXPECT_EQ(s.bodyX, enemy_test::kShadowW / 2);
    EXPECT_EQ(s.bodyY, enemy_test::kShadowH / 2);
    for (const auto& stain : s.bloodFrames) EXPECT_TRUE(stain);
    EXPECT_EQ(s.deathAnim->getFrames().size(), 16u);
    EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation("npc_drop_gold_effect"), nullptr);
    ASSERT_EQ(NPC::_monster_pops.size(), 10u);
    for (const auto& pop : NPC::_monster_pops) EXPECT_TRUE(pop);
    EXPECT_TRUE(NPC::_gold_coin_frame);

    // A second battle load finds the atlas loaded and the same texture.
    engine::Texture2D* first = NPC::_textureBIG.get();
    NPC::preloadTextures();
    EXPECT_EQ(NPC::_textureBIG.get(), first);
}

// A picture for a person to look at: walkers of several styles on their
// way down, one in its death, stains and coins of earlier kills.
TEST_F(WorldPackage, ScreenshotOfABattleField) {
    if (!openScreen("enemies")) GTEST_SKIP() << "no OpenGL ES context here";

    NPC::preloadTextures();
    NpcWalker::preloadStyles();
    engine::Node* field = openField();

    auto spawn = [field](int style, float x, float y, float speed) {
        NpcWalker* w = NpcWalker::create(style, 50, 5, speed);
        w->setPosition(x, y);
        field->addChild(w, NPC::depthOrder(y));
        return w;
    };
    std::vector<NpcWalker*> early;
    for (int i = 0; i < 3; ++i) early.push_back(spawn(i + 10, 150.f + 170.f * i, 520, 0));
    frame();
    for (NpcWalker* w : early) w->getHits(100, 1);  // stains and coins by the time of the picture
    frames(80);
    for (int i = 0; i < 8; ++i) spawn(i, 70.f + 70.f * i, 700.f + 40.f * (i % 3), 20);
    NpcWalker* dying = spawn(20, 330, 360, 0);
    frames(20);
    dying->getHits(100, 1);
    frames(20);  // its death animation is under way

    Screen screen;
    ASSERT_TRUE(readScreen(&screen));
    ASSERT_EQ(screen.w, 640);
    const uint8_t* ground = screen.pixel(20, 20);
    EXPECT_EQ(ground[0], 70);
    const uint8_t* body = screen.pixel(70, 700 + 30);  // the first walker's chest, a little below its start
    EXPECT_FALSE(body[0] == 70 && body[1] == 74 && body[2] == 66) << "a walker is drawn there";

    savePicture("enemies_battle_field.png");
}

}  // namespace
