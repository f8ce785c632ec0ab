#pragma once
// Small skeleton files for the skeleton tests: a 2 x 2 page picture (red,
// green / blue, white), an atlas over it, and skeleton JSON built from
// parts. SkeletonTest starts and ends with fresh caches and the shared step
// at 0, with the files' folder as the asset root.

#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/SkeletonAtlas.h"
#include "engine/SkeletonAttachmentLoader.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonTimeStep.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace holdline_test {

// Regions: "whole" (the picture), "turned" (the picture stored turned),
// "white" (the white quadrant).
inline const char* kFixtureAtlas =
    "fig.png\n"
    "size: 2,2\n"
    "format: RGBA8888\n"
    "filter: Linear,Linear\n"
    "repeat: none\n"
    "whole\n  rotate: false\n  xy: 0, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n"
    "turned\n  rotate: true\n  xy: 0, 0\n  size: 2, 2\n  orig: 2, 2\n  offset: 0, 0\n  index: -1\n"
    "white\n  rotate: false\n  xy: 1, 1\n  size: 1, 1\n  orig: 1, 1\n  offset: 0, 0\n  index: -1\n";

// A root, a body bone at (0, 50) and an arm bone on it; slot "body" shows a
// 40 x 60 box of "white" on the body, slot "arm" a 20 x 20 box on the arm.
inline std::string fixtureSkeleton(const std::string& animations = "{}", const std::string& skins = "") {
    const std::string defaultSkins =
        "[{\"name\":\"default\",\"attachments\":{"
        "\"body\":{\"body\":{\"path\":\"white\",\"x\":10,\"y\":20,\"width\":40,\"height\":60}},"
        "\"arm\":{\"arm\":{\"path\":\"white\",\"width\":20,\"height\":20}}}}]";
    return "{\"skeleton\":{\"spine\":\"3.8\"},"
           "\"bones\":[{\"name\":\"root\"},"
           "{\"name\":\"body\",\"parent\":\"root\",\"x\":100,\"y\":50,\"length\":200},"
           "{\"name\":\"arm\",\"parent\":\"body\",\"x\":30}],"
           "\"slots\":[{\"name\":\"body\",\"bone\":\"body\",\"attachment\":\"body\"},"
           "{\"name\":\"arm\",\"bone\":\"arm\",\"attachment\":\"arm\"}],"
           "\"skins\":" +
           (skins.empty() ? defaultSkins : skins) + ",\"animations\":" + animations + "}";
}

class SkeletonTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({dir.string()});
        engine::SpriteFrameCache::getInstance()->setStrict(false);
        engine::setSkeletonTimeStep(0.f);
        const std::vector<uint8_t> quadrants = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        ASSERT_TRUE(engine::Image::savePNG((dir / "fig.png").string(), quadrants.data(), 2, 2, nullptr));
        ASSERT_TRUE(dir.write("fig.atlas", kFixtureAtlas));
    }
    void TearDown() override {
        engine::setSkeletonTimeStep(0.f);
        EngineFixture::TearDown();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }

    // Atlas, loader and data from the fixture files (or the given JSON);
    // the test holds one reference to each until TearDown.
    engine::SkeletonData* load(const std::string& json, float scale = 1.f) {
        if (!atlas) {
            atlas = engine::SkeletonAtlas::createWithFile("fig.atlas");
            loader = engine::SkeletonAttachmentLoader::create(atlas.get());
            atlas->release();
            loader->release();
        }
        engine::SkeletonData* data = engine::SkeletonData::createWithJson(json, loader.get(), scale, "fixture");
        held.emplace_back(data);
        if (data) data->release();
        return data;
    }

    TempDir dir{"skeleton"};
    engine::RefPtr<engine::SkeletonAtlas> atlas;
    engine::RefPtr<engine::SkeletonAttachmentLoader> loader;
    std::vector<engine::RefPtr<engine::SkeletonData>> held;
};

}  // namespace holdline_test
