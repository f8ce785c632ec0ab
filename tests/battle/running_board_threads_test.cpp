// The factory belt with its carrying worker, stepped at 60 frames a second
// (1 ms frames where the worker's cadence is measured): the tiles, the
// swing, real walkers riding and leaving the band, and the belt leaving the
// stage while its worker runs.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "app/LogicTimer.h"
#include "battle/RunningBoard.h"
#include "data/EnemyInfo.h"
#include "enemies/NpcWalker.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/BattleFrameFixture.h"
#include "support/StageRoot.h"
#include "support/WalkerWorld.h"

namespace {

// A belt that counts its destructions.
class CountedBelt : public RunningBoard {
public:
    // Shared by all belts of this type and set back to 0 in the fixture's set-up, so a test counts
    // its own belts.
    static inline int destroyed = 0;
    static CountedBelt* make(const std::vector<engine::SpriteFrame*>& frames, float height) {
        // The inherited create would build a plain RunningBoard, whose end could not be counted,
        // so the same steps are done here with the derived type.
        auto* belt = new CountedBelt;
        return engine::finishCreate(belt, belt->init(frames, height));
    }
    ~CountedBelt() override { ++destroyed; }
};

class Belts : public holdline_test::BattleFrameFixture {
protected:
    void SetUp() override {
        BattleFrameFixture::SetUp();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        // A fixed seed makes the random speeds, places and frame counts below repeat from run to
        // run.
        engine::Random::seed(30);
        holdline_test::addWalkerWorld(36, 64, 48, 24);
        holdline_test::setWalkerRows();
        NpcWalker::preloadStyles();
        holdline_test::freshBattleData();
        tileArt = engine::Texture2D::createEmpty(64, 64, engine::PixelFormat::RGBA8888, "belt art");
        for (int i = 0; i < 4; ++i) {
            // Four separate frame objects over the same art. Their pointers differ, which lets a
            // test tell which one a tile shows, and the rectangle's height of 100 is the tile
            // height the expected positions use.
            tileFrames.emplace_back(engine::SpriteFrame::create(tileArt.get(), engine::Rect(0, 0, 640, 100)));
            tiles.push_back(tileFrames.back().get());
        }
        CountedBelt::destroyed = 0;
        root = holdline_test::enterStageRoot();
    }
    void TearDown() override {
        holdline_test::leaveStageRoot(root);
        // A worker ends at its own next turn and not at the moment its belt leaves, so some frames
        // must run before the count can be expected to reach zero.
        framesUntil([] { return engine::Clock::liveSteppedWorkers() == 0; }, 100);
        EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u) << "a belt's worker outlived its belt";
        BattleFrameFixture::TearDown();
        holdline_test::freshBattleData();
        EnemyInfo::infoList.clear();
        EnemyInfo::searchMap.clear();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }

    // A belt at (320, y) on the field.
    CountedBelt* belt(float y, float height) {
        CountedBelt* b = CountedBelt::make(tiles, height);
        b->setPosition(320, y);
        root->addChild(b);
        return b;
    }
    // With the default speed of 0 a walker does not move by itself, so any change in its height
    // comes from a belt.
    NpcWalker* walker(float y, float speed = 0) {
        NpcWalker* w = NpcWalker::create(0, 100, 5, speed);
        w->setPosition(320, y);
        root->addChild(w);
        return w;
    }
    static std::vector<float> tileYs(const RunningBoard* b) {
        std::vector<float> ys;
        for (const engine::Sprite* tile : b->tiles) ys.push_back(tile->getPositionY());
        return ys;
    }
    static bool rides(const NPC* npc, const RunningBoard* b) {
        // The link is a pointer to the belt's step value. A walker that is not carried holds null,
        // and comparing addresses also tells one belt from another.
        return npc->otherDis.load() == b->stepAddress();
    }

    // In a child process: 0 when a belt made in real time while no thread
    // can start neither runs a worker nor carries a walker standing in its
    // band. (In stepped time its worker needs no thread.)
    int withoutWorkers() {
        // Each failing stage returns its own number, so the child's exit code tells them apart: 7
        // for the clock mode, 3 for the memory reading, 4 for the limit, 5 for a worker that ran
        // and 6 for a walker that was carried.
        if (!engine::Clock::setMode(engine::Clock::Mode::RealTime)) return 7;
        long pages = 0;
        if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
            // The first field of statm is the process's total virtual size in pages, the same
            // quantity that RLIMIT_AS restricts.
            if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
            std::fclose(statm);
        }
        if (pages <= 0) return 3;
        // Pages are counted as 4096 bytes. With 50000 pages in use the limit is 204800000 +
        // 1572864 = 206372864 bytes, leaving room for small allocations but not for a usual thread
        // stack of several megabytes.
        const rlim_t limit = static_cast<rlim_t>(pages) * 4096 + (3u << 19);  // 1.5 MB spare
        const struct rlimit tight = {limit, limit};
        if (setrlimit(RLIMIT_AS, &tight) != 0) return 4;
        CountedBelt* b = belt(229, 204);
        if (b->isCarrying() || engine::Clock::liveWorkers() != 0) return 5;
        NpcWalker* w = walker(300);
        b->setSpeed(60);
        // Half a second at 60 px a second would lift a carried walker from 300 to about 330, so an
        // unchanged height shows that nothing moved it.
        frames(30);
        if (w->otherDis.load() != nullptr || w->getPositionY() != 300) return 6;
        return 0;
    }

    engine::RefPtr<engine::Texture2D> tileArt;
    // These references keep the frames alive; the plain pointers in the next member are what a
    // belt is given.
    std::vector<engine::RefPtr<engine::SpriteFrame>> tileFrames;
    std::vector<engine::SpriteFrame*> tiles;
    engine::Node* root = nullptr;
};

TEST_F(Belts, TilesCoverTheBandWithOneSpareTileEachSide) {
    struct Case {
        float height;
        std::vector<float> ys;
    };
    // The expected count is the whole tiles that fit in the height, plus 2, starting one tile
    // below the band. A height of 204 gives 2 + 2 = 4 and 300 gives 3 + 2 = 5, while 99 and 0 both
    // give 2.
    const Case cases[] = {
        {204, {-100, 0, 100, 200}},
        {224, {-100, 0, 100, 200}},
        {300, {-100, 0, 100, 200, 300}},
        {99, {-100, 0}},
        {0, {-100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("height " + std::to_string(c.height));
        CountedBelt* b = belt(229, c.height);
        EXPECT_EQ(b->tileCount, static_cast<int>(c.ys.size()));
        EXPECT_EQ(tileYs(b), c.ys);
        for (const engine::Sprite* tile : b->tiles) {
            EXPECT_EQ(tile->getParent(), b);
            EXPECT_EQ(tile->getPositionX(), 0);
            EXPECT_NE(std::find(tiles.begin(), tiles.end(), tile->getSpriteFrame()), tiles.end());
        }
        EXPECT_EQ(b->getTextureRect().size.width, 0) << "the belt itself draws nothing";
        b->removeFromParent();
    }
}

TEST_F(Belts, ABadBeltIsRefused) {
    engine::RefPtr<engine::SpriteFrame> flat(engine::SpriteFrame::create(tileArt.get(), engine::Rect(0, 0, 640, 0)));
    EXPECT_EQ(RunningBoard::create({}, 204), nullptr);
    EXPECT_EQ(RunningBoard::create({flat.get()}, 204), nullptr) << "no tile height";
    EXPECT_EQ(RunningBoard::create(tiles, -1), nullptr);
    // NaN compares false with everything, so a plain test for a height below zero would let it
    // through.
    EXPECT_EQ(RunningBoard::create(tiles, std::nanf("")), nullptr);
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u) << "no worker for a refused belt";
}

TEST_F(Belts, ANewBeltMovesDownAt16AndReversesEvery10SecondsUntilItsSpeedIsSet) {
    CountedBelt* b = belt(229, 204);
    std::vector<int> flips;  // frames at which the step changed sign
    float last = 0;
    // 31 seconds are 1860 frames, just enough for the third reversal: the flips are expected near
    // frames 601, 1201 and 1801.
    for (int n = 1; n <= 60 * 31; ++n) {
        frame();
        const float s = b->step.load();
        // The step is the distance for one frame, so a speed of 16 reads as 16 / 60, about 0.267
        // px, with the sign giving the direction.
        EXPECT_NEAR(std::fabs(s), 16.f / 60, 1e-4) << "frame " << n;
        if (n == 1) {
            EXPECT_LT(s, 0) << "down first";
        }
        // The first frame has no earlier step to compare with.
        if (n > 1 && (s > 0) != (last > 0)) flips.push_back(n);
        last = s;
    }
    ASSERT_EQ(flips.size(), 3u);
    for (size_t i = 0; i < flips.size(); ++i) EXPECT_NEAR(flips[i], 600 * (i + 1) + 1, 2);

    b->setSpeed(30);
    // 25 seconds is longer than two swing periods, so a swing that was still running would turn
    // the step negative within the loop.
    for (int n = 0; n < 60 * 25; ++n) {
        frame();
        ASSERT_FLOAT_EQ(b->step.load(), 0.5f) << "no more swinging, frame " << n;
    }
}

TEST_F(Belts, TilesWrapAroundTheBandAndShowANewFrameWhenTheyJump) {
    for (float speed : {600.f, -600.f}) {
        SCOPED_TRACE("speed " + std::to_string(speed));
        CountedBelt* b = belt(229, 204);
        // At 600 a second a tile moves 10 px a frame, which makes 6000 px over the 600 frames of
        // the loop and about 60 jumps.
        b->setSpeed(speed);
        std::set<engine::SpriteFrame*> shownAfterJumps;
        int jumps = 0;
        for (int n = 0; n < 600; ++n) {
            const std::vector<float> before = tileYs(b);
            frame();
            const std::vector<float> now = tileYs(b);
            for (size_t i = 0; i < now.size(); ++i) {
                // Up: a tile past 204 + 50 jumps down by 4 tiles; down: one below -50 jumps up.
                if (speed > 0) {
                    // The four tiles form a loop 400 px long. Going up, a tile just past 254
                    // returns near -146; going down, one just below -50 returns near 350.
                    ASSERT_GT(now[i], 254 - 400.01f);
                    ASSERT_LE(now[i], 254.01f);
                } else {
                    ASSERT_GE(now[i], -50.01f);
                    ASSERT_LT(now[i], -50 + 400.01f);
                }
                // An ordinary frame moves a tile 10 px and a jump about 390, so 100 separates the
                // two cleanly.
                if (std::fabs(now[i] - before[i]) > 100) {
                    ++jumps;
                    shownAfterJumps.insert(b->tiles[i]->getSpriteFrame());
                }
            }
            // Jumps change which tile is lowest, so the heights are sorted before neighbours are
            // compared.
            std::vector<float> sorted = now;
            std::sort(sorted.begin(), sorted.end());
            for (size_t i = 1; i < sorted.size(); ++i)
                ASSERT_NEAR(sorted[i] - sorted[i - 1], 100, 0.05) << "the tiles stay a tile apart";
        }
        EXPECT_NEAR(jumps, 6000 / 100, 2) << "each 100 px moved, one tile jumps";
        EXPECT_EQ(shownAfterJumps.size(), 4u) << "jumped tiles draw their frame anew";
        b->removeFromParent();
    }
}

TEST_F(Belts, AtSpeedZeroTilesAndRidersStandStill) {
    CountedBelt* b = belt(229, 204);
    NpcWalker* rider = walker(300);
    b->setSpeed(0);
    // Gives the worker time to link the rider and the new speed time to take effect before the
    // tile heights are noted.
    frames(2);
    const std::vector<float> ys = tileYs(b);
    frames(120);
    EXPECT_TRUE(rides(rider, b));
    EXPECT_EQ(tileYs(b), ys);
    EXPECT_FLOAT_EQ(rider->getPositionY(), 300);
}

TEST_F(Belts, AnEnemyStandingInTheBandRidesTheBeltAndOneOutsideDoesNot) {
    CountedBelt* b = belt(229, 204);  // band 229 to 433
    NpcWalker* rider = walker(300);
    NpcWalker* low = walker(229);
    NpcWalker* outside = walker(600);
    NpcWalker* below = walker(228);
    b->setSpeed(60);
    // The starting height is read after this frame, when the link exists, so the 60 frames that
    // follow are all carried ones.
    frame();  // published, then the worker links
    EXPECT_TRUE(rides(rider, b));
    EXPECT_TRUE(rides(low, b)) << "the band includes its lower edge";
    EXPECT_EQ(outside->otherDis.load(), nullptr);
    EXPECT_EQ(below->otherDis.load(), nullptr);
    const float start = rider->getPositionY();
    frames(60);
    EXPECT_NEAR(rider->getPositionY() - start, 60, 0.05) << "1 px a frame, with the belt";
    EXPECT_FLOAT_EQ(outside->getPositionY(), 600);
    EXPECT_FLOAT_EQ(below->getPositionY(), 228);

    b->setSpeed(-120);
    frame();  // riders add the step of the belt's last frame
    // Read one frame after the change of speed. Taken earlier, the measurement would include a
    // last step of +1 among the 30 steps of -2.
    const float back = rider->getPositionY();
    frames(30);
    EXPECT_NEAR(rider->getPositionY() - back, -60, 0.05) << "and down with it";
}

TEST_F(Belts, AWalkerIsLinkedWithin30msOfEnteringTheBandAndUnlinkedWithin30msOfLeavingIt) {
    CountedBelt* b = belt(229, 204);
    // The belt stands still, so the walker's own pace alone takes it through the band.
    b->setSpeed(0);
    NpcWalker* w = walker(460, 100);  // walks down through the band
    const float dt = 0.001f;
    int entered = -1, linked = -1, left = -1, unlinked = -1;
    // One frame is one millisecond, so the loop counter doubles as a clock and the 30 ms limits
    // can be read as differences of its values.
    for (int ms = 0; ms < 3000 && unlinked < 0; ++ms) {
        const float y = w->getPositionY();  // what this frame publishes
        frame(dt);
        if (entered < 0 && y <= 433) entered = ms;
        if (linked < 0 && rides(w, b)) linked = ms;
        if (left < 0 && y < 229) left = ms;
        if (linked >= 0 && left >= 0 && unlinked < 0 && !rides(w, b)) unlinked = ms;
        // The link is demanded only until the walker is seen below 229, since afterwards the
        // worker may drop it at any of its next passes.
        if (linked >= 0 && left < 0) {
            ASSERT_TRUE(rides(w, b)) << "the link holds in the band, ms " << ms;
        }
    }
    // Each moment starts at -1 for not seen, so these checks come before the subtractions. They
    // also reject a link made before the walker entered or dropped before it left.
    ASSERT_GE(entered, 0);
    ASSERT_GE(left, 0);
    ASSERT_GE(linked, entered);
    ASSERT_GE(unlinked, left);
    EXPECT_LE(linked - entered, 30);
    EXPECT_LE(unlinked - left, 30);
}

TEST_F(Belts, LeavingTheStageUnlinksEveryRiderAtOnceAndTheBeltGoesWhenItsWorkerEnds) {
    CountedBelt* b = belt(229, 204);
    NpcWalker* rider = walker(300);
    NpcWalker* other = walker(400);
    b->setSpeed(60);
    frames(3);
    ASSERT_TRUE(rides(rider, b));
    ASSERT_TRUE(rides(other, b));
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 1u);

    b->removeFromParent();
    // No frame runs between the removal and this check, so the unlinking must happen inside
    // removeFromParent and not in the worker's next pass.
    EXPECT_EQ(rider->otherDis.load(), nullptr);
    EXPECT_EQ(other->otherDis.load(), nullptr);
    EXPECT_EQ(CountedBelt::destroyed, 0) << "the worker still holds it";
    // The rider has no speed of its own. If it were linked again or still added the old step, its
    // height would change during the 30 frames below.
    const float y = rider->getPositionY();
    const int n = framesUntil([] { return CountedBelt::destroyed == 1; }, 10);
    EXPECT_EQ(CountedBelt::destroyed, 1);
    EXPECT_LE(n, 3) << "the worker ends at its next turn";
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u);
    frames(30);
    EXPECT_EQ(rider->otherDis.load(), nullptr) << "nobody is linked again";
    EXPECT_FLOAT_EQ(rider->getPositionY(), y);
}

TEST_F(Belts, ABeltCleanedUpWithoutEverBeingOnStageStopsItsWorkerAndGoes) {
    // This parent is never added to the stage, so the belt never enters or leaves it. Clean-up
    // alone has to stop the worker and drop the links.
    engine::RefPtr<engine::Node> offStage(engine::Node::create());
    CountedBelt* b = CountedBelt::make(tiles, 204);
    b->setPosition(320, 229);
    offStage->addChild(b);
    NpcWalker* rider = walker(300);
    frame();
    ASSERT_TRUE(rides(rider, b)) << "a belt carries before its map is on stage";
    offStage->removeChild(b, true);
    EXPECT_EQ(rider->otherDis.load(), nullptr);
    framesUntil([] { return CountedBelt::destroyed == 1; }, 10);
    EXPECT_EQ(CountedBelt::destroyed, 1);
    EXPECT_EQ(engine::Clock::liveSteppedWorkers(), 0u);
}

TEST_F(Belts, ManyRidersAndBeltsComingAndGoingLeaveNoLinkToAGoneBelt) {
    std::vector<CountedBelt*> belts;
    int made = 0;
    for (int round = 0; round < 40; ++round) {
        for (int k = 0; k < 3; ++k) {
            // Bands begin at 100, 400 and 700. Later rounds add belts at the same places, so a
            // walker may stand in several bands at once while one of their belts goes.
            CountedBelt* b = belt(100.f + 300.f * static_cast<float>(k), 204);
            b->setSpeed(static_cast<float>(engine::Random::randomInt(-90, 90)));
            belts.push_back(b);
            ++made;
        }
        for (int k = 0; k < 12; ++k)
            walker(static_cast<float>(engine::Random::randomInt(0, 1100)), static_cast<float>(engine::Random::randomInt(0, 200)));
        frames(engine::Random::randomInt(1, 6));
        // A belt goes in the middle of the others' passes.
        CountedBelt* going = belts[static_cast<size_t>(engine::Random::randomInt(0, static_cast<int>(belts.size()) - 1))];
        belts.erase(std::find(belts.begin(), belts.end(), going));
        // The address is noted while the belt is still there. Afterwards it is only compared,
        // never read through, so it does not matter whether the belt has already been destroyed.
        const std::atomic<float>* gone = going->stepAddress();
        going->removeFromParent();
        {
            // The lock is held for the whole walk over the list of living enemies, which the
            // belts' workers share.
            NPC::RegistryLock lock;
            for (NPC* npc : NPC::LivingNPCs) ASSERT_NE(npc->otherDis.load(), gone);
        }
        if (round % 10 == 9) {
            // After every tenth round the walkers are removed one at a time until none is left, so
            // links also end from the walker's side.
            while (NPC::forceDeadOne()) {
            }
        }
    }
    // Each of the 40 rounds adds three belts and removes one, leaving 80 here and 120 destructions
    // to wait for.
    for (CountedBelt* b : belts) b->removeFromParent();
    framesUntil([&] { return CountedBelt::destroyed == made; }, 20);
    EXPECT_EQ(CountedBelt::destroyed, made);
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// GCC announces the sanitizers through these macros, while Clang answers through __has_feature.
// That query sits in a nested condition because a compiler without it could not parse the line.
#define HOLDLINE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define HOLDLINE_SANITIZED 1
#endif
#endif

// The belt's worker is refused by holding the process's address space to
// what it already uses, so no thread stack fits, in real time; in a child
// process of its own. The sanitizers reserve address space of their own, so not under them.
TEST_F(Belts, ABeltWhoseWorkerCannotStartCarriesNobody) {
#ifdef HOLDLINE_SANITIZED
    GTEST_SKIP() << "the address-space limit cannot be set under a sanitizer";
#else
    // In this style the child starts the test program anew instead of continuing from a fork, so
    // it goes through the fixture's set-up itself before the limit is applied.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _Exit leaves without running static destructors or exit handlers under the tight limit. The
    // last argument must match the child's error output, so the belt also has to report that it
    // has no worker.
    EXPECT_EXIT(std::_Exit(withoutWorkers()), ::testing::ExitedWithCode(0), "no worker for a belt");
#endif
}

}  // namespace
