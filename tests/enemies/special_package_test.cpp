// The built sample package with the final boss, the item carrier and the
// train: their three preloads find every frame in strict mode at sizes that
// put bars, flashes, highlights and train pieces where they belong; their
// levels read whole; and a picture of the three at work.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PackageFixture.h"
#include "SpecialFixture.h"
#include "battle/BattleWave.h"
#include "battle/EnemyBatman.h"
#include "battle/EnemyFlyItem.h"
#include "battle/EnemyNormal.h"
#include "battle/EnemyTrain.h"
#include "engine/SpriteFrameCache.h"
#include "support/WeaponArt.h"
#include "weapons/DamageView.h"
#include "weapons/GUN.h"
#include "weapons/MachineGun.h"

namespace {

using engine::Size;
using engine::Vec2;

// Runs the special enemies on the built package's own art. No test has the art until it calls
// loadAll, so call that before creating an enemy or reading a preloaded frame.
class SpecialPackage : public enemy_test::PackageFixture<enemy_test::SpecialFixture> {
protected:
    // Keep this order. The specials come last, and the boom animation their falling children use
    // is the walker's death.
    static void loadAll() {
        NPC::preloadTextures();
        NpcWalker::preloadStyles();
        preloadSpecials();
    }
    // Waves and weapon art are dropped before the base fixture tears down. This also runs after a
    // skipped test and after tests that loaded neither.
    void TearDown() override {
        EnemyWave::clearWave();
        holdline_test::dropWeaponArt();
        enemy_test::PackageFixture<enemy_test::SpecialFixture>::TearDown();
    }
    // An ASSERT here leaves only this helper, so the calling test goes on to its next check. The
    // texture comparison needs the preloads to have run.
    static void expectFrames(const NpcBatMan::Frames& frames, size_t count, Size size) {
        ASSERT_EQ(frames.size(), count);
        for (const auto& f : frames) {
            ASSERT_TRUE(f);
            EXPECT_EQ(f->getOriginalSize(), size);
            EXPECT_EQ(f->getTexture(), NPC::_textureBIG.get()) << "one texture for the world";
        }
    }
    // A missing frame gives an empty Size, which shows up as a mismatch in the caller instead of a
    // crash.
    static Size sizeOf(const engine::RefPtr<engine::SpriteFrame>& f) { return f ? f->getOriginalSize() : Size(); }
    // Covers a null animation and one without frames in the same way. Only the first frame is
    // measured.
    static Size firstFrameSize(engine::Animation* a) {
        return a && !a->getFrames().empty() ? a->getFrames()[0]->getSpriteFrame()->getOriginalSize() : Size();
    }
};

// Relies on the log to tell of missing frames, then checks frame counts and sizes, and last builds
// one enemy of each kind to see that the positions in code fit those sizes.
TEST_F(SpecialPackage, TheThreePreloadsFindEveryFrameInStrictMode) {
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    // Lines logged before the preloads must not count against them.
    log.clear();
    loadAll();
    // Each logged line becomes a failure of its own, so a single run lists everything that is
    // missing.
    for (const std::string& line : log.lines) ADD_FAILURE() << line;
    ASSERT_TRUE(NPC::_textureBIG);

    const Size body(393, 216);
    expectFrames(NpcBatMan::_animMove, 21, body);
    expectFrames(NpcBatMan::_animAtk, 21, body);
    expectFrames(NpcBatMan::_animDefense, 9, body);
    ASSERT_TRUE(NpcBatMan::_animDead);
    EXPECT_EQ(NpcBatMan::_animDead->getFrames().size(), 57u);
    EXPECT_EQ(firstFrameSize(NpcBatMan::_animDead.get()), body);
    EXPECT_EQ(sizeOf(NpcBatMan::_frame_shadow), Size(96, 40));
    EXPECT_EQ(sizeOf(NpcBatMan::_frame_circle), Size(160, 160));
    EXPECT_TRUE(NpcBatMan::_frame_hp_bar && NpcBatMan::_frame_hp_back);
    EXPECT_EQ(BatmanItem::_animObj->getFrames().size(), 8u);
    EXPECT_EQ(firstFrameSize(BatmanItem::_animObj.get()), Size(50, 50));
    EXPECT_EQ(BatmanItem::_animShadow->getFrames().size(), 8u);
    EXPECT_EQ(firstFrameSize(BatmanItem::_animShadow.get()), Size(40, 20));
    EXPECT_EQ(BatmanItem::_animBoom->getFrames().size(), 16u) << "the walker's death";
    for (const auto& f : BatmanItem::_sfBlood) EXPECT_TRUE(f);

    const Size ufoSize(122, 84);
    EXPECT_EQ(sizeOf(NpcItemUfo::_body_frame), ufoSize);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(sizeOf(NpcItemUfo::_ball_frame[k]), ufoSize);
        EXPECT_EQ(sizeOf(NpcItemUfo::_ball_mask[k]), ufoSize);
    }
    EXPECT_EQ(NpcItemUfo::_fire_foot->getFrames().size(), 2u);
    EXPECT_EQ(firstFrameSize(NpcItemUfo::_fire_foot.get()), Size(24, 32));
    EXPECT_EQ(sizeOf(UfoSmoke::smokeFrame), Size(32, 32));
    EXPECT_EQ(sizeOf(NpcTrain::_head_frame), Size(312, 146));
    EXPECT_EQ(sizeOf(NpcTrain::_body_frame), Size(220, 146));
    EXPECT_EQ(sizeOf(NpcTrain::_end_frame), Size(240, 146));

    // Where the art puts things: the bar on the body's top, the flash on
    // the body, the highlight on the ball's centre, the pieces end to end.
    NpcBatMan* boss = batman(320, 600);
    NpcItemUfo* u = ufo(320, 1000);
    NpcTrain* t = train(2);
    ASSERT_TRUE(boss && u && t);
    const Vec2 bar = boss->hpBar->getPosition();
    // 196.5 is half the body's width of 393, and 192 is 24 below its top edge at 216.
    EXPECT_EQ(bar, Vec2(196.5f, 192));
    EXPECT_EQ(bar.x, body.width / 2);
    EXPECT_LT(bar.y, body.height);
    EXPECT_EQ(u->maskSprite->getPosition(), Vec2(ufoSize.width / 2, ufoSize.height / 2));
    // Walks the pieces in child order. Each left edge, its centre less half its width, must equal
    // the right edge of the piece before, with the first at 0. The widths are even whole numbers,
    // so the halves are exact and float equality holds.
    float end = 0;
    for (engine::Node* piece : t->getChildren()) {
        EXPECT_EQ(piece->getPositionX() - piece->getContentSize().width / 2, end);
        end = piece->getPositionX() + piece->getContentSize().width / 2;
    }
    // The last right edge is the full length, so trainLength must agree with the widths of the
    // pieces.
    EXPECT_EQ(end, t->trainLength);
}

// Counts the waves of a class by dynamic_cast. level_train appears twice because it must hold both
// a train wave and a normal one.
TEST_F(SpecialPackage, TheirLevelsReadWhole) {
    const struct {
        const char* level;
        std::function<bool(EnemyWave*)> is;
    } cases[] = {
        {"level_batman", [](EnemyWave* w) { return dynamic_cast<EnemyBatman*>(w) != nullptr; }},
        {"level_flyitem", [](EnemyWave* w) { return dynamic_cast<EnemyFlyItem*>(w) != nullptr; }},
        {"level_train", [](EnemyWave* w) { return dynamic_cast<EnemyTrain*>(w) != nullptr; }},
        {"level_train", [](EnemyWave* w) { return dynamic_cast<EnemyNormal*>(w) != nullptr; }},
    };
    for (const auto& c : cases) EXPECT_GE(countWaves(c.level, c.is), 1) << c.level;
}

// A picture for a person to look at: the final boss mid-attack with its
// children falling, a carrier with its ball, and a train crossing walkers
// with damage numbers over them.
TEST_F(SpecialPackage, ScreenshotOfTheSpecialEnemies) {
    // Without a context there is nothing to draw on, so the test is skipped rather than failed.
    if (!openScreen("specials")) GTEST_SKIP() << "no OpenGL ES context here";

    loadAll();
    GUN::preloadEffects();
    MachineGun::preloadEffects();
    engine::Node* field = openField();
    // Takes any enemy type and hands back the pointer that putOn returns, so each enemy is created
    // and placed in one expression.
    auto put = [field](auto* npc, float x, float y) { return putOn(field, npc, x, y); };
    // create is given the addresses of three of its fields, so it stays in scope for the whole
    // test.
    Boss b;
    b.childNumber = 6;
    b.childSpeed = 150;
    NpcBatMan* boss = put(NpcBatMan::create(b.hp, 0, b.damage, &b.actionTime, &b.holdTime, &b.attackDefence,
                                            b.childNumber, b.childHp, b.childSpeed),
                          320, 640);
    NpcItemUfo* u = put(NpcItemUfo::create(100, 0, 100, 25, 50, 75), 470, 899);
    NpcTrain* t = put(NpcTrain::create(0, 1, 12, 200), 320, 1140);
    std::vector<NpcWalker*> walkers;
    // Four in its band, one ahead of it.
    for (float x : {150.f, 260.f, 380.f, 500.f, 30.f}) walkers.push_back(put(NpcWalker::create(1, 100000, 5, 0), x, 230));
    ASSERT_TRUE(boss && u && t);
    frames(30);
    boss->activeAttack();
    frames(60);  // the landing and the first children
    // Sets the train among the walkers by hand instead of waiting for it to drive there; the 22
    // steps after it give the damage numbers time to appear.
    t->setPositionX(60);
    frames(22);
    boss->activeAttack();  // rings over the body again
    // Few enough steps to catch the second attack while its rings still show.
    frames(8);

    size_t children = 0, numbers = 0;
    for (engine::Node* child : field->getChildren()) {
        // A successful cast adds 1 and a failed one 0, so one pass counts both kinds.
        children += dynamic_cast<BatmanItem*>(child) != nullptr;
        numbers += dynamic_cast<DamageView*>(child) != nullptr;
    }
    // Lower bounds only: of the six children asked for, two in the field are enough.
    EXPECT_GE(children, 2u);
    EXPECT_GE(numbers, 4u);
    EXPECT_TRUE(u->ballShootable) << "landed";

    Screen screen;
    ASSERT_TRUE(readScreen(&screen));
    // The field's coordinates are used below as pixel positions, which needs a screen 640 wide.
    ASSERT_EQ(screen.w, 640);
    // A spot with no enemy on it, to show that the ground was drawn and has the colour the next
    // checks compare with.
    const uint8_t* ground = screen.pixel(20, 1100);
    EXPECT_EQ(ground[0], 70);
    const Vec2 ball = u->getPosition() + u->ballSprite->getPosition();
    const uint8_t* drawn = screen.pixel(static_cast<int>(ball.x), static_cast<int>(ball.y));
    // Fails only when all three channels equal the ground's 70, 74, 66; sharing one or two of them
    // is fine.
    EXPECT_FALSE(drawn[0] == 70 && drawn[1] == 74 && drawn[2] == 66) << "the ball is drawn there";
    // 73 is half the pieces' height of 146, so the sample falls halfway up a car that starts at
    // 200.
    const uint8_t* car = screen.pixel(static_cast<int>(t->getPositionX()) + 420, 200 + 73);
    EXPECT_FALSE(car[0] == 70 && car[1] == 74 && car[2] == 66) << "the car is drawn there";

    // Saved last: a failed EXPECT above still leaves a picture to look at, a failed ASSERT does
    // not.
    savePicture("enemies_specials.png");
}

}  // namespace
