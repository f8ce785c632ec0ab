// The built sample package with the titan family: the four preloads find
// every frame in strict mode, at sizes that make bodies their hit boxes
// standing on their shadows; the levels with a titan-family wave read
// whole; and a picture of the family at work.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PackageFixture.h"
#include "TitanFixture.h"
#include "battle/BattleWave.h"
#include "battle/EnemyCopier.h"
#include "battle/EnemyDefender.h"
#include "battle/EnemyThrower.h"
#include "battle/EnemyTitan.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

namespace {

using engine::Size;
using engine::Vec2;

// Checks the built art and level data against what the titan family's code relies on. The first
// test loads the real frames in strict mode and compares each style list with a table of sizes and
// frame counts, the second reads levels and counts waves by their class, and the third runs the
// family in a drawn field and reads pixels back. The style lists and the waves are class-wide
// state, so loadAll must run before a test looks at styles or creates enemies, and TearDown clears
// the waves.
class TitanPackage : public enemy_test::PackageFixture<enemy_test::TitanFixture> {
protected:
    // Called by the two tests that use art. The level test goes without it, as it looks only at
    // the classes and values of the waves.
    static void loadAll() {
        NPC::preloadTextures();
        NpcWalker::preloadStyles();
        preloadFamily();
        preloadTitans();
    }
    void TearDown() override {
        // The waves are cleared while the fixture is still standing, so none that a level test
        // read is left for the next test.
        EnemyWave::clearWave();
        enemy_test::PackageFixture<enemy_test::TitanFixture>::TearDown();
    }
};

TEST_F(TitanPackage, TheFourPreloadsFindEveryFrameInStrictMode) {
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    // Empties the log after strict mode is on, so that the lines reported below come from the
    // loading alone.
    log.clear();
    loadAll();
    // Each logged line becomes a failure of its own, so one run names all the frames that are
    // missing.
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
    // Must hold before the table is walked, because the frames' textures are compared with this
    // one.
    ASSERT_TRUE(NPC::_textureBIG);

    const struct {
        const char* family;
        const NpcTitan::Styles& styles;
        // This list and the three after it are indexed by style. The titans' action counts are 0
        // because they have no action frames.
        std::vector<Size> body;  // by look
        std::vector<int> move, action, die;
        Size shadow;
    } cases[] = {
        {"titan", NpcTitan::allStyles, std::vector<Size>(5, {72, 118}), {18, 16, 16, 18, 24}, {0, 0, 0, 0, 0},
         {20, 19, 20, 20, 22}, {96, 40}},
        {"shield bearer", NpcDefenser::allStyles, {{50, 236}, {92, 180}}, {24, 32}, {9, 21}, {25, 49}, {72, 32}},
        {"shadow copier", NpcStander::allStyles, std::vector<Size>(2, {50, 92}), {11, 12}, {24, 28}, {13, 17},
         {72, 32}},
        {"thrower", NpcThrower::allStyles, std::vector<Size>(4, {50, 92}), {16, 17, 11, 12}, {18, 27, 24, 12},
         {23, 34, 34, 16}, {72, 32}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        // Keeps the index i inside the row's lists when a style is added to the class but not to
        // the table.
        ASSERT_EQ(c.styles.size(), c.body.size());
        for (size_t i = 0; i < c.styles.size(); ++i) {
            SCOPED_TRACE(i);
            const BossStyle& s = *c.styles[i];
            ASSERT_TRUE(s.shadowFrame);
            // The second shield bearer's shadow is not held to the row's size. Its bodyY is still
            // compared below with the height its own shadow really has.
            if (std::string(c.family) != "shield bearer" || i == 0) {
                EXPECT_EQ(s.shadowFrame->getOriginalSize(), c.shadow);
            }
            for (const auto& stain : s.bloodFrames) EXPECT_TRUE(stain);
            ASSERT_TRUE(s.deathAnim && s.dieAnim);
            EXPECT_EQ(s.dieAnim->getFrames().size(), static_cast<size_t>(c.die[i]));
            ASSERT_EQ(s.moveFrames.size(), static_cast<size_t>(c.move[i]));
            ASSERT_EQ(s.actionFrames.size(), static_cast<size_t>(c.action[i]));
            // Walks both lists with the same checks. For a titan the second list is empty and adds
            // none.
            for (const auto* list : {&s.moveFrames, &s.actionFrames})
                for (const auto& f : *list) {
                    ASSERT_TRUE(f);
                    EXPECT_EQ(f->getTexture(), NPC::_textureBIG.get()) << "one texture for the world";
                    EXPECT_EQ(f->getOriginalSize(), c.body[i]);
                }
            // The body's centre stands half its height above the shadow's
            // centre, so its feet are on the shadow and the body is the box.
            EXPECT_EQ(static_cast<float>(s.bodyLift), c.body[i].height / 2);
            // For a titan the shadow is 40 high, so bodyY is 20, and bodyLift is 118 / 2 = 59. The
            // body's centre then sits at 79 and its lower edge at 20, the middle of the shadow.
            EXPECT_EQ(s.bodyY, s.shadowFrame->getOriginalSize().height / 2);
        }
    }
    EXPECT_EQ(NpcTitan::allStyles[0]->deathAnim->getFrames().size(), 16u) << "the big walker's burst";
    EXPECT_EQ(NpcDefenser::allStyles[1]->deathAnim->getFrames().size(), 28u) << "its own boom";
    ASSERT_EQ(NpcDefenser::allEffects.size(), 2u);
    EXPECT_EQ(NpcDefenser::allEffects[0]->getFrames().size(), 4u);
    EXPECT_EQ(NpcDefenser::allEffects[1]->getFrames().size(), 2u);
    ASSERT_EQ(ThrowerItem::allStyles.size(), 4u);
    // Item and shadow animations are held to the same length for each style, so neither runs out
    // before the other.
    const size_t itemFrames[] = {7, 8, 8, 6};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ThrowerItem::allStyles[i]->itemAnim->getFrames().size(), itemFrames[i]);
        EXPECT_EQ(ThrowerItem::allStyles[i]->shadowAnim->getFrames().size(), itemFrames[i]);
        EXPECT_EQ(ThrowerItem::allStyles[i]->itemAnim->getFrames()[0]->getSpriteFrame()->getOriginalSize(),
                  Size(50, 50));
    }
    ASSERT_TRUE(ThrowerItemStyle::_animBoom);
    EXPECT_EQ(ThrowerItemStyle::_animBoom->getFrames().size(), 15u);
    EXPECT_EQ(NpcTitan::allStyles[0]->bloodFrames[0]->getOriginalSize(), Size(128, 80));
}

TEST_F(TitanPackage, TheLevelsWithTitanFamilyWavesReadWhole) {
    const struct {
        const char* level;
        // A predicate and not a plain class name, because a row may also ask for values in the
        // wave, as the copier's does.
        std::function<bool(EnemyWave*)> is;
    } cases[] = {
        {"level_1_4", [](EnemyWave* w) { return dynamic_cast<EnemyTitan*>(w) != nullptr; }},
        {"level_1_e2", [](EnemyWave* w) { return dynamic_cast<EnemyTitan*>(w) != nullptr; }},
        {"level_defender", [](EnemyWave* w) { return dynamic_cast<EnemyDefender*>(w) != nullptr; }},
        {"level_copier",
         [](EnemyWave* w) {
             auto* copier = dynamic_cast<EnemyCopier*>(w);
             // The null test comes first, so copyNumber is read only from a wave that really is a
             // copier's.
             return copier && copier->copyNumber >= 3;
         }},
        {"level_thrower", [](EnemyWave* w) { return dynamic_cast<EnemyThrower*>(w) != nullptr; }},
    };
    for (const auto& c : cases) EXPECT_GE(countWaves(c.level, c.is), 1) << c.level;
}

// A picture for a person to look at: titans mid-walk, a shield bearer
// holding its shield, a copier with its clones and its bar, and a thrower
// with an item falling.
TEST_F(TitanPackage, ScreenshotOfTheTitanFamily) {
    // Without a graphics context there is nothing to read back, so the test is skipped and not
    // failed.
    if (!openScreen("titans")) GTEST_SKIP() << "no OpenGL ES context here";

    loadAll();
    engine::Node* field = openField();
    // Generic so that each call gives back the enemy's own type, which the calls further down
    // need.
    auto put = [field](auto* npc, float x, float y) { return putOn(field, npc, x, y); };
    std::vector<NpcTitan*> titans;
    titans.push_back(put(NpcTitan::create(0, 100, 40, 20), 110, 230));
    titans.push_back(put(NpcTitan::create(2, 100, 40, 20), 320, 330));
    titans.push_back(put(NpcTitan::create(4, 100, 40, 20), 530, 200));
    NpcDefenser* shield = put(NpcDefenser::create(1, 100, 40, 20, 2000, 1000, 1000, 20000, 20000), 130, 480);
    NpcStander* copier = put(NpcStander::create(0, 600, 10, 40, 2000, 8000, 8000, 3), 320, 800);
    ASSERT_TRUE(shield && copier);
    copier->viewHP(field);
    NpcThrower* thrower = put(NpcThrower::create(1, 100, 7, 30, 0, 1000, 1000, 20, 80), 520, 640);
    ASSERT_NE(thrower, nullptr);
    thrower->activeAttack();
    // Style 1 throws at its 23rd frame change, about 46 steps in, and ends its attack after 54.
    // The strafe of one second lasts beyond step 111, so exactly one item is in the air for the
    // picture.
    frames(110);
    titans[1]->getHits(40, 1);
    // Just one frame, because the red tint of the hit would be gone at the next frame change.
    frame();

    EXPECT_TRUE(shield->invulnerable) << "the shield is held";
    EXPECT_EQ(count<StandSider>(), 0u) << "the field is not the world";
    size_t clones = 0, items = 0;
    // The fixture's count looks in the world, so the field's children have to be counted here by
    // hand.
    for (engine::Node* child : field->getChildren()) {
        clones += dynamic_cast<StandSider*>(child) != nullptr;
        items += dynamic_cast<ThrowerItem*>(child) != nullptr;
    }
    // The copier was created with 3, which gives two clones besides itself.
    EXPECT_EQ(clones, 2u);
    EXPECT_EQ(items, 1u);

    Screen screen;
    ASSERT_TRUE(readScreen(&screen));
    ASSERT_EQ(screen.w, 640);
    const uint8_t* ground = screen.pixel(20, 20);
    // A corner that no enemy covers must show the ground colour, which proves the field was drawn
    // before the bar is judged against it.
    EXPECT_EQ(ground[0], 70);
    ASSERT_NE(copier->hpBar, nullptr);
    // The bar's position is used directly as a pixel position on the screen.
    const Vec2 bar = copier->hpBar->getPosition();
    const uint8_t* drawn = screen.pixel(static_cast<int>(bar.x), static_cast<int>(bar.y));
    // One channel that differs from the ground is enough, so the check does not depend on the
    // bar's colour.
    EXPECT_FALSE(drawn[0] == 70 && drawn[1] == 74 && drawn[2] == 66) << "the copier's bar is drawn there";

    savePicture("enemies_titan_family.png");
}

}  // namespace
