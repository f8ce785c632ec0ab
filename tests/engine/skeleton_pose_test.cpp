// The skeleton runtime's arithmetic against cases worked out by hand: a
// bone's transform with rotation, unequal scale and shear; a trimmed region
// stored turned in its page, placed turned and scaled; a blend of angles
// across 0 degrees; and scale keys on a bone whose setup is scaled.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonAttachmentLoader.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"
#include "tests/engine/SkeletonFixture.h"

namespace {

using engine::SkeletonData;
using engine::SkeletonPose;

class SkeletonPoseTest : public holdline_test::SkeletonTest {};

TEST_F(SkeletonPoseTest, ABonesTransformTurnsShearsAndScalesEachAxisByItsOwn) {
    // "tilted" stands at (100, 50) on the root: rotation 30, scale x 2,
    // y 1, shear x 10 and y 20. Its x axis turns by 30 + 10 = 40 degrees and
    // stretches by 2, its y axis by 30 + 90 + 20 = 140 degrees, unstretched:
    //   a = 2 cos 40 = 1.532089   b = cos 140 = -0.766044
    //   c = 2 sin 40 = 1.285575   d = sin 140 =  0.642788
    // The child "tip", at (10, 5) on it, lands at
    //   x = 100 + 10 a + 5 b = 100 + 15.320889 - 3.830222 = 111.490667
    //   y =  50 + 10 c + 5 d =  50 + 12.855752 + 3.213938 =  66.069690
    const std::string json =
        "{\"bones\":[{\"name\":\"root\"},"
        "{\"name\":\"tilted\",\"parent\":\"root\",\"x\":100,\"y\":50,\"rotation\":30,"
        "\"scaleX\":2,\"shearX\":10,\"shearY\":20},"
        "{\"name\":\"tip\",\"parent\":\"tilted\",\"x\":10,\"y\":5}]}";
    SkeletonData* data = load(json);
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->isPlaceholder());
    SkeletonPose pose;
    pose.setToSetup(*data);
    pose.updateWorld(*data);

    const SkeletonPose::World& tilted = pose.world[size_t(data->findBone("tilted"))];
    EXPECT_NEAR(tilted.a, 1.532089f, 1e-5);
    EXPECT_NEAR(tilted.b, -0.766044f, 1e-5);
    EXPECT_NEAR(tilted.c, 1.285575f, 1e-5);
    EXPECT_NEAR(tilted.d, 0.642788f, 1e-5);
    EXPECT_NEAR(tilted.x, 100.f, 1e-5);
    EXPECT_NEAR(tilted.y, 50.f, 1e-5);

    const SkeletonPose::World& tip = pose.world[size_t(data->findBone("tip"))];
    EXPECT_NEAR(tip.x, 111.490667f, 1e-4);
    EXPECT_NEAR(tip.y, 66.069690f, 1e-4);
    // The tip inherits the whole transform: its axes are those of "tilted".
    EXPECT_NEAR(tip.a, tilted.a, 1e-6);
    EXPECT_NEAR(tip.b, tilted.b, 1e-6);
    EXPECT_NEAR(tip.c, tilted.c, 1e-6);
    EXPECT_NEAR(tip.d, tilted.d, 1e-6);
}

TEST_F(SkeletonPoseTest, ATrimmedRegionStoredTurnedSitsInItsBoxTurnedAndScaled) {
    // A 64 x 64 page; "trim" is 10 x 6 as shown, stored turned at (8, 4),
    // cut from a 16 x 12 picture whose blank edges took 2 px on the left
    // and 3 px at the bottom.
    const std::string atlasText =
        "fig.png\nsize: 64,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "trim\n  rotate: true\n  xy: 8, 4\n  size: 10, 6\n  orig: 16, 12\n  offset: 2, 3\n  index: -1\n";
    engine::RefPtr<engine::SkeletonAtlas> page(engine::SkeletonAtlas::createWithText(atlasText, "", "trim atlas"));
    page->release();
    ASSERT_TRUE(page->isLoaded()) << page->getError();
    engine::RefPtr<engine::SkeletonAttachmentLoader> trimLoader(engine::SkeletonAttachmentLoader::create(page.get()));
    trimLoader->release();

    // The attachment: a 32 x 24 box (twice the picture), scaled 2 across
    // and 0.5 up, turned 90 degrees, centred at (5, -4) on its bone.
    // One picture pixel spans 32 / 16 * 2 = 4 across and 24 / 12 * 0.5 = 1
    // up. Before turning, the box runs from -32 to 32 across and -6 to 6
    // up; the kept part starts 2 px (8) in and 3 px (3) up:
    //   left -32 + 8 = -24, right -24 + 10 * 4 = 16,
    //   bottom -6 + 3 = -3, top -3 + 6 * 1 = 3.
    // Turned 90 degrees, (x, y) becomes (-y, x); then moved by (5, -4):
    //   bottom left  (-24, -3) -> (3, -24) -> (8, -28)
    //   bottom right ( 16, -3) -> (3,  16) -> (8,  12)
    //   top left     (-24,  3) -> (-3, -24) -> (2, -28)
    //   top right    ( 16,  3) -> (-3,  16) -> (2,  12)
    const std::string json =
        "{\"bones\":[{\"name\":\"root\"}],\"slots\":[{\"name\":\"s\",\"bone\":\"root\",\"attachment\":\"a\"}],"
        "\"skins\":{\"default\":{\"s\":{\"a\":{\"path\":\"trim\",\"x\":5,\"y\":-4,\"rotation\":90,"
        "\"scaleX\":2,\"scaleY\":0.5,\"width\":32,\"height\":24}}}}}";
    engine::RefPtr<SkeletonData> data(SkeletonData::createWithJson(json, trimLoader.get(), 1.f, "trimmed"));
    data->release();
    ASSERT_FALSE(data->isPlaceholder());
    ASSERT_EQ(data->getAttachments().size(), 1u);
    const engine::SkeletonRegionAttachment& a = data->getAttachments()[0];
    const float corners[8] = {8.f, -28.f, 8.f, 12.f, 2.f, -28.f, 2.f, 12.f};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(a.corners[i], corners[i], 1e-4) << "corner value " << i;

    // Stored turned, the block is 6 across and 10 down the page, from
    // (8, 4) to (14, 14): u 0.125 .. 0.21875, v 0.0625 .. 0.21875 (v grows
    // down the page). The picture's bottom edge runs up the block's right
    // side, its top edge up the left side.
    const float uvs[8] = {0.21875f, 0.21875f, 0.21875f, 0.0625f, 0.125f, 0.21875f, 0.125f, 0.0625f};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(a.uvs[i], uvs[i], 1e-6) << "texture coordinate " << i;
}

TEST_F(SkeletonPoseTest, ABlendOfAnglesAcrossZeroGoesTheShortWayRound) {
    // From 350 to 10 degrees the short way is 20 degrees through 0; the
    // long way (through 180) would be 340.
    SkeletonData* data = load("{\"bones\":[{\"name\":\"root\"}]}");
    ASSERT_NE(data, nullptr);
    SkeletonPose from, to, mixed;
    from.setToSetup(*data);
    to.setToSetup(*data);
    from.bones[0].rotation = 350.f;
    to.bones[0].rotation = 10.f;
    from.bones[0].shearX = 350.f;
    to.bones[0].shearX = 10.f;
    struct Case {
        float alpha, angle;  // the angle the blend must show (modulo 360)
    } cases[] = {{0.f, 350.f}, {0.25f, 355.f}, {0.5f, 0.f}, {0.75f, 5.f}, {1.f, 10.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("alpha " + std::to_string(c.alpha));
        mixed.mix(from, to, c.alpha);
        const float rotation = mixed.bones[0].rotation, shear = mixed.bones[0].shearX;
        // Compared as directions, so 360 and 0 are the same.
        EXPECT_NEAR(std::cos(engine::degreesToRadians(rotation)), std::cos(engine::degreesToRadians(c.angle)), 1e-5);
        EXPECT_NEAR(std::sin(engine::degreesToRadians(rotation)), std::sin(engine::degreesToRadians(c.angle)), 1e-5);
        EXPECT_NEAR(std::cos(engine::degreesToRadians(shear)), std::cos(engine::degreesToRadians(c.angle)), 1e-5);
        EXPECT_NEAR(std::sin(engine::degreesToRadians(shear)), std::sin(engine::degreesToRadians(c.angle)), 1e-5);
    }
}

TEST_F(SkeletonPoseTest, ScaleKeysMultiplyTheSetupScale) {
    // The setup scale is 2 across, 3 up; the keys go from (1, 1) at 0 s to
    // (1.5, 0.5) at 1 s and hold (0.5, 2) from 2 s. The pose's scale is
    // setup times key: at 0.5 s the key is (1.25, 0.75), so (2.5, 2.25).
    const std::string json =
        "{\"bones\":[{\"name\":\"root\"},{\"name\":\"big\",\"parent\":\"root\",\"scaleX\":2,\"scaleY\":3}],"
        "\"animations\":{\"grow\":{\"bones\":{\"big\":{\"scale\":["
        "{\"time\":0},{\"time\":1,\"x\":1.5,\"y\":0.5},{\"time\":2,\"x\":0.5,\"y\":2}]}}}}}";
    SkeletonData* data = load(json);
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->isPlaceholder());
    const engine::SkeletonAnimation* grow = data->findAnimation("grow");
    ASSERT_NE(grow, nullptr);
    struct Case {
        float time, scaleX, scaleY;
    } cases[] = {{0.f, 2.f, 3.f}, {0.5f, 2.5f, 2.25f}, {1.f, 3.f, 1.5f}, {2.f, 1.f, 6.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("at " + std::to_string(c.time) + " s");
        SkeletonPose pose;
        pose.setToSetup(*data);
        grow->apply(*data, pose, c.time);
        EXPECT_NEAR(pose.bones[1].scaleX, c.scaleX, 1e-5);
        EXPECT_NEAR(pose.bones[1].scaleY, c.scaleY, 1e-5);
        // The axes of the bone's world transform stretch by as much.
        pose.updateWorld(*data);
        EXPECT_NEAR(pose.world[1].a, c.scaleX, 1e-5);
        EXPECT_NEAR(pose.world[1].d, c.scaleY, 1e-5);
    }
}

}  // namespace
