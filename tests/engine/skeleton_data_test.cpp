// Skeleton data and atlases read from their files: the scale, bone
// inheritance, skins in both layouts, curves, and bad or mangled input,
// which gives a placeholder (or, strict, an error) and never a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonJson.h"
#include "engine/SkeletonNode.h"
#include "engine/SkeletonPose.h"
#include "support/DeepJson.h"
#include "support/LogCapture.h"
#include "tests/engine/SkeletonFixture.h"

namespace {

using engine::SkeletonData;
using engine::SkeletonPose;
using holdline_test::fixtureSkeleton;

// The corners of the quads a node draws, in draw order.
std::vector<engine::Quad> drawn(engine::SkeletonNode* node) {
    // The recorder lives only for this call, so the quads are copied out of its call records
    // before it goes.
    holdline_test::RecordingRenderer renderer;
    // With the identity as parent transform the corners come out in the node's own coordinates,
    // and tests can compare them with numbers worked out by hand.
    node->visit(&renderer, engine::Mat4::IDENTITY);
    std::vector<engine::Quad> quads;
    for (const auto& call : renderer.quads) quads.push_back(call.quad);
    return quads;
}

// Adds nothing to the shared fixture; it gives the tests here a suite name of their own.
class SkeletonDataTest : public holdline_test::SkeletonTest {};

// Follows one scale of 0.6 through three stages: the loaded setup data, the corners drawn from it,
// and a pose with an animation applied. The unscaled body stands at (100, 50) with length 200, and
// its box is 40 x 60 at (10, 20).
TEST_F(SkeletonDataTest, TheScaleShrinksBonesRegionsAndTranslations) {
    const std::string animations =
        "{\"walk\":{\"bones\":{\"body\":{\"translate\":[{\"time\":0,\"x\":30,\"y\":-10}],"
        "\"rotate\":[{\"time\":0,\"angle\":15}],\"scale\":[{\"time\":0,\"x\":2,\"y\":2}]}}}}";
    SkeletonData* data = load(fixtureSkeleton(animations), 0.6f);
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->isPlaceholder());
    // Lookups give a signed index, and the cast would turn a negative one into a huge subscript,
    // so the name has to be one the fixture really has.
    const auto& body = data->getBones()[size_t(data->findBone("body"))];
    EXPECT_FLOAT_EQ(body.x, 60.f);
    EXPECT_FLOAT_EQ(body.y, 30.f);
    EXPECT_FLOAT_EQ(body.length, 120.f);
    // An attachment is found by its slot's index and its own name, so the slot has to be looked up
    // first.
    const auto& box = data->getAttachments()[size_t(data->findAttachment(data->findSlot("body"), "body"))];
    EXPECT_FLOAT_EQ(box.x, 6.f);
    EXPECT_FLOAT_EQ(box.y, 12.f);
    EXPECT_FLOAT_EQ(box.width, 24.f);
    EXPECT_FLOAT_EQ(box.height, 36.f);

    // Drawn at the setup pose: the body box is 24 x 36 around body + (6, 12).
    engine::SkeletonNode* node = engine::SkeletonNode::create(data);
    std::vector<engine::Quad> quads = drawn(node);
    // Asserted, not expected, because the lines below index the vector. The first quad drawn is
    // the body's.
    ASSERT_EQ(quads.size(), 2u);
    // The offset (6, 12) moves the box's centre, and the corners lie half a size away from it:
    // left is 66 - 12 = 54 and right 66 + 12 = 78, bottom 42 - 18 = 24 and top 42 + 18 = 60.
    EXPECT_NEAR(quads[0].bl.x, 60.f + 6.f - 12.f, 1e-4);
    EXPECT_NEAR(quads[0].bl.y, 30.f + 12.f - 18.f, 1e-4);
    EXPECT_NEAR(quads[0].tr.x, 60.f + 6.f + 12.f, 1e-4);
    EXPECT_NEAR(quads[0].tr.y, 30.f + 12.f + 18.f, 1e-4);

    // Translations scale; angles and scale factors do not.
    SkeletonPose pose;
    // The pose needs its setup values first: a translate key is an offset on top of them, not a
    // position of its own.
    pose.setToSetup(*data);
    data->findAnimation("walk")->apply(*data, pose, 0.f);
    const SkeletonPose::Bone& b = pose.bones[size_t(data->findBone("body"))];
    // The key's x of 30 becomes 30 * 0.6 = 18 and its y of -10 becomes -6, which gives (78, 24).
    // Had the keys stayed unscaled, the result would be (90, 20).
    EXPECT_FLOAT_EQ(b.x, 60.f + 18.f);
    EXPECT_FLOAT_EQ(b.y, 30.f - 6.f);
    EXPECT_FLOAT_EQ(b.rotation, 15.f);
    EXPECT_FLOAT_EQ(b.scaleX, 2.f);
}

// World transforms are worked out from the bones' local values and their parents, with no slots,
// skins or animations in the file at all.
TEST_F(SkeletonDataTest, ChildBonesFollowTheirParentsTurnAndScale) {
    // The body turned 90 degrees (counter-clockwise) and doubled: the arm,
    // 30 along the body, lands 60 above it.
    const std::string json =
        "{\"bones\":[{\"name\":\"root\"},{\"name\":\"body\",\"parent\":\"root\",\"x\":100,\"y\":50,"
        "\"rotation\":90,\"scaleX\":2,\"scaleY\":2},{\"name\":\"arm\",\"parent\":\"body\",\"x\":30}]}";
    SkeletonData* data = load(json);
    ASSERT_NE(data, nullptr);
    SkeletonPose pose;
    pose.setToSetup(*data);
    // setToSetup fills in the local values and updateWorld turns them into the world array read
    // below, so the order matters.
    pose.updateWorld(*data);
    // World entries are in the order the bones are listed, so 2 is the arm, after root and body.
    const SkeletonPose::World& arm = pose.world[2];
    // The arm's local (30, 0) is doubled to (60, 0), turned by 90 degrees to (0, 60) and added to
    // the body's (100, 50), giving (100, 110).
    EXPECT_NEAR(arm.x, 100.f, 1e-4);
    EXPECT_NEAR(arm.y, 110.f, 1e-4);
    // A point 1 along the arm's x goes up 2, 1 along its y goes left 2.
    EXPECT_NEAR(arm.a, 0.f, 1e-5);
    // a and c are the image of the x axis, b and d that of the y axis. With a scale of 2 and 90
    // degrees, c is 2 * sin 90 = 2 and b is -2 * sin 90 = -2, while both cosine terms vanish up to
    // rounding.
    EXPECT_NEAR(arm.c, 2.f, 1e-5);
    EXPECT_NEAR(arm.b, -2.f, 1e-5);
    EXPECT_NEAR(arm.d, 0.f, 1e-5);
}

// The default skin is written once as an array of named skins and once as an object keyed by skin
// name; both have to end in equal geometry.
TEST_F(SkeletonDataTest, BothSkinLayoutsGiveTheSameAttachments) {
    const std::string objectLayout =
        "{\"default\":{\"body\":{\"body\":{\"path\":\"white\",\"x\":10,\"y\":20,\"width\":40,\"height\":60}},"
        "\"arm\":{\"arm\":{\"path\":\"white\",\"width\":20,\"height\":20}}},"
        "\"other\":{\"arm\":{\"arm\":{\"path\":\"nowhere\"}}}}";
    SkeletonData* array = load(fixtureSkeleton());
    SkeletonData* object = load(fixtureSkeleton("{}", objectLayout));
    ASSERT_NE(array, nullptr);
    ASSERT_NE(object, nullptr);
    ASSERT_FALSE(object->isPlaceholder()) << "the other skin is left out, so its missing region does not matter";
    // The loop walks both lists with one index, so they must be equally long, and the attachments
    // must come in the same order from either layout.
    ASSERT_EQ(array->getAttachments().size(), object->getAttachments().size());
    for (size_t i = 0; i < array->getAttachments().size(); ++i)
        for (int k = 0; k < 8; ++k) {
            // Eight floats are four points of x and y. The corners cover the place and size, and
            // the uvs the part of the picture that is used.
            EXPECT_FLOAT_EQ(array->getAttachments()[i].corners[k], object->getAttachments()[i].corners[k]);
            EXPECT_FLOAT_EQ(array->getAttachments()[i].uvs[k], object->getAttachments()[i].uvs[k]);
        }
}

TEST_F(SkeletonDataTest, OtherAttachmentKindsAndPartsAreLeftOutWithALogLine) {
    const std::string skins =
        "[{\"name\":\"default\",\"attachments\":{\"body\":{\"body\":{\"path\":\"white\",\"width\":4,\"height\":4},"
        "\"bag\":{\"type\":\"mesh\",\"uvs\":[0,0],\"vertices\":[0,0]}}}}]";
    // The rotate key has a time and no angle, which is allowed. The event at 0.1 s is there to be
    // skipped, while the rotate key still gives the animation its length of 0.5 s.
    const std::string animations =
        "{\"a\":{\"events\":[{\"time\":0.1,\"name\":\"x\"}],\"bones\":{\"body\":{\"rotate\":[{\"time\":0.5}]}}}}";
    // The capture has to exist before the load, since the lines looked for are written during it.
    holdline_test::LogCapture log;
    SkeletonData* data = load(fixtureSkeleton(animations, skins));
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->isPlaceholder());
    // A skipped attachment cannot be told from one that was never listed: the lookup gives -1 for
    // it, and the rest of the skin stays usable.
    EXPECT_EQ(data->findAttachment(data->findSlot("body"), "bag"), -1);
    EXPECT_FLOAT_EQ(data->findAnimation("a")->duration, 0.5f);
    bool toldMesh = false, toldEvents = false;
    // The two notes may come in either order and among other lines, so every line is checked for
    // both. The names are searched with their quotes, as the log writes them.
    for (const auto& line : log.all()) {
        toldMesh |= line.message.find("\"mesh\"") != std::string::npos;
        toldEvents |= line.message.find("\"events\"") != std::string::npos;
    }
    EXPECT_TRUE(toldMesh);
    EXPECT_TRUE(toldEvents);
}

// One animation text is built for each row, with only the first key's curve and start varied, and
// read at one time.
TEST_F(SkeletonDataTest, CurvesShapeTheValueBetweenKeys) {
    // Rotation from 0 at 0 s to 100 at 1 s, held after; read at 0.25 s.
    // The bezier (1/3, 0, 2/3, 1) runs x linearly and y as 3t^2 - 2t^3.
    struct Case {
        // A piece of JSON put right after the first key's angle, hence the leading comma. Empty
        // means the key has no curve and gets the linear default. A bezier may be given as an
        // array of four, or as a plain number with c2, c3 and c4 beside it.
        const char* curve;
        // The time in seconds at which the pose is read, and the rotation in degrees it should
        // have. For the bezier rows x equals t, so at 0.25 the share is 3 * 0.0625 - 2 * 0.015625
        // = 0.15625, which is 15.625 of 100 degrees.
        float at, want;
    } cases[] = {
        {"", 0.25f, 25.f},
        {",\"curve\":\"linear\"", 0.25f, 25.f},
        {",\"curve\":\"stepped\"", 0.75f, 0.f},
        {",\"curve\":[0.333333333,0,0.666666667,1]", 0.25f, 15.625f},
        {",\"curve\":0.333333333,\"c2\":0,\"c3\":0.666666667,\"c4\":1", 0.25f, 15.625f},
        {"", 1.5f, 100.f},  // after the last key: held
        {"", 0.1f, 0.f},    // first key at 0.2 s: before it nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.curve) + " at " + std::to_string(c.at));
        // Picks out the last row by its time; comparing floats exactly works here because both
        // sides come from the same literal. In that row the first key has angle 50, so a key
        // applied too early would show as 50 instead of 0.
        const bool late = c.at == 0.1f;
        const std::string json = fixtureSkeleton(
            "{\"a\":{\"bones\":{\"body\":{\"rotate\":[{\"time\":" + std::string(late ? "0.2" : "0") +
            ",\"angle\":" + (late ? "50" : "0") + c.curve + "},{\"time\":1,\"angle\":100}]}}}}");
        SkeletonData* data = load(json);
        ASSERT_FALSE(data->isPlaceholder());
        SkeletonPose pose;
        pose.setToSetup(*data);
        data->findAnimation("a")->apply(*data, pose, c.at);
        // Bone 1 is the body, the one the timeline names. The tolerance is in degrees, far smaller
        // than the gap between the linear 25 and the bezier 15.625.
        EXPECT_NEAR(pose.bones[1].rotation, c.want, 0.01);
    }
}

// Colours blend between keys, but an attachment key switches at its time and holds nothing before
// it. The animation is read once on each side of the attachment key at 0.5 s.
TEST_F(SkeletonDataTest, SlotTimelinesChangeColourAndPicture) {
    const std::string animations =
        "{\"a\":{\"slots\":{\"arm\":{\"color\":[{\"time\":0,\"color\":\"ff000080\"},{\"time\":1,\"color\":\"0000ffff\"}],"
        "\"attachment\":[{\"time\":0.5,\"name\":null}]}}}}";
    SkeletonData* data = load(fixtureSkeleton(animations));
    ASSERT_FALSE(data->isPlaceholder());
    SkeletonPose pose;
    pose.setToSetup(*data);
    // A quarter of the way from red to blue: red is 0.75 and blue 0.25.
    data->findAnimation("a")->apply(*data, pose, 0.25f);
    const int arm = data->findSlot("arm");
    EXPECT_NEAR(pose.slots[size_t(arm)].color[0], 0.75f, 1e-3);
    EXPECT_NEAR(pose.slots[size_t(arm)].color[2], 0.25f, 1e-3);
    // Alpha blends as the other channels do. It starts at hex 80, which is 128 of 255, and ends at
    // full: about 0.502 * 0.75 + 0.25 = 0.626.
    EXPECT_NEAR(pose.slots[size_t(arm)].color[3], (128.f / 255.f) * 0.75f + 0.25f, 1e-3);
    // At 0.25 s the attachment timeline has not reached its first key, so the slot keeps what its
    // setup gave it.
    EXPECT_EQ(pose.slots[size_t(arm)].attachment, data->getSlots()[size_t(arm)].attachment);
    data->findAnimation("a")->apply(*data, pose, 0.6f);
    EXPECT_EQ(pose.slots[size_t(arm)].attachment, -1) << "a null name hides the picture";
}

// Each bad text is loaded twice, first in the lenient mode and then in the strict one, and in both
// the message has to name what is wrong.
TEST_F(SkeletonDataTest, BadSkeletonsGiveAPlaceholderOrInStrictModeAnError) {
    struct Case {
        const char* what;
        // A std::string and not a pointer, because many rows are built at run time from the
        // fixture or by a generator.
        std::string json;
        // Part of the expected message. It tells close cases apart: 1e999 does not fit a double
        // and is refused as bad JSON, while 1e300 parses as a double and is refused later because
        // it does not fit a float.
        const char* said;
    } cases[] = {
        {"not JSON", "{\"bones\":[", "bad JSON"},
        {"not an object", "[1,2]", "not a JSON object"},
        {"bones of the wrong kind", "{\"bones\":{}}", "\"bones\" should be an array"},
        {"no bones", "{\"bones\":[]}", "there are none"},
        {"a bone without a name", "{\"bones\":[{\"x\":1}]}", "no name"},
        {"a number as text", "{\"bones\":[{\"name\":\"r\",\"x\":\"1\"}]}", "\"x\" should be a number"},
        {"a parent listed later",
         "{\"bones\":[{\"name\":\"r\"},{\"name\":\"a\",\"parent\":\"b\"},{\"name\":\"b\",\"parent\":\"r\"}]}",
         "not listed before"},
        {"parents in a cycle",
         "{\"bones\":[{\"name\":\"a\",\"parent\":\"b\"},{\"name\":\"b\",\"parent\":\"a\"}]}", "not listed before"},
        {"a missing parent", "{\"bones\":[{\"name\":\"r\"},{\"name\":\"a\",\"parent\":\"q\"}]}", "missing"},
        {"a bone named twice", "{\"bones\":[{\"name\":\"r\"},{\"name\":\"r\"}]}", "named twice"},
        {"a slot on no bone", "{\"bones\":[{\"name\":\"r\"}],\"slots\":[{\"name\":\"s\",\"bone\":\"q\"}]}",
         "bone \"q\" is missing"},
        {"a bad colour",
         "{\"bones\":[{\"name\":\"r\"}],\"slots\":[{\"name\":\"s\",\"bone\":\"r\",\"color\":\"ffzz00ff\"}]}",
         "hex digits"},
        {"a region the atlas lacks",
         fixtureSkeleton("{}", "[{\"name\":\"default\",\"attachments\":{\"arm\":{\"arm\":{\"path\":\"gone\"}}}}]"),
         "no region \"gone\""},
        {"a timeline of a missing bone", fixtureSkeleton("{\"a\":{\"bones\":{\"tail\":{\"rotate\":[]}}}}"),
         "no such bone"},
        {"keys going back in time",
         fixtureSkeleton("{\"a\":{\"bones\":{\"body\":{\"rotate\":[{\"time\":1},{\"time\":0.5}]}}}}"),
         "backwards"},
        {"an unknown curve",
         fixtureSkeleton("{\"a\":{\"bones\":{\"body\":{\"rotate\":[{\"time\":0,\"curve\":\"wobbly\"}]}}}}"),
         "unknown curve"},
        {"a short bezier",
         fixtureSkeleton("{\"a\":{\"bones\":{\"body\":{\"rotate\":[{\"time\":0,\"curve\":[0.1,0.2]}]}}}}"),
         "four numbers"},
        {"an infinite number", "{\"bones\":[{\"name\":\"r\",\"x\":1e999}]}", "bad JSON"},
        {"a number past any float", "{\"bones\":[{\"name\":\"r\",\"x\":1e300}]}", "out of range"},
        {"nested far too deep and cut short", holdline_test::deeplyNested("{\"bones\":", false), "bad JSON"},
        {"bones nested deep", holdline_test::deeplyNested("{\"bones\":[", true, "]}"),
         "not an object"},
        {"more bones than allowed",
         [] {
             std::string json = "{\"bones\":[";
             // Runs to the limit inclusive, so there is one bone too many. The names are numbered
             // to keep them distinct, or the refusal for a name used twice could come first.
             for (size_t i = 0; i <= SkeletonData::kMaxBones; ++i)
                 json += (i ? ",{\"name\":\"b" : "{\"name\":\"b") + std::to_string(i) + "\"}";
             return json + "]}";
         }(),
         "more than allowed"},
        {"a file larger than allowed", std::string(engine::SkeletonJson::kMaxTextBytes + 1, ' '),
         "larger than allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each mode has its own capture, so the message counts below cover one load only.
            holdline_test::LogCapture log;
            SkeletonData* data = load(c.json);
            ASSERT_NE(data, nullptr);
            EXPECT_TRUE(data->isPlaceholder());
            ASSERT_EQ(data->getBones().size(), 1u);
            EXPECT_EQ(data->getAttachments().size(), 1u);
            EXPECT_TRUE(data->getAnimations().empty());
            // On failure the last captured line is shown; the check for an empty list is needed
            // because back() on an empty vector is undefined.
            EXPECT_TRUE(log.said(c.said)) << (log.lines.empty() ? "" : log.lines.back());
            // Exactly one warning for a bad file: a second would mean that loading went on past
            // the first problem or reported it twice.
            EXPECT_EQ(log.messages(engine::LogLevel::Warning, "skeleton").size(), 1u);
        }
        {
            holdline_test::LogCapture log;
            // Strictness is a setting of the shared sprite frame cache, not of a single load, so
            // it has to be switched back before the next row.
            engine::SpriteFrameCache::getInstance()->setStrict(true);
            // EXPECT lets the test run on after a failure. An ASSERT here would return before
            // strict mode is switched off.
            EXPECT_EQ(load(c.json), nullptr);
            engine::SpriteFrameCache::getInstance()->setStrict(false);
            EXPECT_EQ(log.messages(engine::LogLevel::Error, "skeleton").size(), 1u);
        }
    }
    holdline_test::LogCapture log;
    // The skeleton itself is good here and only the scale is unusable. NaN gets its own line
    // because every ordered comparison with it is false, so a plain test for zero or less would
    // let it through.
    EXPECT_TRUE(load(fixtureSkeleton(), 0.f)->isPlaceholder());
    EXPECT_TRUE(load(fixtureSkeleton(), std::nanf(""))->isPlaceholder());
    EXPECT_TRUE(log.said("scale"));
}

// Atlas errors are checked at both levels: the atlas reports the fault and stays empty, and a
// skeleton built over it then falls back to its placeholder.
TEST_F(SkeletonDataTest, BadAtlasesAndMissingFilesGivePlaceholders) {
    struct Case {
        const char* what;
        std::string atlas;
        const char* said;
    } cases[] = {
        {"a setting before any page", "size: 2,2\nfig.png\n", "line 1: a setting before any page"},
        {"a bad page size", "fig.png\nsize: 2\n", "line 2: page size"},
        {"an unknown filter", "fig.png\nfilter: Blurry,Linear\n", "unknown filter"},
        {"an unknown repeat", "fig.png\nrepeat: sometimes\n", "unknown repeat"},
        {"a bad region setting", "fig.png\nwhite\n  xy: 1, one\n", "line 3: xy"},
        {"a region outside its page", "fig.png\nsize: 2,2\nwhite\n  xy: 1, 1\n  size: 4, 1\n", "outside its page"},
        {"a missing page picture", "gone.png\nwhite\n  size: 1, 1\n", "gone.png cannot be loaded"},
        {"a page side of INT_MAX", "fig.png\nsize: 2147483647,2\n", "line 2: page size"},
        {"a side past a long", "fig.png\nsize: 99999999999999999999,2\n", "line 2: page size"},
        {"a region at the largest corner and size",
         "fig.png\nsize: 2,2\nwhite\n  xy: 65536, 65536\n  size: 65536, 65536\n", "outside its page"},
        {"a region cut short", "fig.png\nsize: 2,2\nwhite\n  xy: 1,", "line 4: xy"},
        {"more regions than allowed",
         [] {
             std::string atlas = "fig.png\n";
             // A line with only a name starts a new region, so repeating "r" up to the limit
             // inclusive gives one region too many.
             for (size_t i = 0; i <= engine::SkeletonAtlas::kMaxRegions; ++i) atlas += "r\n";
             return atlas;
         }(),
         "more regions than allowed"},
        {"a text larger than allowed", std::string((16u << 20) + 1, 'x'), "larger than allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        holdline_test::LogCapture log;
        engine::SkeletonAtlas* bad = engine::SkeletonAtlas::createWithText(c.atlas, "", "bad.atlas");
        ASSERT_NE(bad, nullptr);
        EXPECT_FALSE(bad->isLoaded());
        // A failed atlas keeps no regions, not even those that were read before the faulty line.
        EXPECT_TRUE(bad->getRegions().empty());
        EXPECT_TRUE(log.said(c.said)) << (log.lines.empty() ? "" : log.lines.front());
        engine::SkeletonAttachmentLoader* badLoader = engine::SkeletonAttachmentLoader::create(bad);
        // The skeleton text is good, so a placeholder here can only come from the regions the
        // loader fails to find.
        SkeletonData* data = SkeletonData::createWithJson(fixtureSkeleton(), badLoader, 1.f, "over a bad atlas");
        EXPECT_TRUE(data->isPlaceholder());
        // Released in the reverse order of creation: the data first, then the loader it was built
        // with, then the atlas under the loader.
        data->dispose();
        badLoader->dispose();
        bad->dispose();
    }

    holdline_test::LogCapture log;
    engine::SkeletonAtlas* missing = engine::SkeletonAtlas::createWithFile("nowhere.atlas");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->isLoaded());
    // No loader is passed, and the unreadable file still gives a placeholder and not null.
    SkeletonData* data = SkeletonData::createWithJsonFile("nowhere.json", nullptr, 1.f);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->isPlaceholder());
    EXPECT_TRUE(log.said("nowhere.atlas"));
    EXPECT_TRUE(log.said("nowhere.json"));
    data->dispose();
    missing->dispose();

    engine::SpriteFrameCache::getInstance()->setStrict(true);
    // Strict mode turns both results into null, so nothing is left to dispose of.
    EXPECT_EQ(engine::SkeletonAtlas::createWithFile("nowhere.atlas"), nullptr);
    EXPECT_EQ(SkeletonData::createWithJsonFile("nowhere.json", nullptr, 1.f), nullptr);
}

TEST_F(SkeletonDataTest, HugeCountsOfNamedPartsLoadInOnePass) {
    // The most bones and slots there may be, and half the largest file of
    // skin slots and timelines that all name the last of them: each name is
    // looked up as fast as in a small file, and timelines without keys,
    // which change nothing, are not kept.
    std::string json = "{\"bones\":[";
    // Stops just short of the limit, so these counts are the largest that are still accepted.
    for (size_t i = 0; i < SkeletonData::kMaxBones; ++i)
        json += (i ? ",{\"name\":\"b" : "{\"name\":\"b") + std::to_string(i) + "\"}";
    json += "],\"slots\":[";
    for (size_t i = 0; i < SkeletonData::kMaxSlots; ++i)
        json += (i ? ",{\"name\":\"s" : "{\"name\":\"s") + std::to_string(i) + "\",\"bone\":\"b0\"}";
    const std::string lastBone = "b" + std::to_string(SkeletonData::kMaxBones - 1);
    const std::string lastSlot = "s" + std::to_string(SkeletonData::kMaxSlots - 1);
    // A quarter of the size limit. Three sections below are each grown by it, and the remaining
    // quarter has to hold the bones and slots.
    const size_t half = engine::SkeletonJson::kMaxTextBytes / 4;
    json += "],\"skins\":{\"default\":{";
    // The end is fixed once, from the length at the start of the loop, and may be passed by part
    // of one entry. The same key is repeated on purpose, and each entry ends in a comma, so the
    // line after adds a last one without it.
    for (const size_t end = json.size() + half; json.size() < end;) json += "\"" + lastSlot + "\":{},";
    json += "\"" + lastSlot + "\":{}}},\"animations\":{\"a\":{\"bones\":{";
    for (const size_t end = json.size() + half; json.size() < end;) json += "\"" + lastBone + "\":{\"rotate\":[]},";
    // The only timeline in the file with a key. Its time of 1 is where the expected duration comes
    // from.
    json += "\"" + lastBone + "\":{\"rotate\":[{\"time\":1,\"angle\":5}]}},\"slots\":{";
    for (const size_t end = json.size() + half; json.size() < end;) json += "\"" + lastSlot + "\":{\"color\":[]},";
    json += "\"" + lastSlot + "\":{\"color\":[]}}}}}";
    // Over the limit the text would be refused for its size, and the lookups would never be tried.
    ASSERT_LE(json.size(), engine::SkeletonJson::kMaxTextBytes);

    SkeletonData* data = load(json);
    ASSERT_NE(data, nullptr);
    ASSERT_FALSE(data->isPlaceholder());
    EXPECT_EQ(data->findBone(lastBone), int(SkeletonData::kMaxBones) - 1);
    EXPECT_EQ(data->findSlot(lastSlot), int(SkeletonData::kMaxSlots) - 1);
    const engine::SkeletonAnimation* a = data->findAnimation("a");
    ASSERT_NE(a, nullptr);
    // Thousands of empty rotate and color timelines were read, and only the one with a key is
    // kept.
    ASSERT_EQ(a->timelines.size(), 1u);
    EXPECT_EQ(a->timelines[0].target, data->findBone(lastBone));
    EXPECT_FLOAT_EQ(a->duration, 1.f);
    EXPECT_TRUE(a->keysBone(data->findBone(lastBone)));
    // No timeline names bone 0, so it must not count as animated, though every slot hangs on it.
    EXPECT_FALSE(a->keysBone(0));
}

// The offset a count's refusal names ("..., at offset N").
size_t refusedAt(const std::string& error) {
    // Searches from the end, since the offset stands last in the message.
    const size_t at = error.rfind("at offset ");
    // 10 is the length of "at offset ", and stoull stops at the first character that is not a
    // digit. Without an offset the result is npos, which passes a lower bound but fails the upper
    // bounds the callers check.
    return at == std::string::npos ? std::string::npos : size_t(std::stoull(error.substr(at + 10)));
}

TEST_F(SkeletonDataTest, ACountRunningOverIsRefusedWhereItRunsOver) {
    // Each counted part one past its limit, the part over it standing
    // before a long tail that is never read; and at its limit, taken.
    const std::string tail(200000, ' ');
    // A row is put together as before, first, then item repeated, then after. The items are bare
    // and often share a key, because parse only counts them: it does not ask for names, and
    // repeated keys count each time.
    struct Case {
        const char* what;
        const char* said;
        std::string before;  // up to where the items start
        std::string item;    // one item, with its separator before it
        std::string first;   // the first item
        // How many items may follow before. It is one less than the constant where before already
        // holds one in another skin or animation, which shows that the count runs across all of
        // them.
        size_t limit;
        std::string after;
    } cases[] = {
        {"bones", "bones: more than allowed", "{\"bones\":[", ",{}", "{}", SkeletonData::kMaxBones, "]}"},
        {"slots", "slots: more than allowed", "{\"slots\":[", ",{}", "{}", SkeletonData::kMaxSlots, "]}"},
        {"animations", "animations: more than allowed", "{\"animations\":{", ",\"a\":{}", "\"a\":{}",
         SkeletonData::kMaxAnimations, "}}"},
        // All skins together, in both layouts.
        {"attachments of skins as an array", "skin attachments: more than allowed",
         "{\"skins\":[{\"name\":\"other\",\"attachments\":{\"s\":{\"a\":{}}}},"
         "{\"name\":\"default\",\"attachments\":{\"s\":{",
         ",\"a\":{}", "\"a\":{}", SkeletonData::kMaxAttachments - 1, "}}}]}"},
        {"attachments of skins by name", "skin attachments: more than allowed",
         "{\"skins\":{\"other\":{\"s\":{\"a\":{}}},\"default\":{\"s\":{", ",\"a\":{}", "\"a\":{}",
         SkeletonData::kMaxAttachments - 1, "}}}}"},
        // All animations' timelines together, bone and slot ones.
        {"timeline keys", "timeline keys: more than allowed",
         "{\"animations\":{\"one\":{\"slots\":{\"s\":{\"color\":[{}]}}},"
         "\"two\":{\"bones\":{\"b\":{\"rotate\":[",
         ",{}", "{}", SkeletonData::kMaxKeys - 1, "]}}}}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string json = c.before + c.first;
        // Starts at 1 because first is already in place, so the text ends up with exactly limit
        // items.
        for (size_t i = 1; i < c.limit; ++i) json += c.item;
        const std::string full = json + c.after;
        // The end of the last allowed item, and so the place where the separator of the one too
        // many begins.
        const size_t overAt = json.size();
        json += c.item + c.after + tail;

        rapidjson::Document document;
        std::string error;
        // The same document is used for both parses. After this one it holds a full tree, which
        // makes the null check at the end mean something.
        EXPECT_TRUE(engine::SkeletonJson::parse(document, full, &error)) << error;
        EXPECT_FALSE(engine::SkeletonJson::parse(document, json, &error));
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        const size_t at = refusedAt(error);
        // The refusal must fall within the extra item. For ",{}" that is a window of three bytes,
        // while the tail behind it is 200,000 long, so reading on to the end would be noticed.
        EXPECT_GE(at, overAt) << error;
        EXPECT_LE(at, overAt + c.item.size()) << error;
        // A refused parse leaves no half-read tree behind, nor the one from the parse before.
        EXPECT_TRUE(document.IsNull());
    }
}

// The growth of the process's resident memory at its peak while `work`
// runs, in bytes (Linux: the high-water mark is reset first); false where
// it cannot be measured.
template <class Work>
bool residentPeakGrowth(Work work, size_t* growth) {
    // Looks up one line of the status file, such as "VmRSS:   51200 kB". stoull skips the blanks
    // and stops before the unit. The file is opened afresh for each call, because its text shows
    // the state at the time of reading. 0 means the field was not found.
    auto statusKiB = [](const char* field) -> size_t {
        std::ifstream status("/proc/self/status");
        std::string line;
        // The colon makes the match cover the whole field name and not just the start of a longer
        // one.
        const std::string prefix = std::string(field) + ":";
        while (std::getline(status, line))
            if (line.compare(0, prefix.size(), prefix) == 0) return size_t(std::stoull(line.substr(prefix.size())));
        return 0;
    };
    {
        // Writing 5 to clear_refs sets the peak back to the present resident size; otherwise an
        // earlier, larger test would hide the growth of this one.
        std::ofstream reset("/proc/self/clear_refs");
        // The flush sends the write out at once, so that a refusal by the kernel shows in the
        // stream's state here.
        if (!(reset << "5" << std::flush)) return false;
    }
    const size_t before = statusKiB("VmRSS");
    if (before == 0) return false;
    work();
    // VmHWM is the highest resident size since the reset, so memory that was freed again before
    // this line still counts.
    const size_t peak = statusKiB("VmHWM");
    *growth = peak > before ? (peak - before) * 1024 : 0;
    return true;
}

TEST_F(SkeletonDataTest, TheLargestRefusedFileIsStoppedEarlyAndStaysSmall) {
    // A file of the largest size read, of the smallest timeline keys ("{}"
    // and a comma): some 1.4 million keys where 1,048,576 are allowed. Built
    // whole before its keys were counted, it took some 32 bytes a key at
    // its peak (45 MB); the count stops it where it runs over, holding the
    // keys read so far (16 bytes each) and little more.
    const std::string before =
        "{\"bones\":[{\"name\":\"r\"}],\"animations\":{\"a\":{\"bones\":{\"r\":{\"rotate\":[{}";
    const std::string after = "]}}}}}";
    std::string json = before;
    // The text is built before the measurement begins, so its own megabytes belong to the starting
    // size and not to the growth.
    json.reserve(engine::SkeletonJson::kMaxTextBytes);
    while (json.size() + 3 + after.size() <= engine::SkeletonJson::kMaxTextBytes) json += ",{}";
    json += after;
    // Makes sure the text really has too many keys while staying within the size limit, so that
    // the key count is what refuses it.
    ASSERT_GT((json.size() - before.size()) / 3, SkeletonData::kMaxKeys);

    holdline_test::LogCapture log;
    SkeletonData* data = nullptr;
    size_t growth = 0;
    const bool measured = residentPeakGrowth([&] { data = load(json); }, &growth);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->isPlaceholder());
    EXPECT_TRUE(log.said("timeline keys: more than allowed")) << (log.lines.empty() ? "" : log.lines.back());
    // The offset is read from the last captured line. If nothing was logged the string is empty,
    // refusedAt gives npos, and the upper bound below fails.
    const std::string said = log.lines.empty() ? "" : log.lines.back();
    const size_t at = refusedAt(said);
    // before already ends in the first key, so the last allowed one ends 3 * (kMaxKeys - 1) bytes
    // after it, and the key too many takes the next three bytes.
    EXPECT_GE(at, before.size() + 3 * (SkeletonData::kMaxKeys - 1)) << said;
    EXPECT_LE(at, before.size() + 3 * SkeletonData::kMaxKeys) << said;
#if !defined(__SANITIZE_ADDRESS__)  // its allocator keeps what is freed for a while
    if (measured) {
        // 1,048,576 keys of 16 bytes are 16 MiB, which leaves 8 MiB for everything else the load
        // takes.
        EXPECT_LT(growth, size_t(24) << 20);
    }
#endif

    // A byte more is refused unread.
    std::string error;
    rapidjson::Document document;
    // Blanks before the last brace keep the JSON well formed, so only its size can be at fault.
    // The loop above stopped within two bytes of the limit, so one to three blanks bring it to
    // exactly one byte over.
    json.insert(json.size() - 1, std::string(engine::SkeletonJson::kMaxTextBytes + 1 - json.size(), ' '));
    EXPECT_FALSE(engine::SkeletonJson::parse(document, json, &error));
    EXPECT_NE(error.find("larger than allowed"), std::string::npos) << error;
}

// An unnumbered region wins over any numbered one, then the lowest number wins, and among equals
// the first in the file.
TEST_F(SkeletonDataTest, OfRegionsSharingANameTheUnnumberedOrTheLowestNumberedIsFound) {
    struct Case {
        const char* what;
        // -1 stands for unnumbered. In {3, 1, -1, 0} the third region is found although another
        // has index 0.
        std::vector<int> indexes;  // of the regions named "r", in file order
        size_t found;              // which of them findRegion gives
    } cases[] = {
        {"one", {-1}, 0},
        {"the unnumbered after numbered ones", {3, 1, -1, 0}, 2},
        {"the first of two unnumbered", {2, -1, -1}, 1},
        {"the lowest number", {5, 2, 7}, 1},
        {"the first of equal numbers", {4, 2, 2}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Told apart by their x.
        std::string text = "fig.png\nsize: 64,2\nother\n  xy: 0, 0\n  size: 1, 1\n";
        // The regions get x from 1 upwards in file order, while "other" keeps x 0. The page is 64
        // wide so that all of them fit in it.
        for (size_t i = 0; i < c.indexes.size(); ++i)
            text += "r\n  xy: " + std::to_string(i + 1) + ", 0\n  size: 1, 1\n  index: " +
                    std::to_string(c.indexes[i]) + "\n";
        engine::SkeletonAtlas* atlas = engine::SkeletonAtlas::createWithText(text, "", "named.atlas");
        ASSERT_TRUE(atlas->isLoaded()) << atlas->getError();
        const engine::SkeletonAtlas::Region* r = atlas->findRegion("r");
        ASSERT_NE(r, nullptr);
        // found counts from 0 and x from 1, hence the one added.
        EXPECT_EQ(r->x, int(c.found) + 1);
        EXPECT_EQ(atlas->findRegion("other")->x, 0);
        EXPECT_EQ(atlas->findRegion("gone"), nullptr);
        atlas->dispose();
    }
}

TEST_F(SkeletonDataTest, MangledFilesNeverCrash) {
    // Bytes of a good skeleton and atlas flipped, dropped, doubled and cut
    // short; whatever comes out is played and drawn.
    const std::string animations =
        "{\"a\":{\"bones\":{\"body\":{\"rotate\":[{\"time\":0,\"angle\":0,\"curve\":[0.2,0.1,0.8,0.9]},"
        "{\"time\":0.5,\"angle\":90,\"curve\":\"stepped\"},{\"time\":1,\"angle\":10}],"
        "\"translate\":[{\"time\":0.2,\"x\":5,\"y\":5}]}},"
        "\"slots\":{\"arm\":{\"color\":[{\"time\":0,\"color\":\"ff00ffff\"}],\"attachment\":[{\"time\":0.4,\"name\":\"arm\"}]}}}}";
    const std::string goodJson = fixtureSkeleton(animations);
    const std::string goodAtlas = holdline_test::kFixtureAtlas;
    // The seed is fixed and the generator's sequence is laid down by the standard, so a failing
    // round comes out the same on every run.
    std::mt19937 random(20261227u);
    // Works on its own copy, so each round starts from the good text and damage does not add up.
    auto mangle = [&](std::string s) {
        const int edits = 1 + int(random() % 4);
        // Stops once the text is empty, since the remainder by a size of zero is undefined.
        for (int e = 0; e < edits && !s.empty(); ++e) {
            const size_t at = random() % s.size();
            switch (random() % 4) {
                case 0: s[at] = char(random() % 256); break;
                // Up to eight bytes are dropped; erase stops at the end of the text when fewer are
                // left.
                case 1: s.erase(at, 1 + random() % 8); break;
                // substr makes a copy before the insert, so a piece of up to 16 bytes is put in
                // beside itself, which often doubles keys or brackets.
                case 2: s.insert(at, s.substr(at, 1 + random() % 16)); break;
                // Cuts everything from this place on. The place may be 0, so an empty text is
                // among the inputs as well.
                default: s.resize(at); break;
            }
        }
        return s;
    };
    holdline_test::LogCapture quiet;
    engine::setSkeletonTimeStep(0.1f);
    for (int round = 0; round < 600; ++round) {
        // Just one of the two texts is mangled in a round: the atlas in every third, 200 in all,
        // and the skeleton in the other 400. Each reader thus gets damaged input beside a good
        // partner.
        engine::SkeletonAtlas* a = engine::SkeletonAtlas::createWithText(
            round % 3 == 0 ? mangle(goodAtlas) : goodAtlas, "", "mangled.atlas");
        engine::SkeletonAttachmentLoader* l = engine::SkeletonAttachmentLoader::create(a);
        SkeletonData* data = SkeletonData::createWithJson(round % 3 == 0 ? goodJson : mangle(goodJson), l, 1.f, "m");
        // However bad the text, the lenient mode owes the caller an object, so null is a failure
        // even here.
        ASSERT_NE(data, nullptr);
        engine::SkeletonNode* node = engine::SkeletonNode::create(data);
        ASSERT_NE(node, nullptr);
        // Mangling may have removed or renamed "a", or left a placeholder with no animations, so
        // both calls also have to cope with a name that is not there.
        node->setAnimation(0, "a", true);
        node->queueAnimation(1, "a", false);
        for (int f = 0; f < 4; ++f) {
            node->update(0.f);
            // The quads are thrown away. What counts is that a pose made from damaged data can be
            // drawn to the end.
            drawn(node);
        }
        data->dispose();
        l->dispose();
        a->dispose();
        // Emptied in every round, so pooled objects do not pile up over the 600 rounds and a crash
        // while releasing them shows in the round that caused it.
        engine::PoolManager::getInstance()->drain();
    }
}

}  // namespace
