// The texture cache: load once by name, the default pixel format, and
// removals that never pull a texture from under whoever still holds it.

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::Image;
using engine::PixelFormat;
using engine::Texture2D;
using engine::TextureCache;
using Bytes = std::vector<uint8_t>;

// The texture cache and the default pixel format are shared by the whole process, so TearDown
// resets both. Tests that reason about reference counts call endFrame() first, because the release
// pool holds references of its own.
class Textures : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setSearchPaths({tmp.string()});
        engine::Director::getInstance()->reset();
        cache = TextureCache::getInstance();
    }
    void TearDown() override {
        TextureCache::destroyInstance();
        engine::Director::getInstance()->reset();
        // A test that switches to RGBA4444 would otherwise change the format in which later tests
        // load their pictures.
        Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA8888);
        engine::FileUtils::getInstance()->setSearchPaths({});
    }
    // A w x h PNG filled with one colour.
    void writePng(const std::string& name, int w, int h, std::initializer_list<uint8_t> rgba = {10, 20, 30, 255}) {
        // The colour must have four values, as savePNG reads four bytes for each pixel.
        Bytes pixels;
        for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba);
        // Names may contain a folder, such as "Textures/a.png", which has to exist before saving.
        fs::create_directories((tmp / name).parent_path());
        ASSERT_TRUE(Image::savePNG((tmp / name).string(), pixels.data(), w, h, nullptr));
    }
    // Textures handed out this frame leave the release pool at its end.
    void endFrame() { engine::PoolManager::getInstance()->drain(); }

    holdline_test::TempDir tmp{"textures"};
    holdline_test::LogCapture log;
    TextureCache* cache = nullptr;
};

TEST_F(Textures, AddImageLoadsOnceAndFindsByNameOrPath) {
    writePng("Textures/a.png", 3, 2);
    Texture2D* a = cache->addImage("Textures/a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPixelsWide(), 3);
    EXPECT_EQ(a->getPixelsHigh(), 2);
    EXPECT_EQ(cache->addImage("Textures/a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("Textures/a.png"), a);
    // The full path and the relative name must lead to the same entry, or one file could be loaded
    // twice.
    EXPECT_EQ(cache->getTextureForKey((tmp / "Textures/a.png").string()), a);
    EXPECT_EQ(cache->getTextureForKey("Textures/b.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
}

// A file that isn't there, one that is no picture, a name that climbs out of the search folder and
// an empty name. None may leave an entry in the cache.
TEST_F(Textures, MissingOrBadImagesGiveNullAndALogLine) {
    ASSERT_TRUE(tmp.write("junk.png", "not a picture at all"));
    EXPECT_EQ(cache->addImage("none.png"), nullptr);
    EXPECT_EQ(cache->addImage("junk.png"), nullptr);
    EXPECT_EQ(cache->addImage("../escape.png"), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 0u);
    EXPECT_FALSE(log.messages(engine::LogLevel::Error, "textures").empty());
}

TEST_F(Textures, DefaultFormatRgba4444KeepsSixteenLevelsAChannel) {
    // One pixel per 8-bit value of each channel, opaque so premultiplying changes nothing.
    Bytes ramp;
    // Green runs backwards, so mixing it up with red or blue gives wrong values.
    for (int v = 0; v < 256; ++v) ramp.insert(ramp.end(), {uint8_t(v), uint8_t(255 - v), uint8_t(v), 255});
    ASSERT_TRUE(Image::savePNG((tmp / "ramp.png").string(), ramp.data(), 256, 1, nullptr));
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);

    Texture2D* t = cache->addImage("ramp.png");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    // Two bytes for each of the 256 pixels, four bits for each channel.
    ASSERT_EQ(t->getData().size(), 256u * 2);
    Bytes back;
    ASSERT_TRUE(engine::convertPixels(t->getData(), 256, PixelFormat::RGBA4444, PixelFormat::RGBA8888, &back));
    for (int c = 0; c < 3; ++c) {
        std::set<int> levels;
        for (int v = 0; v < 256; ++v) {
            int original = ramp[size_t(v) * 4 + size_t(c)], shown = back[size_t(v) * 4 + size_t(c)];
            levels.insert(shown);
            // Sixteen levels over 0 to 255 lie 17 apart, so rounding to the nearest is off by 8 at
            // most: 25 becomes 17. Cutting off the low bits would turn 15 into 0, an error of 15,
            // and fail.
            EXPECT_LE(std::abs(shown - original), 8) << "channel " << c << " value " << original;
        }
        // Fewer levels would mean lost precision, more would mean the data never went through four
        // bits.
        EXPECT_EQ(levels.size(), 16u) << "channel " << c;
    }
}

TEST_F(Textures, PvrAndRgbPicturesKeepTheirStoredFormat) {
    // A 1 x 1 RGBA8888 PVR v3 in its CCZ container.
    Bytes pvr = {'P', 'V', 'R', 3, 0, 0, 0, 0, 'r', 'g', 'b', 'a', 8, 8, 8, 8};
    // Fills the header up to its 52 bytes with zeros; the pixel data starts right after it.
    pvr.resize(52, 0);
    // Each field is four bytes with the lowest first, so setting its first byte makes the value 1.
    pvr[24] = pvr[28] = pvr[32] = pvr[36] = pvr[40] = pvr[44] = 1;  // height, width, depth, surfaces, faces, mips
    pvr.insert(pvr.end(), {9, 8, 7, 6});
    // packedSize goes into compress2 as the room available and comes back as the length used, so
    // the buffer is cut to it before being appended.
    uLongf packedSize = compressBound(uLong(pvr.size()));
    Bytes packed(packedSize);
    ASSERT_EQ(compress2(packed.data(), &packedSize, pvr.data(), uLong(pvr.size()), 9), Z_OK);
    // The last header byte carries the unpacked size, 52 + 4 = 56, which fits in one byte.
    Bytes file = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, uint8_t(pvr.size())};
    packed.resize(packedSize);
    file.insert(file.end(), packed.begin(), packed.end());
    ASSERT_TRUE(tmp.write("p.pvr.ccz", file));
    const Bytes rgb = {1, 2, 3};
    ASSERT_TRUE(Image::savePNG((tmp / "rgb.png").string(), rgb.data(), 1, 1, false, nullptr));
    // Set before loading, so the checks below show that this default leaves both pictures in their
    // stored format.
    Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);

    Texture2D* p = cache->addImage("p.pvr.ccz");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(p->getData(), Bytes({9, 8, 7, 6}));
    Texture2D* r = cache->addImage("rgb.png");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getPixelFormat(), PixelFormat::RGB888);
    EXPECT_EQ(r->getData(), rgb);
}

TEST_F(Textures, RemovedTextureLivesWhileASpriteShowsIt) {
    writePng("held.png", 4, 4);
    // Sprite reaches the cache through the hook the caches install.
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::create("held.png"));
    ASSERT_TRUE(sprite);
    Texture2D* held = sprite->getTexture();
    ASSERT_EQ(held, cache->getTextureForKey("held.png"));
    // Empties the release pool, so that it can't be what keeps the texture alive after the removal
    // below.
    endFrame();

    cache->removeTextureForKey("held.png");
    EXPECT_EQ(cache->getTextureForKey("held.png"), nullptr);
    ASSERT_EQ(sprite->getTexture(), held);
    EXPECT_GE(held->getReferenceCount(), 1u);
    EXPECT_EQ(held->getPixelsWide(), 4);
    EXPECT_EQ(held->getData().size(), 4u * 4 * 4);

    // Loading it again makes a new texture; the old one stays the sprite's.
    Texture2D* again = cache->addImage("held.png");
    ASSERT_NE(again, nullptr);
    // The sprite still holds the old texture, so its address can't be reused and different
    // pointers do mean different textures.
    EXPECT_NE(again, held);
    EXPECT_EQ(sprite->getTexture()->getPixelsHigh(), 4);
}

TEST_F(Textures, RemoveUnusedDropsOnlyTexturesNothingElseHolds) {
    writePng("used.png", 2, 2);
    writePng("idle.png", 2, 2);
    Texture2D* used = cache->addImage("used.png");
    ASSERT_NE(cache->addImage("idle.png"), nullptr);
    engine::RefPtr<Texture2D> holder(used);
    // Without this the pool would still hold idle.png, and it would count as being in use.
    endFrame();

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureForKey("used.png"), used);
    EXPECT_EQ(cache->getTextureForKey("idle.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    // One reference from the cache and one from holder.
    EXPECT_EQ(used->getReferenceCount(), 2u);
}

TEST_F(Textures, RemoveTextureAndRemoveAll) {
    writePng("a.png", 1, 1);
    writePng("b.png", 1, 1);
    Texture2D* a = cache->addImage("a.png");
    ASSERT_NE(cache->addImage("b.png"), nullptr);
    engine::RefPtr<Texture2D> holder(a);
    endFrame();

    cache->removeTexture(a);
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_NE(cache->getTextureForKey("b.png"), nullptr);
    // The cache has given up its reference and holder keeps the last one.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    // Null must be ignored. b.png is still cached at this point, so removeAllTextures has
    // something to remove.
    cache->removeTexture(nullptr);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

}  // namespace
