// The battle map on a battle scene whose world holder the test provides,
// from the built sample package: each map's pieces as the scene graph holds
// them, their animations, the factory belts' setters, the clouds, the atlas
// swap between battles and the drifting smoke.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "BattleSceneFixture.h"
#include "ChildSprites.h"
#include "app/LogicTimer.h"
#include "battle/AnimationLooper.h"
#include "battle/BattleScene.h"
#include "battle/BattleWave.h"
#include "battle/LightShark.h"
#include "battle/RunningBoard.h"
#include "battle/RunningNpc.h"
#include "battle/WorldBattleSmoke.h"
#include "engine/AnimationCache.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "menu/MenuScene.h"
#include "support/BattleFrameFixture.h"
#include "support/SamplePackage.h"
#include "support/StageRoot.h"
#include "support/TempDir.h"

namespace {

using battle_test::childrenShowing;
using battle_test::childShowing;
using engine::Vec2;

// %g drops trailing zeros, so a float such as 88.0 prints as "88" and 0.5 as "0.5". That lets the
// expected piece lines be typed by hand as plain text.
std::string fmt(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Every test builds its battles through battleOn() and nextBattleOn(), which leave the current
// world holder in holder. The static map names in BattleScene outlive a scene, so they are emptied
// before and after each test but kept between two battles of one test, which is what the atlas
// tests depend on.
class BattleMaps : public holdline_test::BattleFrameFixture {
protected:
    void SetUp() override {
        BattleFrameFixture::SetUp();
        holdline_test::openSamplePackage("Textures/Maps/Map_Type_0.plist", tmp / "data", [] { return 0; }, &package);
        // A skip or a fatal failure in the calls above returns from those calls alone, so it has
        // to be asked for here before anything uses the package.
        if (IsSkipped() || HasFatalFailure()) return;
        // A fixed seed repeats the same random draws on each run, which keeps the range and count
        // checks on clouds, figures and smoke from varying.
        engine::Random::seed(104);
        holdline_test::freshBattleData();
        // With a map name left over from another test, the first battle could take its map for the
        // one already loaded.
        BattleScene::_map_plist.clear();
        BattleScene::_map_pvr_ccz.clear();
        root = holdline_test::enterStageRoot();
    }
    void TearDown() override {
        // The stage goes first, while the engine still runs, then the workers get frames to finish
        // in, then the statics are reset, and the caches are emptied last, after the base fixture
        // has shut down.
        holdline_test::leaveStageRoot(root);
        // Stepped workers advance with the clock, so frames must go on until none is left. The 100
        // bounds the wait.
        framesUntil([] { return engine::Clock::liveSteppedWorkers() == 0; }, 100);
        BattleScene::_worldHolder = nullptr;
        BattleScene::_map_plist.clear();
        BattleScene::_map_pvr_ccz.clear();
        BattleWave::options = BattleOptions();
        BattleFrameFixture::TearDown();
        holdline_test::clearCaches();
    }

    // A battle scene on stage with an empty world holder, then its map.
    BattleScene* battleOn(int sceneType) {
        // The scene is autoreleased and then held by root, so taking it off root gives up the hold
        // this fixture arranged. The holder and the scene type must both be in place before
        // preloadMap(), which builds the pieces for that type under the holder.
        auto* scene = new BattleScene;
        scene->autorelease();
        root->addChild(scene);
        holder = engine::Node::create();
        // The pieces' coordinates count from this point. A piece at (-320, -480), such as the
        // smoke layer, therefore has its origin at the scene's (0, 0): 320 - 320 and 480 - 480.
        holder->setPosition(320, 480);
        scene->addChild(holder, 1);
        BattleScene::_worldHolder = holder;
        BattleWave::options.sceneType = sceneType;
        scene->preloadMap();
        return scene;
    }
    // A second battle: the first leaves the stage.
    BattleScene* nextBattleOn(BattleScene* previous, int sceneType) {
        // The static map names are left as the old battle set them, so the new preload can compare
        // its map with the previous one. Callers go on with the returned scene, because the old
        // one has lost its parent, and holder now points into the new battle.
        previous->removeFromParent();
        return battleOn(sceneType);
    }

    // Gives the word that stands before the frame name in a piece line. A plain sprite gets an
    // empty string, so its line starts directly with the frame name.
    static std::string kindOf(const engine::Node* node) {
        if (dynamic_cast<const LightShark*>(node)) return "light ";
        if (dynamic_cast<const AnimationLooper*>(node)) return "looper ";
        if (dynamic_cast<const RunningBoard*>(node)) return "belt ";
        return "";
    }
    // One line per piece: "[parent frame >] [kind] frame (x, y) z [anchor] [scale]".
    static void describe(const engine::Node* node, const std::string& parent, std::vector<std::string>* out,
                         std::vector<const engine::Sprite*>* pieces) {
        // Walks the tree depth first and adds one line per piece. The parent prefix names the
        // direct parent and no higher ancestor, so a light on the city's front piece reads
        // "bg_city_0.png > light bg_city_1.png ...".
        for (const engine::Node* child : node->getChildren()) {
            if (dynamic_cast<const RunningNpc*>(child) || dynamic_cast<const engine::SpriteBatchNode*>(child))
                continue;  // drawn at random, or the smoke layer: tested on their own
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child);
            // A belt is told by its height rather than by a frame name. The continue also keeps
            // its tiles out of the list; their number is checked in the belt test.
            if (const auto* belt = dynamic_cast<const RunningBoard*>(child)) {
                out->push_back(parent + "belt " + fmt(belt->height) + " (" + fmt(belt->getPositionX()) + ", " +
                               fmt(belt->getPositionY()) + ") z" + std::to_string(belt->getLocalZOrder()));
                continue;
            }
            // A node that is no sprite, or a sprite without a frame, gets no line, and its
            // children are not visited either.
            if (!sprite || !sprite->getSpriteFrame()) continue;
            const std::string name = sprite->getSpriteFrame()->getName();
            if (name == "conglin_a_yun.png") continue;  // the clouds, drawn at random
            std::string line = parent + kindOf(child) + name + " (" + fmt(child->getPositionX()) + ", " +
                               fmt(child->getPositionY()) + ") z" + std::to_string(child->getLocalZOrder());
            // The anchor is written when it differs from the centre, so most expected lines can do
            // without it. 0.5 is exact in a float, which makes the plain comparison reliable.
            if (child->getAnchorPoint() != Vec2(0.5f, 0.5f))
                line += " anchor (" + fmt(child->getAnchorPoint().x) + ", " + fmt(child->getAnchorPoint().y) + ")";
            // A mirrored piece shows up here as well: the second waterfall of map 5 has scale (-1,
            // 1).
            if (child->getScaleX() != 1 || child->getScaleY() != 1)
                line += " scale (" + fmt(child->getScaleX()) + ", " + fmt(child->getScaleY()) + ")";
            if (!child->isVisible()) line += " hidden";
            // Line and sprite are added together, so the two lists match by index until pieces()
            // sorts the lines.
            out->push_back(line);
            pieces->push_back(sprite);
            // Lights and loopers are listed as one piece each, without whatever hangs below them.
            if (!dynamic_cast<const LightShark*>(child) && !dynamic_cast<const AnimationLooper*>(child))
                describe(child, name + " > ", out, pieces);
        }
    }
    // The lines are sorted, so a test does not depend on the order in which the map adds its
    // pieces; the z in each line is what checks the drawing order. The sprites come back in walk
    // order and do not pair up with the sorted lines.
    std::vector<std::string> pieces(std::vector<const engine::Sprite*>* sprites = nullptr) const {
        std::vector<std::string> lines;
        std::vector<const engine::Sprite*> found;
        describe(holder, "", &lines, &found);
        if (sprites) *sprites = found;
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // Looks at direct children and keeps their order, which the factory test uses to pair each
    // looper with its animation by index.
    template <class T>
    static std::vector<T*> childrenOf(const engine::Node* node) {
        std::vector<T*> out;
        for (engine::Node* child : node->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) out.push_back(t);
        return out;
    }
    // std::function has no comparison of its own, so the stored target is compared instead.
    // target() gives null when the setter holds something other than a plain function pointer, for
    // example a lambda, and the answer is then false.
    static bool isEmptySetter(const BattleScene::SpeedSetter& setter) {
        auto* const* target = setter.target<void (*)(float)>();
        return target && *target == &emptySpeedChange;
    }

    // The directory under which SetUp() places the opened package's data.
    holdline_test::TempDir tmp{"holdline-battle-map"};
    std::string package;
    engine::Node* root = nullptr;
    // The world holder of the latest battle. The scene owns it as a child, so this pointer is good
    // while that scene is on stage.
    engine::Node* holder = nullptr;
};

// The whole list is compared for each map, so a piece too many fails just as a missing one does.
// The battles follow one another in the same test, so each map is also built straight after
// another map's atlas was in use.
TEST_F(BattleMaps, EachSceneTypeBuildsItsPiecesWithTheirPlacesAndDrawOrders) {
    using Lines = std::vector<std::string>;
    // Scene types 9 and 12 build the same pieces, each from its own atlas file.
    const Lines hangingTrees = {"huangjiao_b_bg.jpg (0, 88) z0",
                                "huangjiao_b_tree_l.png (-320, 658) z4 anchor (0, 1)",
                                "huangjiao_b_tree_r.png (321, 658) z4 anchor (1, 1)"};
    // The index in this list is the scene type, 0 to 12, so the order of the entries matters.
    const std::vector<Lines> maps = {
        {"huangjiao_a_bg.jpg (0, 88) z0", "huangjiao_a_tree_l.png (-270, 247) z4",
         "huangjiao_a_tree_r.png (274, 311) z4"},
        {"bg_city_base.jpg (0, 88) z0", "bg_city_0.png (230, 58) z4", "bg_city_0.png > light bg_city_1.png (38, 14) z0",
         "bg_city_lupai.png (-154, 288) z4"},
        {"bg_base_base.jpg (0, 88) z0", "bg_base_0.png (0, 88) z4", "bg_base_0.png > flag_0.png (122, 794) z0",
         "bg_base_1.png (-290, 88) z4"},
        {"bg_factory_base.png (0, 88) z0", "bg_factory_base.png > bg_factory_base_black.png (320, 568) z-2 scale (10, 10)",
         "bg_factory_base.png > belt 204 (320, 229) z-1", "bg_factory_base.png > belt 204 (320, 542) z-1",
         "bg_factory_base.png > belt 224 (320, 855) z-1", "factory_mask_up.png (0, 88) z4",
         "factory_mask_up.png > looper factory_smoke_0_0.png (206, 740) z0 hidden",
         "factory_mask_up.png > looper factory_smoke_1_0.png (80, 820) z0 hidden"},
        {"bg_city_train_base.jpg (0, 88) z0", "bg_city_train_lgl.png (-295, 88) z4",
         "bg_city_train_lgr.png (294, 88) z4", "bg_city_train_zdl.png (-320, 656) z4 anchor (0, 1)",
         "bg_city_train_zdl.png > light bg_city_train_green.png (25, 882) z0",
         "bg_city_train_zdl.png > light bg_city_train_red.png (52, 915) z0",
         "bg_city_train_zdl.png > light bg_city_train_yellow.png (0, 915) z0",
         "bg_city_train_zdr.png (321, 656) z4 anchor (1, 1)"},
        {"hl_bg.png (0, 88) z0", "hl_bg.png > hl_liushui_1.png (566, 678) z-1 scale (-1, 1)",
         "hl_bg.png > hl_liushui_1.png (74, 678) z-1", "hl_bg.png > hl_tree.png (528, 352) z0"},
        {"conglin_a_bg1.jpg (0, 88) z0", "conglin_a_bg2.png (0, 88) z2",
         "conglin_a_tree.png (-320, -480) z4 anchor (0, 0)"},
        {"conglin_b_bg.jpg (0, 88) z0", "conglin_b_tree.png (0, 88) z4"},
        {"conglin_c_bg.jpg (0, 88) z0", "conglin_c_tree.png (0, 88) z4"},
        hangingTrees,
        {"bg_city_base.jpg (0, 88) z0", "bg_city_lupai.png (0, 88) z4"},
        {"jidi_a_bg.jpg (0, 88) z0", "jidi_a_feiji.png (0, 88) z4"},
        hangingTrees,
    };
    BattleScene* scene = nullptr;
    for (int type = 0; type < static_cast<int>(maps.size()); ++type) {
        SCOPED_TRACE("scene type " + std::to_string(type));
        scene = scene ? nextBattleOn(scene, type) : battleOn(type);
        std::vector<const engine::Sprite*> sprites;
        Lines expected = maps[static_cast<size_t>(type)];
        // Sorted the same way as pieces() sorts, so the entries above may stand in a readable
        // order.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(pieces(&sprites), expected);
        // The line comparison covers names and places. Whether the picture behind the name was
        // really found is a separate question, asked here for each listed sprite.
        for (const engine::Sprite* s : sprites)
            EXPECT_FALSE(s->getSpriteFrame()->isPlaceholder()) << s->getSpriteFrame()->getName() << " is in the atlas";
        // The walk above passes over the smoke layer, so its place and order are checked here. Its
        // z of 6 puts it over the map pieces, whose highest z under the holder is 4.
        ASSERT_NE(scene->smokeLayer, nullptr);
        EXPECT_EQ(scene->smokeLayer->getParent(), holder);
        EXPECT_EQ(scene->smokeLayer->getPosition(), Vec2(-320, -480));
        EXPECT_EQ(scene->smokeLayer->getLocalZOrder(), 6);
        EXPECT_EQ(BattleScene::_map_plist, "Textures/Maps/Map_Type_" + std::to_string(type) + ".plist");
        EXPECT_EQ(BattleScene::_map_pvr_ccz, "Textures/Maps/Map_Type_" + std::to_string(type) + ".pvr.ccz");
    }
}

// Type 13 is the first one past the known maps. No art is built for it, yet smoke still works,
// which the smoke tests use to get a battle with nothing else in it.
TEST_F(BattleMaps, AnUnknownSceneTypeBuildsOnlyTheSmokeLayerAndItsStep) {
    BattleScene* scene = battleOn(13);
    ASSERT_NE(scene->smokeLayer, nullptr);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildren()[0], scene->smokeLayer);
    EXPECT_TRUE(scene->isScheduled(BattleScene::kSmokeStepKey));
    // The arguments are the picture index, the chance in percent, the shortest and longest life in
    // milliseconds, the lowest and highest birth height, and the drift in pixels. A chance of 100
    // makes the single puff after one frame certain.
    scene->setSceneSmoke(0, 100, 1000, 1000, 0, 1136, 0);
    frame();
    EXPECT_EQ(scene->smokeLayer->getChildrenCount(), 1u);
}

// Both animations are followed over three full rounds, so one that stopped after its first round
// would show the wrong names from there on.
TEST_F(BattleMaps, TheFlagAndTheWaterPlayTheirFramesForEver) {
    struct Case {
        int type;
        std::string parent, sprite, stem;
        // The number of the first picture and how many there are: the flag runs from 0 to 15, the
        // water from 1 to 8.
        int first, count;
        float delay;
    };
    const Case cases[] = {
        {2, "bg_base_0.png", "flag_0.png", "flag_", 0, 16, 0.033f},
        {5, "hl_bg.png", "hl_liushui_1.png", "hl_liushui_", 1, 8, 0.0666f},
    };
    BattleScene* scene = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE("scene type " + std::to_string(c.type));
        scene = scene ? nextBattleOn(scene, c.type) : battleOn(c.type);
        engine::Sprite* parent = childShowing(holder, c.parent);
        ASSERT_NE(parent, nullptr);
        const std::vector<engine::Sprite*> players = childrenShowing(parent, c.sprite);
        ASSERT_FALSE(players.empty());
        // Map 5 has two waterfalls, checked one after the other while both play. Each check lasts
        // 8 * 2 * 3 = 48 half steps, exactly three rounds, so the second waterfall is at the same
        // point of its round when its turn comes.
        for (engine::Sprite* player : players) {
            // Sampled mid-frame: the frame shown at time t is first + floor(t / delay) mod count.
            const float dt = c.delay / 2;
            std::string shown;
            std::string wanted;
            for (int n = 1; n <= c.count * 2 * 3; ++n) {
                frame(dt);
                // Two half steps make one picture, so every second step is compared.
                if (n % 2 == 1) continue;
                // The modulo brings the count back to the first picture after a round. For the
                // flag, n = 34 gives 17 % 16 = 1 and so flag_1.png; for the water, n = 16 gives 8
                // % 8 = 0 and so hl_liushui_1.png.
                const int k = (n / 2) % c.count;
                wanted += c.stem + std::to_string(c.first + k) + ".png ";
                // The names are gathered into one string, so a failure shows the whole sequence at
                // once rather than one message per frame.
                shown += player->getSpriteFrame()->getName() + " ";
            }
            EXPECT_EQ(shown, wanted);
        }
    }
}

// The animations are looked up in the cache by name, and each looper must hold the very object
// found there, not an equal copy.
TEST_F(BattleMaps, TheFactoryCachesItsSmokeAnimationsAndItsLoopersPlayThem) {
    battleOn(3);
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    const struct {
        const char* name;
        const char* firstFrame;
        size_t frames;
    } smokes[] = {{"factory_smoke_effect_0", "factory_smoke_0_0.png", 29}, {"factory_smoke_effect_1", "factory_smoke_1_0.png", 59}};
    engine::Sprite* mask = childShowing(holder, "factory_mask_up.png");
    ASSERT_NE(mask, nullptr);
    std::vector<AnimationLooper*> loopers = childrenOf<AnimationLooper>(mask);
    ASSERT_EQ(loopers.size(), 2u);
    // Looper i is expected to play animation i, which relies on the children being in the order in
    // which the map added them.
    for (size_t i = 0; i < 2; ++i) {
        engine::Animation* animation = cache->getAnimation(smokes[i].name);
        ASSERT_NE(animation, nullptr) << smokes[i].name;
        EXPECT_EQ(animation->getFrames().size(), smokes[i].frames);
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.033f);
        EXPECT_TRUE(animation->getRestoreOriginalFrame());
        EXPECT_EQ(animation->getFrames().front()->getSpriteFrame()->getName(), smokes[i].firstFrame);
        EXPECT_EQ(loopers[i]->getAnimation(), animation);
    }
    // Each shows itself within 8 s and plays.
    std::vector<bool> played(2, false);
    // 60 frames make a second, so this is 9 s, one more than the longest wait before a looper
    // shows itself.
    for (int n = 0; n < 60 * 9; ++n) {
        frame();
        // Being visible is not enough: a picture other than the first one shows that the animation
        // really advances.
        for (size_t i = 0; i < 2; ++i)
            if (loopers[i]->isVisible() && loopers[i]->getSpriteFrame()->getName() != smokes[i].firstFrame) played[i] = true;
    }
    EXPECT_TRUE(played[0]);
    EXPECT_TRUE(played[1]);
}

TEST_F(BattleMaps, OnlyTheFactoryHasBeltsAndItsSettersDriveThemInOrder) {
    BattleScene* scene = battleOn(0);
    // A map without belts still has three callable setters, so whoever sets belt speeds need not
    // ask which map is on.
    for (const auto& setter : scene->beltSpeed) EXPECT_TRUE(isEmptySetter(setter));
    scene->createRunningFoot(10, -20, 30);  // nothing to move

    std::vector<float> heard[3];
    // Recorders take the place of the setters. heard is captured by reference and k by value, so
    // each recorder writes to its own list. If the factory battle called or reused the old scene's
    // setters, the lists would not stay empty.
    for (size_t k = 0; k < 3; ++k) scene->beltSpeed[k] = [&heard, k](float v) { heard[k].push_back(v); };
    scene = nextBattleOn(scene, 3);
    for (const auto& h : heard) EXPECT_TRUE(h.empty());
    engine::Sprite* base = childShowing(holder, "bg_factory_base.png");
    ASSERT_NE(base, nullptr);
    std::vector<RunningBoard*> belts = childrenOf<RunningBoard>(base);
    ASSERT_EQ(belts.size(), 3u);
    // The setters count from the lowest belt upwards, so the belts are put in that order before
    // they are compared by index.
    std::sort(belts.begin(), belts.end(),
              [](const RunningBoard* a, const RunningBoard* b) { return a->getPositionY() < b->getPositionY(); });
    for (const RunningBoard* belt : belts) {
        EXPECT_TRUE(belt->swinging) << "a new belt swings";
        // The height is divided in whole numbers: 204 / 100 gives 2, and two more make 4 tiles. A
        // belt 224 high gets 4 as well.
        EXPECT_EQ(belt->tiles.size(), static_cast<size_t>(belt->height / 100) + 2) << "tiles 100 high";
    }

    // Setting a speed also ends the swinging. Three different values show which setter reaches
    // which belt.
    scene->createRunningFoot(10, -20, 30);
    EXPECT_EQ(belts[0]->speed, 10);
    EXPECT_EQ(belts[1]->speed, -20);
    EXPECT_EQ(belts[2]->speed, 30);
    for (const RunningBoard* belt : belts) EXPECT_FALSE(belt->swinging);
    // 12 s without another call. A belt that still swung would have left its speed of 30 for one
    // of its own.
    frames(60 * 12);
    EXPECT_EQ(belts[2]->speed, 30) << "kept until set again";
    // A single setter can be called without the others.
    scene->beltSpeed[1](0);
    EXPECT_EQ(belts[1]->speed, 0);
}

// Two unrelated random movers share this test: the figures of map 2 and, after a change of battle,
// the clouds of map 6. Random places are checked against their ranges, fixed times exactly.
TEST_F(BattleMaps, FiveFiguresWanderTheCampAndMap6SendsCloudsEvery10Seconds) {
    BattleScene* scene = battleOn(2);
    engine::Sprite* camp = childShowing(holder, "bg_base_0.png");
    ASSERT_NE(camp, nullptr);
    std::vector<RunningNpc*> figures = childrenOf<RunningNpc>(camp);
    ASSERT_EQ(figures.size(), 5u);
    for (const RunningNpc* f : figures) {
        // Home is the lower left corner of the figures' area and the range is its size, so the
        // limits below are 85 + 640 = 725 and 570 + 52 = 622.
        EXPECT_EQ(f->homeX, 85);
        EXPECT_EQ(f->homeY, 570);
        EXPECT_EQ(f->rangeX, 640);
        EXPECT_EQ(f->rangeY, 52);
        EXPECT_GE(f->getPositionX(), 85);
        EXPECT_LE(f->getPositionX(), 725);
        EXPECT_GE(f->getPositionY(), 570);
        EXPECT_LE(f->getPositionY(), 622);
        EXPECT_GT(f->walkDuration, 0) << "on its first walk";
    }

    nextBattleOn(scene, 6);
    // Reads the holder afresh on each call, since clouds come and go between frames.
    auto clouds = [this] { return childrenShowing(holder, "conglin_a_yun.png"); };
    std::vector<engine::Sprite*> first = clouds();
    ASSERT_GE(first.size(), 1u);
    ASSERT_LE(first.size(), 3u);
    std::set<engine::Sprite*> seen(first.begin(), first.end());
    std::vector<Vec2> starts;
    for (engine::Sprite* c : first) {
        EXPECT_EQ(c->getLocalZOrder(), 1);
        EXPECT_GE(c->getPositionX(), 0);
        EXPECT_LE(c->getPositionX(), 100);
        const float scale = c->getScaleX();
        EXPECT_TRUE(scale == 0.7f || scale == 0.8f || scale == 0.9f || scale == 1.f) << scale;
        starts.push_back(c->getPosition());
    }
    EXPECT_EQ(starts[0].y, 500) << "the first cloud of a turn at y 500";
    // Each further cloud lies 100 to 200 below the one before it. The third, i = 2, is therefore
    // found between 500 - 400 = 100 and 500 - 200 = 300.
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_LE(starts[i].y, 500 - 100.f * static_cast<float>(i));
        EXPECT_GE(starts[i].y, 500 - 200.f * static_cast<float>(i));
    }
    // One second of travel: 500 px in 5 s is 100 px, and in 10 s it is 50 px. The half pixel
    // allows for rounding in the steps.
    frames(60);
    for (size_t i = 0; i < first.size(); ++i) {
        const float moved = first[i]->getPositionX() - starts[i].x;
        EXPECT_TRUE(std::fabs(moved - 100) < 0.5f || std::fabs(moved - 50) < 0.5f) << "500 px in 5 s or 10 s: " << moved;
    }
    // A turn's first cloud starts at y 500; a new one is a cloud not there
    // last frame, or one further left than last frame (a freed cloud's place
    // may be reused).
    std::map<engine::Sprite*, float> lastX;
    for (engine::Sprite* c : clouds()) lastX[c] = c->getPositionX();
    std::vector<int> turnFrames;
    for (int n = 1; n <= 60 * 25; ++n) {
        frame();
        std::map<engine::Sprite*, float> nowX;
        for (engine::Sprite* c : clouds()) {
            nowX[c] = c->getPositionX();
            const auto was = lastX.find(c);
            const bool fresh = was == lastX.end() || c->getPositionX() < was->second;
            // The height of 500 picks out the first cloud of a turn, so a turn counts once however
            // many clouds it sends.
            if (fresh && c->getPositionY() == 500) turnFrames.push_back(n);
        }
        // This frame's places become the ones the next frame is compared with.
        lastX.swap(nowX);
    }
    // Frame numbers in this loop start 60 frames after the map was built, so 10 s is 600 - 60 =
    // 540 and 20 s is 1200 - 60 = 1140.
    EXPECT_EQ(turnFrames, (std::vector<int>{540, 1140})) << "a new turn at 10 s and 20 s";
    // By now 36 s have passed. The longest trip takes 10 s, so the clouds of the turns up to 20 s
    // are gone and those of the turn at 30 s, at most three, may remain.
    frames(60 * 10);
    EXPECT_LE(clouds().size(), 3u) << "clouds leave after their trip";
}

TEST_F(BattleMaps, TheAtlasIsSwappedOnlyForANewMapAndReaddedAfterTheCachesWereEmptied) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    BattleScene* scene = battleOn(0);
    // The frame's address is kept, not just its name: finding the same object later shows that the
    // atlas was not loaded a second time.
    engine::SpriteFrame* tree = frames->findSpriteFrame("huangjiao_a_tree_l.png");
    ASSERT_NE(tree, nullptr);
    engine::Texture2D* texture = tree->getTexture();
    ASSERT_EQ(textures->getTextureForKey("Textures/Maps/Map_Type_0.png"), texture);

    scene = nextBattleOn(scene, 0);
    EXPECT_EQ(frames->findSpriteFrame("huangjiao_a_tree_l.png"), tree) << "the same map keeps its atlas";
    EXPECT_EQ(textures->getTextureForKey("Textures/Maps/Map_Type_0.png"), texture);

    // A different map has to release both the frames and the texture of the old one. Both are
    // asked for, because they live in separate caches.
    scene = nextBattleOn(scene, 1);
    EXPECT_EQ(frames->findSpriteFrame("huangjiao_a_tree_l.png"), nullptr) << "the old map's frames go";
    EXPECT_EQ(frames->findSpriteFrame("huangjiao_a_bg.jpg"), nullptr);
    EXPECT_EQ(textures->getTextureForKey("Textures/Maps/Map_Type_0.png"), nullptr) << "and its texture";
    EXPECT_NE(frames->findSpriteFrame("bg_city_lupai.png"), nullptr);

    // A menu visit drops every frame and texture; the next battle on the same map has them again.
    scene->removeFromParent();
    // The caches are emptied behind the battle's back while _map_plist still names map 1. The name
    // alone would say that the atlas is loaded, so the next preload has to notice that the frames
    // are gone.
    frames->removeSpriteFrames();
    textures->removeAllTextures();
    // battleOn() is called directly, since the previous scene has already been taken off the
    // stage.
    scene = battleOn(1);
    engine::SpriteFrame* sign = frames->findSpriteFrame("bg_city_lupai.png");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(childShowing(holder, "bg_city_lupai.png")->getSpriteFrame()->isPlaceholder());
    EXPECT_NE(textures->getTextureForKey("Textures/Maps/Map_Type_1.png"), nullptr);
}

// --- smoke ---------------------------------------------------------------------------------

class MapSmoke : public BattleMaps {
protected:
    void SetUp() override {
        BattleMaps::SetUp();
        // A return from the base SetUp() does not end this one, so the state is checked again
        // before a scene is built.
        if (IsSkipped() || HasFatalFailure()) return;
        // Type 13 builds nothing but the smoke layer, which leaves no map pieces or clouds to draw
        // random numbers in between.
        scene = battleOn(13);
        ASSERT_NE(scene->smokeLayer, nullptr);
    }
    // The puffs born in the next frame (their first update is in the frame after).
    std::vector<WorldBattleSmoke*> bornNext() {
        frame();
        std::vector<WorldBattleSmoke*> born;
        for (engine::Node* child : scene->smokeLayer->getChildren()) {
            auto* puff = dynamic_cast<WorldBattleSmoke*>(child);
            // A puff that has not been updated has an elapsed time of 0, which marks it as born in
            // this frame. A child of another type is added as a null entry, so that the callers'
            // checks fail on it instead of passing over it.
            if (!puff || puff->elapsed == 0) born.push_back(puff);
        }
        return born;
    }
    BattleScene* scene = nullptr;
};

// Ten seconds without a puff show that smoke needs a call to setSceneSmoke(). The height limits
// are already set to the full screen, 0 to 1136.
TEST_F(MapSmoke, NoSmokeAfterThePreload) {
    EXPECT_EQ(scene->smokeChance, 0);
    EXPECT_EQ(scene->smokeYMin, 0);
    EXPECT_EQ(scene->smokeYMax, 1136);
    frames(600);
    EXPECT_EQ(scene->smokeLayer->getChildrenCount(), 0u);
}

TEST_F(MapSmoke, TheChanceIsPercentPerFrame) {
    const struct {
        // A chance below 0 acts as 0 and one above 100 as 100. At 50 percent 300 puffs are
        // expected with a standard deviation of about 12, so 250 to 350 leaves about four
        // deviations on each side.
        int chance;
        int low, high;  // puffs in 600 frames
    } cases[] = {{100, 600, 600}, {0, 0, 0}, {50, 250, 350}, {-5, 0, 0}, {250, 600, 600}};
    for (const auto& c : cases) {
        SCOPED_TRACE("chance " + std::to_string(c.chance));
        // Clears the puffs of the case before, whose life of 20 s is longer than the 10 s of its
        // 600 frames.
        scene->smokeLayer->removeAllChildren();
        scene->setSceneSmoke(0, c.chance, 20000, 20000, 0, 1136, 0);
        int born = 0;
        for (int n = 0; n < 600; ++n) {
            const size_t k = bornNext().size();
            // However high the chance is, one frame gives birth to at most one puff.
            ASSERT_LE(k, 1u);
            born += static_cast<int>(k);
        }
        EXPECT_GE(born, c.low);
        EXPECT_LE(born, c.high);
    }
}

TEST_F(MapSmoke, PuffsAreBornInTheirRangesAndDriftTheirDistanceOverTheirLife) {
    const struct {
        int frameIndex, lifeMin, lifeMax, yMin, yMax, drift;
        // The drift decides where a puff may start: a drift to the left starts in 320 to 960,
        // while a drift to the right or none at all starts in -320 to 320.
        int xMin, xMax;
    } cases[] = {
        {0, 1000, 3000, 100, 900, -200, 320, 960},
        {1, 3000, 1000, 900, 100, 200, -320, 320},  // ranges in reversed order
        {2, 500, 500, 0, 1136, 0, -320, 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("drift " + std::to_string(c.drift));
        scene->setSceneSmoke(c.frameIndex, 100, c.lifeMin, c.lifeMax, c.yMin, c.yMax, c.drift);
        const std::string picture = "map_effect_smoke_" + std::to_string(c.frameIndex) + ".png";
        int flippedX = 0, flippedY = 0;
        float lowX = 1e9f, highX = -1e9f;
        for (int n = 0; n < 300; ++n) {
            std::vector<WorldBattleSmoke*> born = bornNext();
            ASSERT_EQ(born.size(), 1u);
            WorldBattleSmoke* p = born[0];
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->getSpriteFrame()->getName(), picture);
            const float x0 = p->getPositionX();
            const float y = p->getPositionY();
            // The small margin allows for float rounding at the ends of the range.
            EXPECT_GE(x0, c.xMin - 0.01f);
            EXPECT_LE(x0, c.xMax + 0.01f);
            lowX = std::min(lowX, x0);
            highX = std::max(highX, x0);
            EXPECT_GE(y, std::min(c.yMin, c.yMax));
            EXPECT_LE(y, std::max(c.yMin, c.yMax));
            // A puff at height 100 gets 1037 and one at 900 gets 237, so the lower one is drawn
            // over the higher one.
            EXPECT_EQ(p->getLocalZOrder(), 1137 - static_cast<int>(y)) << "lower puffs in front";
            // The settings are in milliseconds and the life in seconds: 1000 to 3000 becomes 1 to
            // 3. min and max are needed because the second case gives its limits the wrong way
            // round.
            EXPECT_GE(p->life, std::min(c.lifeMin, c.lifeMax) / 1000.f);
            EXPECT_LE(p->life, std::max(c.lifeMin, c.lifeMax) / 1000.f);
            // The speed follows from the life drawn: a drift of -200 over 2 s gives -100 px a
            // second, over 1 s -200.
            EXPECT_NEAR(p->speed * p->life, c.drift, 0.01) << "the drift over the whole life";
            flippedX += p->isFlippedX() ? 1 : 0;
            flippedY += p->isFlippedY() ? 1 : 0;
        }
        // The range is 640 wide, so 40 px is a sixteenth of it. That none of 300 even draws falls
        // there is next to impossible, so a failure points to a narrower range.
        EXPECT_LT(lowX, c.xMin + 40) << "the whole x range is used";
        EXPECT_GT(highX, c.xMax - 40);
        // Each flip is an even chance, about 150 of 300, and the limits leave 50 on either side.
        EXPECT_GT(flippedX, 100);
        EXPECT_LT(flippedX, 200);
        EXPECT_GT(flippedY, 100);
        EXPECT_LT(flippedY, 200);
        scene->setScemeSmoke(0, 0, 0, 0, 0);
        // 200 frames are 3.3 s, longer than the longest life of 3 s, so the puffs of this case are
        // gone before the next one starts.
        frames(200);
    }
}

TEST_F(MapSmoke, APuffOfTheSmokeWaveTravelsItsDriftAndGoesAtTheEndOfItsLife) {
    // Equal limits take the chance out of life and height: 2 s at height 500, moving 100 px to the
    // left each second.
    scene->setSceneSmoke(0, 100, 2000, 2000, 500, 500, -200);
    std::vector<WorldBattleSmoke*> born = bornNext();
    ASSERT_EQ(born.size(), 1u);
    // The reference keeps the puff alive after the layer has let it go, so its parent can still be
    // read at the end.
    engine::RefPtr<WorldBattleSmoke> p = born[0];
    scene->setScemeSmoke(0, 0, 0, 0, 0);
    const float start = p->getPositionX();
    // 119 frames are just short of the 2 s life. The puff is still on the layer and has moved
    // about 198 px, which the margin of 2 covers.
    frames(119);
    EXPECT_EQ(p->getParent(), scene->smokeLayer);
    EXPECT_NEAR(p->getPositionX() - start, -200, 2);
    // Three more frames bring it to 122, past the 120 of its life.
    frames(3);
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(MapSmoke, NoPuffFromANonPositiveLifeOrAFrameIndexOutsideTheThree) {
    // Valid picture indexes are 0 to 2, so 3 and -1 lie just outside. The life cases cover zero
    // and a range that is wholly negative.
    const struct {
        int frameIndex, lifeMin, lifeMax;
    } cases[] = {{0, 0, 0}, {0, -500, -1}, {3, 1000, 1000}, {-1, 1000, 1000}, {1000000, 1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("frame " + std::to_string(c.frameIndex) + ", life " + std::to_string(c.lifeMin) + " to " +
                     std::to_string(c.lifeMax));
        scene->setSceneSmoke(c.frameIndex, 100, c.lifeMin, c.lifeMax, 0, 1136, -100);
        // With a chance of 100, a single accepted setting would show a puff in the very first of
        // these frames.
        frames(60);
        EXPECT_EQ(scene->smokeLayer->getChildrenCount(), 0u);
    }
}

TEST_F(MapSmoke, AFarAwayBirthHeightDoesNotOverflowTheDrawOrder) {
    // 1137 minus INT_MIN is larger than an int can hold, so the order has to stop at INT_MAX
    // instead of wrapping round to a negative one, which would put the puff behind everything.
    scene->setSceneSmoke(0, 100, 1000, 1000, INT_MIN, INT_MIN, 0);
    std::vector<WorldBattleSmoke*> born = bornNext();
    ASSERT_EQ(born.size(), 1u);
    EXPECT_EQ(born[0]->getLocalZOrder(), INT_MAX);
}

// --- whole battles --------------------------------------------------------------------------

class MapBattles : public battle_test::BattleSceneFixture {
protected:
    // The factory's belts, lowest first.
    static std::vector<RunningBoard*> belts() {
        // Without a world holder the list is empty, so a caller between two battles gets no belts
        // rather than a bad pointer.
        std::vector<RunningBoard*> out;
        if (!BattleScene::_worldHolder) return out;
        // The belts hang below the factory's base piece, two levels under the holder, hence the
        // two loops.
        for (engine::Node* piece : BattleScene::_worldHolder->getChildren())
            for (engine::Node* child : piece->getChildren())
                if (auto* belt = dynamic_cast<RunningBoard*>(child)) out.push_back(belt);
        // Lowest first, the order in which BoardSpeed0 to BoardSpeed2 are given out.
        std::sort(out.begin(), out.end(),
                  [](const RunningBoard* a, const RunningBoard* b) { return a->getPositionY() < b->getPositionY(); });
        return out;
    }
    static std::vector<float> speeds() {
        std::vector<float> out;
        for (const RunningBoard* belt : belts()) out.push_back(belt->speed);
        return out;
    }
};

TEST_F(MapBattles, FactoryBeltsStandFromTheActivationAndFollowTheirWaveUntilTheVictoryOrDefeat) {
    // The wave starts at 0.5 s, which leaves time to see the belts at rest between the activation
    // and their first speed. Three different speeds show which value goes to which belt.
    const std::string beltWave = R"({"Type": "factoryboard", "Begin": 500, "BoardSpeed0": 30, "BoardSpeed1": -30,
        "BoardSpeed2": 45, "WaveType": 0, "WaveInfo": "0;0;0;0"})";
    // A walker 100 s after the start keeps the battle going.
    const std::string later = R"({"Type": "normal", "Begin": 0, "Hp": 100, "Damage": 5, "Speed": 40,
        "WaveType": 0, "WaveInfo": "1;100000;100;500"})";
    const struct {
        const char* name;
        std::string waves;
        bool lose;  // else it is won: no enemy ever comes
    } cases[] = {{"lose", beltWave + ", " + later, true}, {"win", beltWave, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeLevel(c.name, R"({"Scene": 3, "Waves": [)" + c.waves + "]}");
        ASSERT_NE(start(c.name), nullptr);
        ASSERT_EQ(belts().size(), 3u);
        EXPECT_EQ(speeds(), (std::vector<float>{-16, -16, -16})) << "new belts move down until the battle starts";
        // The activation sets the speeds to 0, and that also ends the swinging the belts were
        // built with.
        untilActive();
        EXPECT_EQ(speeds(), (std::vector<float>{0, 0, 0}));
        while (LogicTimer::getCurrentS() <= 0.5f) run(1);
        // A wave starts strictly after its begin time, so the clock has to be past 0.5 s and the
        // loop must then have had its frame.
        run(1);
        EXPECT_EQ(speeds(), (std::vector<float>{30, -30, 45}));
        if (c.lose) {
            // These battles run 32 frames a second, so this is 12 s, as long as the wait in the
            // belt test above.
            run(32 * 12);
            EXPECT_EQ(speeds(), (std::vector<float>{30, -30, 45})) << "no swinging once set";
            battle->gameOver();
        } else {
            // The victory needs the wave to finish, a field check a second later and another 4 s,
            // which fits into these 8 s.
            runUntil([this] { return !battle->running; }, 32 * 8);
            ASSERT_FALSE(battle->running) << "won";
        }
        // The belts stop at either end of a battle, so both cases share this check.
        EXPECT_EQ(speeds(), (std::vector<float>{0, 0, 0}));
    }
}

TEST_F(MapBattles, ABattleAfterAMenuVisitOnTheSameMapHasItsMapArt) {
    writeLevel("city", R"({"Scene": 1, "Waves": []})");
    ASSERT_NE(start("city"), nullptr);
    untilActive();
    engine::Sprite* sign = childShowing(BattleScene::_worldHolder, "bg_city_lupai.png");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->getSpriteFrame()->isPlaceholder());
    battle->quitGame();
    // Quitting has to clear the field and close the curtain first, so the menu is waited for, up
    // to 400 frames.
    runUntil([] { return MenuScene::getInstance() != nullptr; }, 400);
    ASSERT_NE(MenuScene::getInstance(), nullptr);
    run(2);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->findSpriteFrame("bg_city_lupai.png"), nullptr)
        << "the menu dropped every frame";
    // The map's name outlives the visit although its frames do not. That is the state in which the
    // next battle on this map must load its atlas again.
    EXPECT_EQ(BattleScene::_map_plist, "Textures/Maps/Map_Type_1.plist");

    ASSERT_NE(start("city"), nullptr);
    sign = childShowing(BattleScene::_worldHolder, "bg_city_lupai.png");
    ASSERT_NE(sign, nullptr);
    EXPECT_FALSE(sign->getSpriteFrame()->isPlaceholder()) << "the same map's frames are added again";
}

}  // namespace
