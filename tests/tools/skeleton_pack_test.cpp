// Placeholder skeletons from *.skeletons.txt manifests: bad lines stop the
// pack with their line, generated skeletons move as their kinds say, and
// the built package holds every boss skeleton with the animations the
// bosses play.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/TempDir.h"
#include "tools/SkeletonPack.h"

namespace fs = std::filesystem;

namespace {

using holdline_test::readFile;
using holdline_test::writeFile;

// Runs the skeleton packer on small manifests and on the real build, then reads its output back
// the way an engine client would. A test writes a manifest into the temporary folder, packs it,
// loads the result through the engine's file lookup and samples poses at chosen times. Loading
// goes through process-wide singletons, so they are cleared after a test, while the loaded
// skeletons stay referenced by the fixture until it is destroyed. Checks on the built tool and
// package need HOLDLINE_BUILD_DIR and are left out without it.
class SkeletonPackTest : public ::testing::Test {
protected:
    // Runs before the fixture's own members go, so the skeletons in held outlive both caches and
    // the director's reset.
    void TearDown() override {
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Director::getInstance()->reset();
    }
    // Loads NAME from a package folder at a scale; the test holds it.
    engine::SkeletonData* load(const fs::path& package, const std::string& name, float scale = 1.f) {
        // Replaces the whole search list, so names resolve in this package alone, even when an
        // earlier load in the same test used another one.
        engine::FileUtils::getInstance()->setSearchPaths({package.string()});
        engine::SkeletonAtlas* atlas = engine::SkeletonAtlas::createWithFile("Textures/Spines/" + name + ".atlas");
        // An atlas that can't be made ends the load with null, which callers assert on before they
        // use the result.
        if (!atlas) return nullptr;
        engine::SkeletonAttachmentLoader* loader = engine::SkeletonAttachmentLoader::create(atlas);
        engine::SkeletonData* data =
            engine::SkeletonData::createWithJsonFile("Textures/Spines/" + name + ".json", loader, scale);
        loader->dispose();
        atlas->dispose();
        if (data) {
            // The reference in held is taken before dispose() gives up the one from creation. In
            // the other order the returned raw pointer could be left dangling.
            held.emplace_back(data);
            data->dispose();
        }
        return data;
    }
    // The body bone's offset from its setup place at a time of an animation.
    static engine::Vec2 bodyAt(engine::SkeletonData* data, const std::string& animation, float time,
                               const std::string& bone = "body") {
        // A fresh pose per call keeps samples independent of each other. The offset is taken from
        // the bone's own x and y, without updateWorld(), so a parent's movement doesn't show in
        // it. The animation and the bone must exist: neither lookup is checked here, and a bone
        // index of -1 would run off the arrays.
        engine::SkeletonPose pose;
        pose.setToSetup(*data);
        data->findAnimation(animation)->apply(*data, pose, time);
        const int b = data->findBone(bone);
        return engine::Vec2(pose.bones[size_t(b)].x - data->getBones()[size_t(b)].x,
                            pose.bones[size_t(b)].y - data->getBones()[size_t(b)].y);
    }

    // Manifests go under assets and packed files under out, both inside this one folder.
    holdline_test::TempDir dir{"skeleton-pack"};
    std::vector<engine::RefPtr<engine::SkeletonData>> held;
};

TEST_F(SkeletonPackTest, ABadManifestLineStopsThePackNamingItsLine) {
    // The second string needs to appear somewhere in the error, so a case can pin the line number
    // alone or the wording too. Lines count from 1 and include comments and blanks: in "# c",
    // folder, blank, "A 10x10", the faulty line is 4.
    struct Case {
        const char* manifest;
        const char* said;
    } cases[] = {
        {"Textures/Spines extra\n", "bosses.skeletons.txt:1:"},
        {"../Spines\n", "bosses.skeletons.txt:1:"},
        {"Textures/Spines\nA 10x10 a:1.0\nB 10 a:1.0\n", "bosses.skeletons.txt:3: size"},
        {"Textures/Spines\nA 4x4 a:1.0\n", ":2: size"},
        {"Textures/Spines\nA 10x2000 a:1.0\n", ":2: size"},
        {"# c\nTextures/Spines\n\nA 10x10\n", ":4: want"},
        {"Textures/Spines\nA 10x10 a:0.4\n", ":2: \"a:0.4\" must last"},
        {"Textures/Spines\nA 10x10 a:1.6\n", ":2: \"a:1.6\" must last"},
        {"Textures/Spines\nA 10x10 a:soon\n", ":2:"},
        {"Textures/Spines\nA 10x10 a\n", ":2: want ANIMATION:SECONDS"},
        {"Textures/Spines\nA 10x10 a:1.0:spin\n", ":2: unknown kind \"spin\""},
        {"Textures/Spines\nA 10x10 a:1.0 a:0.5\n", ":2: animation \"a\" is listed twice"},
        {"Textures/Spines\nA 10x10 a:1.0\nA 12x12 b:1.0\n", ":3: \"A\" is listed twice"},
        {"Textures/Spines\n../A 10x10 a:1.0\n", ":2: \"../A\" is no plain file name"},
        {"Textures/Spines\nA 10x10 a-b:1.0\n", ":2: \"a-b\" is no plain animation name"},
        {"Textures/Spines\n", "no skeletons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.manifest);
        // A new folder per case, so no output of an earlier case can satisfy or spoil the checks
        // below.
        holdline_test::TempDir here("skeleton-pack-bad");
        writeFile(here / "assets/skeletons/bosses.skeletons.txt", c.manifest);
        std::string error;
        EXPECT_FALSE(packer::packSkeletonManifests((here / "assets").string(), (here / "out").string(), &error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(here / "out/Textures/Spines/A.json"));
    }

    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    // A plain return, not a skip, because the cases above have already been checked without the
    // built tool.
    if (!build) return;
    writeFile(dir / "assets/skeletons/bosses.skeletons.txt", "Textures/Spines\nA 10x10 a:1.0\nB 10x10 b:2\n");
    const std::string command = (fs::path(build) / "holdline_pack").string() + " --assets " +
                                (dir / "assets").string() + " --out " + (dir / "out").string() + " 2> " +
                                (dir / "stderr.txt").string();
    // The command-line tool has to fail with a nonzero status, which is what stops a build that
    // calls it, and its stderr is kept in a file to be searched for the line.
    EXPECT_NE(std::system(command.c_str()), 0);
    const std::string said = readFile(dir / "stderr.txt");
    EXPECT_NE(said.find("bosses.skeletons.txt:3:"), std::string::npos) << said;
}

TEST_F(SkeletonPackTest, GeneratedSkeletonsMoveAsTheirKindsSay) {
    // The first line names the output folder. Each later line is a name, WIDTHxHEIGHT and its
    // animations as NAME:SECONDS with an optional kind; one, two and three give no kind.
    writeFile(dir / "assets/skeletons/test.skeletons.txt",
              "Textures/Spines\nfig 60x100 one:1.0 two:0.5 three:1.5 cover:0.8:track1 up:0.6:rise down:0.6:sink\n"
              "plain 20x30 only:1.0\n");
    std::string error;
    ASSERT_TRUE(packer::packSkeletonManifests((dir / "assets").string(), (dir / "out").string(), &error)) << error;
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    engine::SkeletonData* fig = load(dir / "out", "fig");
    ASSERT_NE(fig, nullptr);
    // A non-null result isn't proof of a real skeleton, so the placeholder flag is checked as
    // well.
    ASSERT_FALSE(fig->isPlaceholder());

    // The body box is the figure's size, standing on the origin.
    engine::SkeletonPose pose;
    pose.setToSetup(*fig);
    // World positions are worked out from the pose, so this has to follow setToSetup() and come
    // before pose.world is read.
    pose.updateWorld(*fig);
    const engine::SkeletonRegionAttachment& body = fig->getAttachments()[size_t(fig->findAttachment(fig->findSlot("body"), "body"))];
    const engine::SkeletonPose::World& w = pose.world[size_t(fig->findBone("body"))];
    // Corners are x, y pairs relative to the bone: 0 and 1 are the lower left, 6 and 7 the upper
    // right. For 60x100 that gives x from -30 to 30 and y from 0 to 100. Adding the bone's
    // position alone is enough only while the setup pose neither turns nor scales it.
    EXPECT_NEAR(w.x + body.corners[0], -30.f, 1e-4);
    EXPECT_NEAR(w.y + body.corners[1], 0.f, 1e-4);
    EXPECT_NEAR(w.x + body.corners[6], 30.f, 1e-4);
    EXPECT_NEAR(w.y + body.corners[7], 100.f, 1e-4);

    // Each move goes its own way by half time and comes back at the end.
    const char* moves[] = {"one", "two", "three"};
    std::vector<engine::Vec2> peaks;
    for (const char* name : moves) {
        SCOPED_TRACE(name);
        const float seconds = fig->findAnimation(name)->duration;
        // Half of each animation's own length, so 0.5, 0.25 and 0.75 s for the three.
        const engine::Vec2 peak = bodyAt(fig, name, seconds / 2.f);
        EXPECT_GE(std::hypot(peak.x, peak.y), 4.f);
        EXPECT_NEAR(bodyAt(fig, name, seconds).x, 0.f, 1e-4);
        // Compares with the peaks gathered so far, so every pair is checked once: none for one,
        // one for two, two for three. Peaks at least 4 units apart keep the moves distinguishable.
        for (const engine::Vec2& other : peaks) EXPECT_GE(std::hypot(peak.x - other.x, peak.y - other.y), 4.f);
        peaks.push_back(peak);
    }
    EXPECT_FLOAT_EQ(fig->findAnimation("two")->duration, 0.5f);
    EXPECT_FLOAT_EQ(fig->findAnimation("three")->duration, 1.5f);

    // The track-1 animation moves the overlay only, so track 0 still shows.
    const engine::SkeletonAnimation* cover = fig->findAnimation("cover");
    EXPECT_FALSE(cover->keysBone(fig->findBone("body")));
    // 0.4 s is the middle of the 0.8 s animation, where the overlay should be well away from its
    // setup place.
    EXPECT_GE(std::hypot(bodyAt(fig, "cover", 0.4f, "overlay").x, bodyAt(fig, "cover", 0.4f, "overlay").y), 4.f);
    for (const char* name : moves) EXPECT_FALSE(fig->findAnimation(name)->keysBone(fig->findBone("overlay")));

    // Rise comes up from one figure height below the ground; sink goes there.
    EXPECT_FLOAT_EQ(bodyAt(fig, "up", 0.f).y, -100.f);
    EXPECT_FLOAT_EQ(bodyAt(fig, "up", 0.6f).y, 0.f);
    EXPECT_FLOAT_EQ(bodyAt(fig, "down", 0.f).y, 0.f);
    EXPECT_FLOAT_EQ(bodyAt(fig, "down", 0.6f).y, -100.f);

    engine::SkeletonData* plain = load(dir / "out", "plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->findBone("overlay"), -1) << "no track-1 animations, no overlay";
}

TEST_F(SkeletonPackTest, TheBuiltPackageHoldsEveryBossSkeletonWithItsAnimations) {
    const char* build = std::getenv("HOLDLINE_BUILD_DIR");
    // Unlike the manifest test, nothing here can run without a built package, so the whole test is
    // skipped.
    if (!build) GTEST_SKIP() << "HOLDLINE_BUILD_DIR is set by ctest";
    const fs::path package = fs::path(build) / "assets";
    // The scale is handed to the loader. Animations listed under track1 must move the overlay and
    // leave the body alone; the others must key the body.
    struct Boss {
        const char* file;
        float scale;
        std::vector<const char*> animations;
        std::vector<const char*> track1;
    } bosses[] = {
        {"BOSS_1", 1.f, {"yidong", "xiadan", "siwang"}, {}},
        {"dan", 0.6f, {"daiji", "posui"}, {}},
        {"dan2", 0.6f, {"daiji", "posui"}, {}},
        {"boss_2", 1.f, {"chuchang1", "chuchang2", "chuchang3", "daiji", "gongji_l_1", "gongji_l_2", "gongji_r_1",
                         "gongji_r_2", "gongji_1", "gongji_2", "huixue1", "huixue2", "huixue3", "siwang"}, {}},
        {"BOSS_3", 1.f, {"yidong", "daiji", "siwang"}, {}},
        {"BOSS_3.1", 0.6f, {"daiji", "gongji", "siwang"}, {}},
        {"boss_4", 1.f, {"chuchang", "daiji", "gongji1", "gongji2", "siwang"}, {}},
        {"BOSS_5", 0.6f, {"yidong", "daiji", "gongji", "siwang"}, {}},
        {"BOSS_5.1", 0.6f, {"yidong", "siwang"}, {}},
        {"boss_6", 1.f, {"daiji", "gongji", "siwang"}, {"fangyu1", "fangyu2", "fangyu3"}},
        {"BOSS_7_1", 1.f, {"yidong", "gongji", "siwang"}, {}},
        {"boss_7_2", 1.f, {"yidong", "gongji", "siwang"}, {}},
        {"BOSS_7_3", 1.f, {"yidong", "gongji", "siwang"}, {}},
        {"boss_7_4", 1.f, {"yidong", "gongji", "siwang"}, {}},
        {"boss_9", 1.f, {"yidong", "gongji1", "gongji2_1", "gongji2_2", "gongji2_3", "duandao", "siwang"}, {}},
        {"boss_13", 1.f, {"yidong", "gongji1", "gongji2_1", "gongji2_2", "gongji2_3", "duandao", "siwang"}, {}},
        {"BOSS_12", 1.f, {"down", "chuchang1", "chuchang2", "up", "daiji", "gongji", "yun", "yun2", "siwang"}, {}},
        {"boss_16", 1.f, {"daiji", "siwang"}, {"gongji"}},
        {"BOSS_20", 1.f, {"yidong", "yidong2", "siwang"}, {}},
        {"BOSS_17", 1.f, {"yidong", "jieshugongji", "siwang"}, {}},
        {"boss_18", 1.f, {"yidong", "jieshugongji", "zhunbeigongji", "gongji2", "siwang"}, {"gongji1"}},
    };
    engine::SpriteFrameCache::getInstance()->setStrict(true);
    for (const Boss& boss : bosses) {
        SCOPED_TRACE(boss.file);
        engine::SkeletonData* data = load(package, boss.file, boss.scale);
        ASSERT_NE(data, nullptr);
        ASSERT_FALSE(data->isPlaceholder());
        // Together with the lookups by name below, the equal count rules out extra animations. For
        // boss_6 it is 3 + 3 = 6.
        EXPECT_EQ(data->getAnimations().size(), boss.animations.size() + boss.track1.size());
        // A skeleton without track-1 animations may have no overlay, giving -1; the index is used
        // just in the track1 loop, which is then empty.
        const int body = data->findBone("body"), overlay = data->findBone("overlay");
        for (const char* name : boss.animations) {
            const engine::SkeletonAnimation* a = data->findAnimation(name);
            ASSERT_NE(a, nullptr) << name;
            // The same 0.5 to 1.5 s range that the manifest reader enforces.
            EXPECT_GE(a->duration, 0.5f) << name;
            EXPECT_LE(a->duration, 1.5f) << name;
            EXPECT_TRUE(a->keysBone(body)) << name;
        }
        for (const char* name : boss.track1) {
            const engine::SkeletonAnimation* a = data->findAnimation(name);
            ASSERT_NE(a, nullptr) << name;
            EXPECT_TRUE(a->keysBone(overlay)) << name;
            EXPECT_FALSE(a->keysBone(body)) << name << " leaves the body to track 0";
        }
    }
    // Boss 12 rises from below its ground line and sinks back under it.
    engine::SkeletonData* boss12 = load(package, "BOSS_12");
    ASSERT_NE(boss12, nullptr);
    EXPECT_FLOAT_EQ(bodyAt(boss12, "up", 0.f).y, -100.f);
    EXPECT_FLOAT_EQ(bodyAt(boss12, "up", boss12->findAnimation("up")->duration).y, 0.f);
    EXPECT_FLOAT_EQ(bodyAt(boss12, "down", boss12->findAnimation("down")->duration).y, -100.f);
    // Boss 9's throw lasts 1.1 s, which its time scale of 3.666667 plays in 0.3 s.
    EXPECT_FLOAT_EQ(load(package, "boss_9")->findAnimation("gongji1")->duration, 1.1f);
}

}  // namespace
