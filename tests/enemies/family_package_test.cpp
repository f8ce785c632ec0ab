// The built sample package with the whole walker family: the six preloads
// find every frame in strict mode, at sizes that put bodies on their
// shadows, hit boxes on the bodies and bars above the heads; and a picture
// of a field with a turning group, big walkers with their bars, civilians
// and runners.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PackageFixture.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

namespace {

using engine::Size;
using engine::Vec2;

class FamilyPackage : public enemy_test::PackageFixture<enemy_test::FamilyFixture> {
protected:
    static void loadAll() {
        NPC::preloadTextures();
        NpcWalker::preloadStyles();
        preloadFamily();
    }
};

TEST_F(FamilyPackage, TheSixPreloadsFindEveryFrameInStrictMode) {
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    log.clear();
    loadAll();
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
    ASSERT_TRUE(NPC::_textureBIG);

    const struct {
        const char* family;
        const std::vector<std::shared_ptr<const WalkerStyle>>& styles;
        size_t count;
        Size body;  // every frame of the body
        bool bar;
    } cases[] = {
        {"runner", NpcRunner::allStyles, 6, {enemy_test::kBodyW, enemy_test::kBodyH}, false},
        {"big walker", NpcTaller::allStyles, 5, {56, 80}, true},
        {"civilian", NpcCivilian::allStyles, 5, {enemy_test::kBodyW, enemy_test::kBodyH}, false},
        {"commander", NpcCommander::allStyles, 5, {48, 72}, true},
        {"soldier", NpcSoldier::allStyles, 5, {enemy_test::kBodyW, enemy_test::kBodyH}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        ASSERT_EQ(c.styles.size(), c.count);
        for (const auto& s : c.styles) {
            ASSERT_TRUE(s->shadowFrame);
            for (const auto& stain : s->bloodFrames) EXPECT_TRUE(stain);
            ASSERT_TRUE(s->deathAnim);
            EXPECT_EQ(s->deathAnim->getFrames().size(), 16u);
            for (int k = 0; k < std::max(1, s->frameCount); ++k) {
                const auto& f = s->bodyFrames[static_cast<size_t>(k)];
                ASSERT_TRUE(f) << k;
                EXPECT_EQ(f->getTexture(), NPC::_textureBIG.get()) << "one texture for the world";
                EXPECT_EQ(f->getOriginalSize(), c.body) << k;
            }
            if (c.bar) {
                // The bar's centre stands 16 px above the head.
                const bool centred = s->bodyY > s->bodyLift;  // the big walker's body hangs from its centre
                const float head = centred ? s->bodyY + static_cast<float>(s->bodyLift) : s->bodyY + c.body.height;
                EXPECT_EQ(s->barY, head + 16);
                EXPECT_EQ(s->barX, s->bodyX);
            }
        }
    }
    EXPECT_EQ(NpcTaller::allStyles[0]->frameCount, 16);
    EXPECT_EQ(NpcTaller::allStyles[4]->frameCount, 24);
    // The big walker's body is its hit box, standing on the shadow's centre.
    const WalkerStyle& bigStyle = *NpcTaller::allStyles[0];
    EXPECT_EQ(bigStyle.bodyY - static_cast<float>(bigStyle.bodyLift), bigStyle.shadowFrame->getOriginalSize().height / 2);
    EXPECT_EQ(NpcSoldier::allStyles[0], NpcWalker::allStyles[16]);
    ASSERT_TRUE(NpcTaller::_hp_frames.first && NpcTaller::_hp_frames.second);
    EXPECT_LT(NpcTaller::_hp_frames.second->getOriginalSize().width, NpcTaller::_hp_frames.first->getOriginalSize().width);
    EXPECT_TRUE(NpcCommander::_hp_frames.first && NpcCommander::_hp_frames.second);
    ASSERT_EQ(NpcCivilian::_civilian_pops.size(), 10u);
    for (const auto& pop : NpcCivilian::_civilian_pops) EXPECT_TRUE(pop);
    EXPECT_TRUE(NpcCivilian::_warning_frame);
}

// A picture for a person to look at: a style-4 group with both rings part
// way through their turn, big walkers with bars at several levels, and
// civilians and runners on their way down.
TEST_F(FamilyPackage, ScreenshotOfTheWalkerFamily) {
    if (!openScreen("family")) GTEST_SKIP() << "no OpenGL ES context here";

    loadAll();
    engine::Node* field = openField();
    auto put = [field](auto* npc, float x, float y) { return putOn(field, npc, x, y); };

    NpcCommander* group = put(NpcCommander::create(4, true, true, 0, 1000, 30, 20, 0), 320, 700);
    ASSERT_NE(group, nullptr);
    std::vector<NpcTaller*> bigs;
    for (int i = 0; i < 3; ++i) bigs.push_back(put(NpcTaller::create(i + 1, 100, 10, 0), 130.f + 190.f * i, 330));
    for (int i = 0; i < 3; ++i) put(NpcCivilian::create(i, 50, -10, 15), 100.f + 220.f * i, 220);
    for (int i = 0; i < 4; ++i) put(NpcRunner::create(i, 30, 5, 25), 90.f + 150.f * i, 1040);
    frames(7);  // the soldiers are out
    // No speech bubbles, so the formation shows.
    for (engine::Node* child : field->getChildren())
        if (auto* npc = dynamic_cast<NPC*>(child)) npc->popTimer = 1000;
    frames(143);  // 2.5 s: the rings have turned 20 degrees
    bigs[0]->getHits(30, 1);
    bigs[2]->getHits(70, 1);
    frames(2);

    Screen screen;
    ASSERT_TRUE(readScreen(&screen));
    ASSERT_EQ(screen.w, 640);
    const uint8_t* ground = screen.pixel(20, 20);
    EXPECT_EQ(ground[0], 70);
    ASSERT_FALSE(group->soldiers.empty());
    const Vec2 s = group->soldiers[0]->getPosition();
    const uint8_t* soldier = screen.pixel(static_cast<int>(s.x), static_cast<int>(s.y) + 30);
    EXPECT_FALSE(soldier[0] == 70 && soldier[1] == 74 && soldier[2] == 66) << "a soldier is drawn there";

    savePicture("enemies_walker_family.png");
}

}  // namespace
